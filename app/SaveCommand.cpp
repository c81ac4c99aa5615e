#include "app/SaveCommand.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoragePaths.h"
#include "save/CloudSaveScript.h"
#include "save/Encryption.h"
#include "save/LocalSaveFile.h"
#include "save/SaveJson.h"

namespace quirandel::app {

namespace {

struct SaveArgs {
    std::string file;      // --file: this save file instead of the one in the data directory
    bool pretty = false;   // show: indent the JSON
    std::string jsonFile;  // write: the record to store
};

std::filesystem::path SaveFilePath(const Options& opts, const SaveArgs& args) {
    if (!args.file.empty()) return args.file;
    if (!opts.dataDir.empty()) engine::StoragePaths::SetDataDirOverride(opts.dataDir);
    return Save::LocalSaveFile::PathFor(Save::CloudSaveScript::SAVE_NAME);
}

void UsePassphrase(const Options& opts) {
    if (!opts.configDir.empty()) engine::StoragePaths::SetConfigDirOverride(opts.configDir);
    Save::Encryption::UsePassphraseSetting(engine::SettingsStore::Default());
}

int Show(const Options& opts, const SaveArgs& args) {
    UsePassphrase(opts);
    std::filesystem::path path = SaveFilePath(opts, args);
    Save::LocalSaveFile::ReadOutcome read = Save::LocalSaveFile(path).Peek();
    switch (read.status) {
        case Save::LocalSaveFile::ReadOutcome::Status::Missing:
            std::cerr << "quirandel save: there is no save file at " << path.string() << "\n";
            return 1;
        case Save::LocalSaveFile::ReadOutcome::Status::Empty:
            std::cerr << "quirandel save: " << path.string() << " is empty: no game has been saved\n";
            return 0;
        case Save::LocalSaveFile::ReadOutcome::Status::Unreadable:
            std::cerr << "quirandel save: cannot read the save: " << read.notices.front() << "\n";
            return 1;
        case Save::LocalSaveFile::ReadOutcome::Status::Text: break;
    }
    if (args.pretty) {
        std::cout << nlohmann::ordered_json::parse(read.json).dump(2, ' ', false,
                                                                   nlohmann::ordered_json::error_handler_t::replace)
                  << "\n";
    } else {
        std::cout << read.json << "\n";
    }
    return 0;
}

int Write(const Options& opts, const SaveArgs& args) {
    std::ifstream in(args.jsonFile, std::ios::binary);
    if (!in) {
        std::cerr << "quirandel save: cannot open " << args.jsonFile << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<Save::DadosSave> record = Save::SaveJson::Read(text.str(), &error);
    if (!record) {
        std::cerr << "quirandel save: " << args.jsonFile << ": "
                  << (error.empty() ? "the file is empty" : error) << "\n";
        return 1;
    }
    UsePassphrase(opts);
    std::filesystem::path path = SaveFilePath(opts, args);
    Save::LocalSaveFile::WriteOutcome written = Save::LocalSaveFile(path).Write(Save::SaveJson::Write(*record));
    for (const std::string& notice : written.notices) std::cerr << "quirandel save: " << notice << "\n";
    if (!written) {
        std::cerr << "quirandel save: the save was not changed: " << written.error << "\n";
        return 1;
    }
    std::cout << "saved " << path.string() << "\n";
    return 0;
}

}  // namespace

void RegisterSaveCommand(CLI::App& cli, const Options& opts, int& exitCode) {
    auto args = std::make_shared<SaveArgs>();
    CLI::App* save = cli.add_subcommand("save", "Read and write the save file");
    save->require_subcommand(1);
    save->fallthrough();  // --data-dir and --config-dir may follow the tool's own arguments

    CLI::App* show = save->add_subcommand("show", "Print the save's JSON");
    show->fallthrough();
    show->add_option("--file", args->file, "This save file instead of the one in the data directory");
    show->add_flag("--pretty", args->pretty, "Indent the JSON");
    show->callback([&opts, &exitCode, args] { exitCode = Show(opts, *args); });

    CLI::App* write = save->add_subcommand(
        "write", "Store a JSON record as the save (written in field order; the previous save becomes the backup)");
    write->fallthrough();
    write->add_option("JSON_FILE", args->jsonFile, "The record's JSON text")->required();
    write->add_option("--file", args->file, "This save file instead of the one in the data directory");
    write->callback([&opts, &exitCode, args] { exitCode = Write(opts, *args); });

    CLI::App* path = save->add_subcommand("path", "Print where the save file is");
    path->fallthrough();
    path->add_option("--file", args->file, "This save file instead of the one in the data directory");
    path->callback([&opts, &exitCode, args] {
        std::cout << SaveFilePath(opts, *args).string() << "\n";
        exitCode = 0;
    });
}

}  // namespace quirandel::app

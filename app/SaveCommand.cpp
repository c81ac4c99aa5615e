/*
 * Shows, replaces or locates the save file from the command line. The three subcommands fill one
 * shared argument block, and each callback leaves its result in the caller's exit code. Reading
 * and writing both load the passphrase setting first, then resolve the path, then hand over to the
 * save file class. Messages go to stderr, so stdout carries just the JSON, the path or the
 * confirmation and can be piped.
 */
#include "app/SaveCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoragePaths.h"
#include "save/CloudSaveScript.h"
#include "save/Encryption.h"
#include "save/LocalSaveFile.h"
#include "save/SaveJson.h"

namespace quirandel::app {

namespace {

// One instance serves the three subcommands; a field that belongs to another subcommand keeps its
// default.
struct SaveArgs {
    std::string file;      // --file: this save file instead of the one in the data directory
    bool pretty = false;   // show: indent the JSON
    std::string jsonFile;  // write: the record to store
    bool lenient = false;  // write: store a record even when members of it are dropped or defaulted
};

// Where the save is, without creating any directory: `path` and `show` only look.
std::filesystem::path SaveFilePath(const Options& opts, const SaveArgs& args) {
    // --file wins outright: the data directory override is then not even set.
    if (!args.file.empty()) return args.file;
    if (!opts.dataDir.empty()) engine::StoragePaths::SetDataDirOverride(opts.dataDir);
    return engine::StoragePaths::DataDirPath() / (std::string(Save::CloudSaveScript::SAVE_NAME) + ".json");
}

// The passphrase setting, read without creating the config directory or moving a broken file.
void UsePassphrase(const Options& opts) {
    // The override has to be in place before ConfigDirPath is asked for the directory on the next
    // line.
    if (!opts.configDir.empty()) engine::StoragePaths::SetConfigDirOverride(opts.configDir);
    engine::SettingsStore settings(engine::StoragePaths::ConfigDirPath() / engine::SettingsStore::kFileName,
                                   engine::FileLayer::System(), engine::SettingsStore::Access::ReadOnly);
    if (!settings.loadMessage().empty()) std::cerr << "quirandel save: " << settings.loadMessage() << "\n";
    Save::Encryption::UsePassphraseSetting(settings);
}

// Falls back on the stored text when it cannot be indented, so the user still gets the record; the
// reason goes to stderr and the exit code stays 0.
void PrintPretty(const std::string& json) {
    std::string error;
    std::optional<std::string> pretty = Save::SaveJson::Pretty(json, &error);
    if (pretty) {
        std::cout << *pretty << "\n";
        return;
    }
    std::cerr << "quirandel save: cannot indent the record (" << error << "); shown as it is stored\n";
    std::cout << json << "\n";
}

// The passphrase setting is applied before Peek reads the file. A missing file gives 1, but an
// empty one gives 0, since it only means that no game has been saved yet.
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
            // The first notice is taken as the reason, so an Unreadable outcome must carry at
            // least one.
            std::cerr << "quirandel save: cannot read the save: " << read.notices.front() << "\n";
            return 1;
        case Save::LocalSaveFile::ReadOutcome::Status::Text: break;
    }
    if (args.pretty) {
        PrintPretty(read.json);
    } else {
        std::cout << read.json << "\n";
    }
    return 0;
}

// The record in `file`, or nullopt after saying why. Unless `lenient`, a record with members that
// would be dropped or kept at their defaults is refused, each of them named.
std::optional<Save::DadosSave> ReadRecord(const std::string& file, bool lenient) {
    // The read is capped at the JSON reader's own text limit, so a huge file is turned down before
    // any parsing.
    engine::AtomicFile::ReadResult in = engine::AtomicFile::Read(file, Save::SaveJson::kMaxTextBytes);
    if (in.status == engine::AtomicFile::ReadResult::Status::Missing) {
        std::cerr << "quirandel save: cannot open " << file << ": there is no such file\n";
        return std::nullopt;
    }
    if (!in.ok()) {
        std::cerr << "quirandel save: " << in.error << "\n";
        return std::nullopt;
    }
    std::string error;
    std::vector<std::string> ignored;
    std::optional<Save::DadosSave> record = Save::SaveJson::Read(in.bytes, &error, &ignored);
    if (!record) {
        // No record together with an empty error text is how the reader reports an empty file.
        std::cerr << "quirandel save: " << file << ": " << (error.empty() ? "the file is empty" : error)
                  << "\n";
        return std::nullopt;
    }
    // The ignored members are listed before the decision, so a --lenient user also sees what is
    // lost.
    for (const std::string& line : ignored) {
        std::cerr << "quirandel save: " << file << ": " << line << "\n";
    }
    if (!ignored.empty() && !lenient) {
        std::cerr
            << "quirandel save: nothing was saved: " << ignored.size()
            << " member(s) above would be dropped or kept at their defaults (--lenient saves it anyway)\n";
        return std::nullopt;
    }
    return record;
}

// The record is read and judged before the settings or the save are touched, so a bad input file
// leaves the existing save as it was.
int Write(const Options& opts, const SaveArgs& args) {
    std::optional<Save::DadosSave> record = ReadRecord(args.jsonFile, args.lenient);
    if (!record) return 1;
    UsePassphrase(opts);
    std::filesystem::path path = SaveFilePath(opts, args);
    // What gets stored is the parsed record written out again, not the input's bytes; members the
    // reader dropped therefore do not reach the save.
    Save::LocalSaveFile::WriteOutcome written =
        Save::LocalSaveFile(path).Write(Save::SaveJson::Write(*record));
    for (const std::string& notice : written.notices) std::cerr << "quirandel save: " << notice << "\n";
    // A failed write can still have replaced the file. This case must be tested before the plain
    // failure below, which tells the user that the save was not changed.
    if (!written && written.replaced) {
        std::cerr << "quirandel save: the new save is in " << path.string()
                  << ", but it may not survive a power cut: " << written.error << "\n";
        return 1;
    }
    if (!written) {
        std::cerr << "quirandel save: the save was not changed: " << written.error << "\n";
        return 1;
    }
    std::cout << "saved " << path.string() << "\n";
    return 0;
}

// An empty --file would silently fall back on the save in the data directory.
std::string NotEmpty(const std::string& value) { return value.empty() ? "an empty path names no file" : ""; }

}  // namespace

// Declares the subcommands and ties them to the functions above. The callbacks run during parsing,
// after this function has returned, so each holds a share of `args`, while `opts` and `exitCode`
// must outlive the parse.
void RegisterSaveCommand(CLI::App& cli, const Options& opts, int& exitCode) {
    auto args = std::make_shared<SaveArgs>();
    CLI::App* save = cli.add_subcommand("save", "Read and write the save file");
    // Exactly one of show, write and path has to be given; a bare `save` is a parse error.
    save->require_subcommand(1);
    save->fallthrough();  // --data-dir and --config-dir may follow the tool's own arguments

    CLI::App* show = save->add_subcommand("show", "Print the save's JSON");
    show->fallthrough();
    // CLI11 takes a non-empty string returned by a check as the error message, and an empty one as
    // a pass.
    show->add_option("--file", args->file, "This save file instead of the one in the data directory")
        ->check(NotEmpty);
    show->add_flag("--pretty", args->pretty, "Indent the JSON");
    show->callback([&opts, &exitCode, args] { exitCode = Show(opts, *args); });

    CLI::App* write = save->add_subcommand(
        "write",
        "Store a JSON record as the save (written in field order; the previous save becomes the backup)");
    write->fallthrough();
    write->add_option("JSON_FILE", args->jsonFile, "The record's JSON text")->required()->check(NotEmpty);
    write->add_option("--file", args->file, "This save file instead of the one in the data directory")
        ->check(NotEmpty);
    write->add_flag("--lenient", args->lenient,
                    "Save a record even when some of its members are dropped or kept at their defaults");
    write->callback([&opts, &exitCode, args] { exitCode = Write(opts, *args); });

    CLI::App* path = save->add_subcommand("path", "Print where the save file is");
    path->fallthrough();
    path->add_option("--file", args->file, "This save file instead of the one in the data directory")
        ->check(NotEmpty);
    // Prints where the save would be, whether or not the file exists, and needs no passphrase for
    // that.
    path->callback([&opts, &exitCode, args] {
        std::cout << SaveFilePath(opts, *args).string() << "\n";
        exitCode = 0;
    });
}

}  // namespace quirandel::app

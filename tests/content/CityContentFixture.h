/*
 * Gives each test its own folder under the system's temporary directory, filled with a recursive
 * copy of the content, so files can be damaged without touching the originals. SetUp must run
 * before the other methods, since they build their paths from the folder it chooses.
 */
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace quirandel::content {

// A private copy of the shipped content (all of it, the city and the catalogues), to be broken on purpose.
class CityContentCopy : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps parallel test runs apart, and the counter separates copies within
        // one process.
        dir_ = std::filesystem::temp_directory_path() /
               ("quirandel-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        std::filesystem::copy(QUIRANDEL_CONTENT_DIR, dir_, std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw out of the clean-up.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string dir() const { return dir_.string(); }
    std::filesystem::path File(const std::string& name) const { return dir_ / "city" / name; }

    void Edit(const std::string& name, const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json j;
        {
            // The inner scope closes the reader before Write truncates the same file.
            std::ifstream in(File(name));
            j = nlohmann::json::parse(in);
        }
        change(j);
        Write(name, j.dump(1));
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream out(File(name), std::ios::trunc);
        out << text;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace quirandel::content

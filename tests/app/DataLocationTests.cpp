/*
 * Checks how the data folder is found from the path of the executable, with a built-in path as the
 * last resort. Each test lays out folders under a temporary root, asks for the data of an
 * executable path and compares the answer as a string. The executables are never created; only
 * their paths matter.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/DataLocation.h"

namespace {

namespace fs = std::filesystem;
using quirandel::app::DataLocation;

class DataLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("quirandel-data-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    // A folder with content in it (one model file).
    fs::path Content(const fs::path& dir) {
        fs::create_directories(dir / "motos");
        // The temporary stream closes at the end of the statement, so the file is on disk before
        // any search.
        std::ofstream(dir / "motos" / "Fan125.json") << "{}";
        return dir;
    }
    fs::path root;
};

TEST_F(DataLocationTest, findsTheDataWhereverTheGameIsLaidOut) {
    struct Case {
        const char* layout;
        fs::path exe;
        fs::path data;  // empty: none made, the built-in path is the answer
    };
    const std::string builtIn = "/nowhere/content/data";
    const Case cases[] = {
        {"installed", "usr/bin/quirandel", "usr/share/quirandel"},
        {"build tree, data at the top", "checkout/build/app/quirandel", "checkout/data"},
        {"build tree, data under content", "tree/build/app/quirandel", "tree/content/data"},
        {"nothing near the binary", "lone/bin/quirandel", ""},
    };
    for (const Case& c : cases) {
        // Folders pile up under one root during the loop, so each layout has a top folder of its
        // own.
        if (!c.data.empty()) Content(root / c.data);
        const std::string want = c.data.empty() ? builtIn : (root / c.data).lexically_normal().string();
        EXPECT_EQ(DataLocation::Find(root / c.exe, builtIn), want) << c.layout;
    }
}

TEST_F(DataLocationTest, anInstalledCopyComesBeforeTheSourceTreeAndEmptyFoldersDoNotCount) {
    // share/quirandel exists but is empty (a half-removed install): the next candidate is used.
    fs::create_directories(root / "usr" / "share" / "quirandel");
    const fs::path exe = root / "usr" / "bin" / "quirandel";
    const fs::path source = Content(root / "src" / "data");
    EXPECT_EQ(DataLocation::Find(exe, source.string()), source.string());
    // Once the installed folder has content, it wins over the source tree that was the answer a
    // moment ago.
    Content(root / "usr" / "share" / "quirandel");
    EXPECT_EQ(DataLocation::Find(exe, source.string()), (root / "usr" / "share" / "quirandel").string());
}

}  // namespace

/*
 * Checks how StoragePaths picks the data and config directories from the environment, creates
 * them, and reports a path it cannot create. ScopedEnv changes the variables for the length of a
 * scope, and TempDir serves as the home or base directory, so the user's own folders are not
 * touched. Environment and overrides belong to the whole process, so each test puts back what it
 * changed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "TempDir.h"
#include "engine/platform/StoragePaths.h"

using engine::StoragePaths;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied into a string because setenv may
    // invalidate the pointer from getenv. The name is kept as a bare pointer and must outlive the
    // object, as the literals here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Keeps only the permission bits. If stat fails, the zeroed struct gives 0, which no expectation
// here accepts.
mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

}  // namespace

TEST(StoragePaths, defaultsFollowTheXdgVariablesAndFallBackUnderHome) {
    TempDir dir;
    ScopedEnv home("HOME", dir.path.c_str());
    {
        ScopedEnv data("XDG_DATA_HOME", nullptr);
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ(StoragePaths::DefaultDataDir(), dir.path / ".local/share/quirandel");
        EXPECT_EQ(StoragePaths::DefaultConfigDir(), dir.path / ".config/quirandel");
    }
    {
        ScopedEnv data("XDG_DATA_HOME", "/x/data");
        // The XDG rules want absolute paths, so a relative one counts as unset and the HOME
        // default applies.
        ScopedEnv config("XDG_CONFIG_HOME", "relative/is/ignored");
        EXPECT_EQ(StoragePaths::DefaultDataDir(), std::filesystem::path("/x/data/quirandel"));
        EXPECT_EQ(StoragePaths::DefaultConfigDir(), dir.path / ".config/quirandel");
    }
}

TEST(StoragePaths, directoriesAreCreatedPrivateOnFirstUseAndOverridesWin) {
    TempDir dir;
    // The path is a temporary, which is fine because setenv copies the value before it dies.
    ScopedEnv data("XDG_DATA_HOME", (dir / "xdg").c_str());
    std::filesystem::path dataDir = StoragePaths::DataDir();
    EXPECT_EQ(dataDir, dir / "xdg" / "quirandel");
    EXPECT_TRUE(std::filesystem::is_directory(dataDir));
    EXPECT_EQ(ModeOf(dataDir), 0700u);
    // The parent made on the way must be private too; a plain mkdir under umask 022 would leave it
    // at 0755.
    EXPECT_EQ(ModeOf(dir / "xdg"), 0700u);

    StoragePaths::SetDataDirOverride(dir / "given" / "deeper");
    EXPECT_EQ(StoragePaths::DataDir(), dir / "given" / "deeper");
    EXPECT_EQ(ModeOf(dir / "given" / "deeper"), 0700u);
    StoragePaths::SetDataDirOverride({});
}

TEST(StoragePaths, aFileInTheWayIsReportedNotCrashedOn) {
    TempDir dir;
    // A regular file stands where a parent directory is needed, so creation must fail with a
    // message and not throw.
    WriteAll(dir / "file", "x");
    std::string error;
    EXPECT_FALSE(StoragePaths::EnsureDirectory(dir / "file" / "sub", &error));
    EXPECT_NE(error.find("it is a file"), std::string::npos) << error;
}

/*
 * Finds the data and config directories from an override, else an XDG variable, else the home
 * directory. DataDirPath() and ConfigDirPath() only work out the name; DataDir() and ConfigDir()
 * pass it through Resolve(), which also creates it. The overrides are shared by the whole process
 * under one mutex, released before any directory is made.
 */
#include "engine/platform/StoragePaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/platform/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct Overrides {
    std::mutex mutex;
    fs::path data;
    fs::path config;
};

// A local static is built on first use, so this also works while other globals are being
// initialised.
Overrides& TheOverrides() {
    static Overrides o;
    return o;
}

// An empty HOME counts as unset. Next come the user's passwd entry, the current directory and, if
// even that fails, ".".
fs::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    return ec ? fs::path(".") : here;
}

// An XDG variable counts only when it holds an absolute path, as the base directory rules say.
fs::path XdgDir(const char* variable, const char* fallbackUnderHome) {
    if (const char* v = std::getenv(variable); v && *v == '/') return fs::path(v) / "quirandel";
    return HomeDir() / fallbackUnderHome / "quirandel";
}

fs::path Resolve(const fs::path& overridden, const fs::path& fallback) {
    fs::path dir = overridden.empty() ? fallback : overridden;
    // An empty path would only make EnsureDirectory report an error.
    if (dir.empty()) return dir;
    std::string error;
    if (!StoragePaths::EnsureDirectory(dir, &error)) Log::Line(error);
    return dir;
}

}  // namespace

void StoragePaths::SetDataDirOverride(fs::path dir) {
    std::lock_guard lock(TheOverrides().mutex);
    TheOverrides().data = std::move(dir);
}

void StoragePaths::SetConfigDirOverride(fs::path dir) {
    std::lock_guard lock(TheOverrides().mutex);
    TheOverrides().config = std::move(dir);
}

fs::path StoragePaths::DefaultDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }
fs::path StoragePaths::DefaultConfigDir() { return XdgDir("XDG_CONFIG_HOME", ".config"); }

fs::path StoragePaths::DataDirPath() {
    // The lock is held while the default is worked out, so DefaultDataDir() must not read the
    // overrides: the mutex isn't recursive.
    std::lock_guard lock(TheOverrides().mutex);
    return TheOverrides().data.empty() ? DefaultDataDir() : TheOverrides().data;
}

fs::path StoragePaths::ConfigDirPath() {
    std::lock_guard lock(TheOverrides().mutex);
    return TheOverrides().config.empty() ? DefaultConfigDir() : TheOverrides().config;
}

fs::path StoragePaths::DataDir() { return Resolve(DataDirPath(), {}); }
fs::path StoragePaths::ConfigDir() { return Resolve(ConfigDirPath(), {}); }

bool StoragePaths::EnsureDirectory(const fs::path& dir, std::string* error) {
    if (dir.empty()) {
        if (error) *error = "no directory given";
        return false;
    }
    // Walk down from the first existing ancestor so every directory we make gets mode 0700.
    fs::path built;
    // For "/home/u/.config" this tries "/", "/home", "/home/u" and then the full path. Normalising
    // first folds "a/../b" to "b", so no stray "a" is made. Directories that exist keep their
    // mode.
    for (const fs::path& part : dir.lexically_normal()) {
        // A trailing slash gives an empty last part.
        if (part.empty()) continue;
        built /= part;
        struct stat st {};
        if (::stat(built.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                if (error) *error = "cannot use " + built.string() + " as a directory: it is a file";
                return false;
            }
            continue;
        }
        // Another process may create the directory between stat and mkdir, so EEXIST is accepted.
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error) *error = "cannot create the directory " + built.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace engine

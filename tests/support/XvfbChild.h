#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Picture tests draw in a child run of their own test binary under Xvfb, with software OpenGL and
// no sound, as CI does: the child sees `variable` in its environment, draws and ends.
namespace quirandel::testing_support {

inline bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// True when the child ended well; `output` holds what it printed. Xvfb servers started at once by
// other test runs may race for one display number, and the loser finds no X server ("shows
// nothing"): such a run is tried again, up to three times.
inline bool RunSelfUnderXvfb(const std::string& variable, const std::string& value, std::string& output) {
    const std::string cmd =
        "xvfb-run -a -s \"-screen 0 1280x720x24\" env LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null " +
        variable + "=" + value + " " + std::filesystem::read_symlink("/proc/self/exe").string() + " 2>&1";
    bool ok = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        output.clear();
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return false;
        char buf[512];
        while (fgets(buf, sizeof buf, p)) output += buf;
        const int status = pclose(p);
        ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ok || output.find("shows nothing") == std::string::npos) break;
    }
    return ok;
}

}  // namespace quirandel::testing_support

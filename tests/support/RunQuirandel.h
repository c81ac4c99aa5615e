#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

// Runs the built game binary with a command line, for tests of its tools and flags.
namespace quirandel::testing_support {

struct QuirandelRun {
    int exitCode = -1;  // -1 when it could not be started or did not exit normally
    std::string out;    // stdout, and stderr too unless asked to keep it apart
    std::string err;    // stderr, when kept apart
};

inline std::string ReadAll(FILE* f) {
    std::string text;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) text.append(buf.data(), n);
    return text;
}

// `env` is passed to env(1) before the binary, e.g. "-u DISPLAY" or "SDL_VIDEODRIVER=dummy".
inline QuirandelRun RunQuirandel(const std::string& args, bool separateStderr = false,
                                 const std::string& env = "") {
    // One file per process and run: tests run in parallel, and several builds' tests at once.
    static int runs = 0;
    const std::string errFile = ::testing::TempDir() + "quirandel_run_err." + std::to_string(getpid()) + "." +
                                std::to_string(++runs) + ".txt";
    const std::string cmd = (env.empty() ? "" : "env " + env + " ") + std::string(QUIRANDEL_BINARY) + " " +
                            args + (separateStderr ? " 2>" + errFile : " 2>&1");
    QuirandelRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    r.out = ReadAll(p);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (separateStderr) {
        if (FILE* e = fopen(errFile.c_str(), "r")) {
            r.err = ReadAll(e);
            fclose(e);
        }
        std::remove(errFile.c_str());
    }
    return r;
}

}  // namespace quirandel::testing_support

/*
 * Tests the battery reading and the opening of web addresses. The battery tests build a small tree
 * like the one Linux offers for power supplies and pass in its path; the last test puts its own
 * xdg-open first in PATH, so no browser starts.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TempDir.h"
#include "engine/platform/Device.h"

using engine::Device;

TEST(Device, batteryLevelReadsTheFirstBatteryAndIgnoresMainsSupplies) {
    TempDir dir;
    std::filesystem::create_directories(dir / "AC");
    WriteAll(dir / "AC" / "type", "Mains\n");
    std::filesystem::create_directories(dir / "BAT0");
    WriteAll(dir / "BAT0" / "type", "Battery\n");
    WriteAll(dir / "BAT0" / "capacity", "73\n");
    EXPECT_FLOAT_EQ(Device::BatteryLevel(dir.path), 0.73f);
}

// -1 lies outside the range 0 to 1 of a real level, so "unknown" cannot be mistaken for an empty
// battery.
TEST(Device, batteryLevelIsMinusOneWithoutABatteryOrWithGarbage) {
    TempDir dir;
    EXPECT_EQ(Device::BatteryLevel(dir / "missing"), -1.0f);
    std::filesystem::create_directories(dir / "BAT0");
    WriteAll(dir / "BAT0" / "type", "Battery\n");
    WriteAll(dir / "BAT0" / "capacity", "lots\n");
    EXPECT_EQ(Device::BatteryLevel(dir.path), -1.0f);
}

// The scheme is matched in lower case only, and the host may be neither empty nor begin with a
// dash. Spaces and control characters such as a newline are refused too.
TEST(Device, onlyHttpAndHttpsAddressesWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.org/canal", true},
        {"http://example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path-only", false},
        {"https://--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n", false},
        {"HTTP://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Device::IsOpenableUrl(c.url), c.openable) << c.url;
    Device::OpenResult refused = Device::OpenUrl("file:///etc/passwd");
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("not http or https"), std::string::npos);
}

TEST(Device, theAddressReachesXdgOpenAsOneArgumentWithNoShellInBetween) {
    TempDir dir;
    // A stand-in xdg-open that records the arguments it was given.
    WriteAll(dir / "xdg-open",
             "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
    chmod((dir / "xdg-open").c_str(), 0700);
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path.string() + ":" + oldPath).c_str(), 1);
    // A shell would split this at ; and & and run the touch, leaving a file named pwned.
    const std::string url = "https://example.org/a;b&c=$(touch${IFS}pwned)`id`'x'";
    Device::OpenResult r = Device::OpenUrl(url);
    // PATH belongs to the whole process, so it is restored before the assertion, which may leave
    // the test early.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(r.ok) << r.error;
    // The script may still be running when OpenUrl returns, so wait up to 500 * 10 ms = 5 s. It
    // renames its finished output into place, so a file that exists is complete.
    for (int i = 0; i < 500 && !std::filesystem::exists(dir / "xdg-open.args"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(ReadAll(dir / "xdg-open.args"), "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

#include <gtest/gtest.h>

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

TEST(Device, batteryLevelIsMinusOneWithoutABatteryOrWithGarbage) {
    TempDir dir;
    EXPECT_EQ(Device::BatteryLevel(dir / "missing"), -1.0f);
    std::filesystem::create_directories(dir / "BAT0");
    WriteAll(dir / "BAT0" / "type", "Battery\n");
    WriteAll(dir / "BAT0" / "capacity", "lots\n");
    EXPECT_EQ(Device::BatteryLevel(dir.path), -1.0f);
}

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

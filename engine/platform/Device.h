#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Device services of the desktop: the battery and the system browser.
class Device {
public:
    // Battery charge 0..1 from the first battery under `powerSupplyDir` (its "capacity" file,
    // in percent), or -1 when the machine has none.
    static float BatteryLevel(const std::filesystem::path& powerSupplyDir = "/sys/class/power_supply");

    struct OpenResult {
        bool ok = false;
        std::string error;
    };
    // Opens an http or https address in the system browser with xdg-open, started directly
    // (no shell). Any other address is refused and reported.
    static OpenResult OpenUrl(std::string_view url);
    // Whether OpenUrl would accept the address: http:// or https:// with a host, and no
    // control characters or white space.
    static bool IsOpenableUrl(std::string_view url);
};

}  // namespace engine

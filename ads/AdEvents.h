#pragma once
#include <functional>
#include <string>

// What an advertisement reports. A provider may raise these from any thread, and after the one who
// asked is gone; the ads manager takes them back to the main thread (AdCallbackQueue).
struct AdEvents {
    std::function<void()> loaded;
    // The reward the service has configured for the placement: its type text and amount.
    std::function<void(const std::string& type, double amount)> rewarded;
    std::function<void()> closed;
};

#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quirandel::server {

// A token bucket per client address: `rate` requests a second on average, `burst` at once.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(double rate, double burst) : rate_(rate), burst_(burst) {}

    bool Allow(const std::string& client, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };
    double rate_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace quirandel::server

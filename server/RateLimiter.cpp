/*
 * Admits or refuses a request by refilling the client's bucket for the time since its last call
 * and then taking one token, all under one lock.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace quirandel::server {

bool RateLimiter::Allow(const std::string& client, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    // Forget idle clients now and then so the table can't grow without bound.
    if (buckets_.size() > 10000) {
        // A bucket idle long enough to refill completely equals a fresh one, so dropping it
        // changes no answer.
        for (auto it = buckets_.begin(); it != buckets_.end();)
            it = std::chrono::duration<double>(now - it->second.last).count() * rate_ >= burst_
                     ? buckets_.erase(it)
                     : std::next(it);
    }
    auto [it, fresh] = buckets_.try_emplace(client, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        // With rate 2 and burst 5, 0.5 tokens become 2.5 after one second.
        b.tokens = std::min(burst_, b.tokens + std::chrono::duration<double>(now - b.last).count() * rate_);
        b.last = now;
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

}  // namespace quirandel::server

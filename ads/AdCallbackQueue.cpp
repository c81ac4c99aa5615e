/*
 * A mutex guards the waiting list alone; the callbacks themselves run outside it.
 */
#include "ads/AdCallbackQueue.h"

bool AdCallbackQueue::Poster::Post(std::function<void()> fn) const {
    std::shared_ptr<AdCallbackQueue> queue = queue_.lock();
    if (!queue) return false;
    queue->Post(std::move(fn));
    return true;
}

void AdCallbackQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
}

size_t AdCallbackQueue::RunPending() {
    std::vector<std::function<void()>> now;
    {
        std::lock_guard lock(mutex_);
        // Emptying the list by swap lets callbacks run unlocked; one that posts again would
        // otherwise deadlock on this non-recursive mutex.
        now.swap(pending_);
    }
    for (auto& fn : now)
        if (fn) fn();
    return now.size();
}

size_t AdCallbackQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

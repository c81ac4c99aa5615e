#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Takes advertising events back to the main thread. Any thread may Post; the main thread runs
// what arrived with RunPending. The owner keeps the queue in a shared_ptr and hands providers only
// Poster objects, which hold it weakly: an event posted after the owner (and so the queue) is gone
// is dropped, and one still waiting when the owner goes is never run.
class AdCallbackQueue {
public:
    class Poster {
    public:
        Poster() = default;
        explicit Poster(std::weak_ptr<AdCallbackQueue> queue) : queue_(std::move(queue)) {}
        // False when the queue is gone and `fn` was dropped.
        bool Post(std::function<void()> fn) const;

    private:
        std::weak_ptr<AdCallbackQueue> queue_;
    };

    void Post(std::function<void()> fn);
    // Runs, in posting order, what was posted before this call; what they post runs next time.
    // Returns how many ran.
    size_t RunPending();
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

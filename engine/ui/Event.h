#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners called in the order they were added. A listener added or removed while the
// event is being raised takes effect from the next raise.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a handle for RemoveListener.
    uint64_t AddListener(Listener fn) {
        if (!fn) return 0;
        listeners_.push_back({++nextId_, std::move(fn)});
        return nextId_;
    }
    void RemoveListener(uint64_t handle) {
        std::erase_if(listeners_, [handle](const Entry& e) { return e.id == handle; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        // A copy, so a listener may change this event (or destroy its owner's listeners) safely.
        std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) e.fn(args...);
    }

private:
    struct Entry {
        uint64_t id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    uint64_t nextId_ = 0;
};

}  // namespace engine

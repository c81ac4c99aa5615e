#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class Transform;

// The transform writes of one world: a clock that grows on every write to any of its transforms,
// and the transforms written (or reparented) since the last drain, each once. A reader such as
// the physics can then look at what moved instead of at everything that could have.
class TransformLog {
public:
    TransformLog() = default;
    TransformLog(const TransformLog&) = delete;
    TransformLog& operator=(const TransformLog&) = delete;

    uint64_t clock() const { return clock_; }
    // A write to `t`: returns the new clock value and remembers `t` until the next drain.
    uint64_t Record(Transform& t);
    // A transform about to be freed.
    void Forget(Transform& t);
    // Hands over the topmost transforms written since the last drain (in order of first write): a
    // written transform under another written one is left out, since what is under it moved
    // anyway. Starts a new list.
    std::vector<Transform*> Drain();
    // The same, without draining.
    std::vector<Transform*> Topmost() const;

private:
    uint64_t clock_ = 0;
    std::vector<Transform*> written_;
};

}  // namespace engine

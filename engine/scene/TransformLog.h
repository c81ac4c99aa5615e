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
    // Hands over the transforms written since the last drain (in order of first write) and starts
    // a new list. Entries of transforms freed since are left out.
    std::vector<Transform*> Drain();
    // The transforms written since the last drain, without draining (freed ones are null).
    const std::vector<Transform*>& written() const { return written_; }

private:
    uint64_t clock_ = 0;
    std::vector<Transform*> written_;
};

}  // namespace engine

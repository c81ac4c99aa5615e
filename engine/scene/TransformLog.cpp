#include "engine/scene/TransformLog.h"

#include <algorithm>

#include "engine/scene/Transform.h"

namespace engine {

uint64_t TransformLog::Record(Transform& t) {
    if (t.logSlot_ < 0) {
        t.logSlot_ = static_cast<int64_t>(written_.size());
        written_.push_back(&t);
    }
    return ++clock_;
}

void TransformLog::Forget(Transform& t) {
    if (t.logSlot_ < 0) return;
    written_[static_cast<size_t>(t.logSlot_)] = nullptr;
    t.logSlot_ = -1;
}

std::vector<Transform*> TransformLog::Drain() {
    std::vector<Transform*> out;
    out.swap(written_);
    std::erase(out, nullptr);
    for (Transform* t : out) t->logSlot_ = -1;
    return out;
}

}  // namespace engine

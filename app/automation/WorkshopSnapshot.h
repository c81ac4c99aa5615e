#pragma once
#include <nlohmann/json.hpp>

namespace quirandel::app {

// The workshop as a script sees it: whether the view is open, the category and item on screen, the
// categories offered, the worn exhaust and the loop it is heard through, the tail's life, the mirror
// angles and each paintable part's paid and shown colour. Null without a workshop in the scene.
class WorkshopSnapshot {
public:
    static nlohmann::json Take();
};

}  // namespace quirandel::app

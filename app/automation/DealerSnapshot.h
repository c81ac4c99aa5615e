#pragma once
#include <nlohmann/json.hpp>

namespace quirandel::app {

// The dealer and the garage as a script sees them: the model in use, the names on the sale and
// owned lists, whether the showroom's detail panel and the garage's swap panel are shown. Null
// without the dealer in the scene.
class DealerSnapshot {
public:
    static nlohmann::json Take();
};

}  // namespace quirandel::app

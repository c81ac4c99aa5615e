/*
 * Builds an avatar whose object names are the standard bone names, one for each slot of the array.
 */
#include "engine/animation/Avatar.h"

namespace engine {

std::shared_ptr<Avatar> Avatar::Humanoid(std::string name) {
    auto a = std::make_shared<Avatar>();
    a->name = std::move(name);
    for (size_t i = 0; i < a->boneNames.size(); ++i) {
        a->boneNames[i] = std::string(HumanBoneName(static_cast<HumanBodyBones>(i)));
    }
    return a;
}

}  // namespace engine

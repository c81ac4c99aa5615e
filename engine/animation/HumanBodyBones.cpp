/*
 * Converts between bone values and their text names through one table, whose positions are the
 * enumerator values.
 */
#include "engine/animation/HumanBodyBones.h"

#include <array>

namespace engine {

namespace {
// Must follow the order of HumanBodyBones. A missing entry at the end would still compile and
// leave an empty name.
constexpr std::array<std::string_view, static_cast<size_t>(HumanBodyBones::Count)> kNames{
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot",
};
}  // namespace

std::string_view HumanBoneName(HumanBodyBones bone) {
    const auto i = static_cast<size_t>(bone);
    // Count and other values beyond the table give an empty view.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<HumanBodyBones>(i);
    }
    return std::nullopt;
}

}  // namespace engine

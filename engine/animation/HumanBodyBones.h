#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The bones of a human skeleton that the animator knows by role.
enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    Count
};

// The goals of limb inverse kinematics.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand, Count };

// "LeftUpperArm" and the like, as written in avatar data.
std::string_view HumanBoneName(HumanBodyBones bone);
std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name);

}  // namespace engine

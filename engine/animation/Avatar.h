#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/animation/HumanBodyBones.h"

namespace engine {

// A skeleton description: which object, by name, under the animator's object plays each human
// bone. Shared between the animators of one body model.
class Avatar {
public:
    std::string name;
    std::array<std::string, static_cast<size_t>(HumanBodyBones::Count)> boneNames{};

    void SetBone(HumanBodyBones bone, std::string objectName) {
        boneNames[static_cast<size_t>(bone)] = std::move(objectName);
    }
    const std::string& BoneName(HumanBodyBones bone) const { return boneNames[static_cast<size_t>(bone)]; }
    // Every bone named after its role ("Hips", "LeftUpperArm", ...).
    static std::shared_ptr<Avatar> Humanoid(std::string name);
};

}  // namespace engine

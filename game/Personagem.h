#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/Avatar.h"
#include "engine/scene/Prefab.h"

// One rider body of the character registry.
struct Personagem {
    int32_t id = 0;
    engine::Prefab modelo;                         // the body's model template
    std::shared_ptr<const engine::Avatar> avatar;  // the skeleton the rider's animator needs for it
    std::string Genero;                            // "M" for a male body; anything else is female
};

#pragma once
#include <string>

#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "save/Motos.h"

namespace engine {
class Object;
}

namespace quirandel::content {

// The template of a whole motorcycle of model `moto`, as the game scene builds the one in use: the
// riding dynamics and engine sound, the lamps and dashboard (its digital panel under `hud` while
// that lives), the parts catalogue with the exhaust voices, the place handlers and the mounting
// points. The model's files are read when it is built; a model that can't be read builds nothing.
engine::Prefab MotoTemplate(const std::string& contentDir, Save::Motos moto, engine::Ref<engine::Object> hud);

}  // namespace quirandel::content

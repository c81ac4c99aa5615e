/*
 * Searches for the tagged rider model once per frame, and only while the reference is empty.
 */
#include "game/Interface.h"

#include "engine/loop/World.h"
#include "engine/scene/Ref.h"

void Interface::Update() {
    if (componentes.malhaPersonagem) return;
    if (engine::Object* person = world().FindWithTag("Person")) {
        componentes.malhaPersonagem = engine::Ref<engine::Transform>(&person->transform());
    }
}

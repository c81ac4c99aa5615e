/*
 * Switches a list panel and its entry button, judging by the rider's distance from the point Abrir
 * stored in openedAt_.
 */
#include "economy/CounterPanel.h"

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/Interface.h"

namespace {

void Show(const engine::Ref<engine::Object>& o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

const engine::Transform* Rider() {
    return Interface::Instance ? Interface::Instance->componentes.player.get() : nullptr;
}

}  // namespace

// Exactly 3.0 metres still counts as near, 3.1 as away. With no rider known the answer is false,
// so Fechar brings the entry button back.
bool CounterPanel::Away() const {
    const engine::Transform* rider = Rider();
    return rider && engine::Vector3::Distance(rider->position(), openedAt_) > kWalkAway;
}

void CounterPanel::Abrir() {
    if (const engine::Transform* rider = Rider()) openedAt_ = rider->position();
    Show(panel, true);
    Show(entry, false);
}

// Beyond the walking distance the entry button stays hidden.
void CounterPanel::Fechar() {
    Show(panel, false);
    if (!Away()) Show(entry, true);
}

void CounterPanel::Update() {
    // He left the place: its entry button went with him, and the list goes too.
    if (panel && panel->activeSelf() && Away()) Show(panel, false);
}

#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class BikeController;

// The riding readout of the HUD: speed, gear, engine speed and fuel of the motorcycle in play (and
// a note when the engine is off), written into a text widget every frame. With no motorcycle in
// play the text is empty and the panel behind it is not drawn.
class RidingReadout : public engine::Component {
public:
    engine::Ref<engine::Text> texto;
    engine::Ref<engine::Image> fundo;  // the panel behind the text

    // "69 km/h   marcha 5   7696 rpm   gasolina 14.9 L", plus "   motor desligado" when it is off.
    static std::string Line(const BikeController& bike);

    void LateUpdate() override;
};

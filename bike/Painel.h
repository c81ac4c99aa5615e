#pragma once
#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Material;
class Object;
class Text;
class Transform;
}  // namespace engine

// The dashboard of a motorcycle model: speed digits and needle, rev needles and digital rev bar,
// gear letter, digital fuel bar and fuel needle, written every frame from the motorcycle in play.
// Each `bool...` flag says whether this dashboard has that instrument; one without is never touched.
class Painel : public engine::Component {
public:
    float velocidade = 0.0f;                           // speed needle angle, degrees
    int32_t gearst = 0;                                // gear shown
    engine::Ref<engine::Object> panel_UI;              // digital panel (optional)
    bool panelDigital = false;                         // the digital panel is switched with the engine
    std::shared_ptr<engine::Material> materialPainel;  // backlight
    bool boolVelocidade = false;
    engine::Ref<engine::Text> textVelocidade;
    bool boolMarcha = false;
    engine::Ref<engine::Text> textMarcha;
    bool boolRPMDigital = false;
    engine::Ref<engine::Image> rpmDigital;
    bool boolPonteiroVelocidade = false;
    engine::Ref<engine::Transform> ponteiroVelocidade;
    bool boolContaGiro = false;
    engine::Ref<engine::Transform> ponteiroGiro;
    bool boolContaGiroPositivo = false;  // a rev needle turning the other way
    engine::Ref<engine::Transform> ponteiroGiroPositivo;
    bool boolGasolinaDigital = false;
    engine::Ref<engine::Image> GasolinaDigital;
    bool boolPonteiroGasolina = false;
    engine::Ref<engine::Transform> GasolinaPonteiro;

    void Update() override;

private:
    void ShowPanel(bool shown);
};

/*
 * Drives the dashboard by polling the current motorcycle once per frame and pushing its values
 * into the instruments that are both flagged and assigned. Engine state comes first: while it is
 * off, the digital panel is put out and nothing else runs. With it on, one rev fraction feeds both
 * rev needles and the rev bar.
 */
#include "bike/Painel.h"

#include <cstdio>
#include <string>

#include "bike/BikeController.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Turns a needle about its local z axis, keeping its other two angles.
void SetNeedle(const engine::Ref<engine::Transform>& needle, float z) {
    if (!needle) return;
    const engine::Vector3 e = needle->localEulerAngles();
    needle->SetLocalEulerAngles({e.x, e.y, z});
}

// Decimal digits of a whole number.
void WriteDigits(engine::Text& t, int value) {
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", value);
    t.text.assign(digits, n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace

void Painel::Update() {
    const BikeController* bike = BikeController::Instance;
    if (!bike) return;
    if (!bike->ligada) {
        // The current state is compared first, so the panel and its backlight are switched on a
        // difference rather than every frame.
        if (panelDigital && panel_UI && panel_UI->activeInHierarchy()) ShowPanel(false);
        return;  // needles and texts keep their last values
    }
    if (panelDigital && panel_UI && !panel_UI->activeInHierarchy()) ShowPanel(true);
    // A model without a rev limit reads as idle rather than dividing by zero.
    const float rpm01 = bike->MaxEngineRPM > 0.0f ? bike->EngineRPM / bike->MaxEngineRPM : 0.0f;
    // Half of the maximum revs gives g = -110. The two needles below take opposite signs of it,
    // 110 and -110, and the clamp holds them within 220 degrees when the revs pass the maximum.
    const float g = engine::Mathf::Lerp(0.0f, -220.0f, engine::Mathf::Clamp01(rpm01));
    // The cast drops the fraction, so 59.9 shows as 59.
    if (boolVelocidade && textVelocidade) WriteDigits(*textVelocidade, static_cast<int>(bike->bikeSpeed));
    // One and a half degrees per unit of speed: 60 gives 90, and the needle is set to -90.
    velocidade = bike->bikeSpeed + bike->bikeSpeed * 0.5f;
    if (boolPonteiroVelocidade) SetNeedle(ponteiroVelocidade, -velocidade);
    if (boolContaGiro) SetNeedle(ponteiroGiro, -g);
    if (boolContaGiroPositivo) SetNeedle(ponteiroGiroPositivo, g);
    if (boolRPMDigital && rpmDigital) rpmDigital->SetFillAmount(rpm01);
    if (boolMarcha && textMarcha) {
        gearst = bike->CurrentGear;
        if (bike->bikeSpeed > 1.0f) {
            WriteDigits(*textMarcha, gearst);
            textMarcha->color = engine::Color(0, 1, 0, 1);
        } else {
            textMarcha->text = "N";
            textMarcha->color = engine::Color::white();
        }
    }
    // A fuel value of 20 fills the bar (20 * 0.05 = 1) and puts the needle below at -100 degrees.
    if (boolGasolinaDigital && GasolinaDigital) GasolinaDigital->SetFillAmount(bike->gasolina * 0.05f);
    if (boolPonteiroGasolina) SetNeedle(GasolinaPonteiro, bike->gasolina * -5.0f);
}

// Dereferences panel_UI unchecked, so callers must test it first, as Update does.
void Painel::ShowPanel(bool shown) {
    panel_UI->SetActive(shown);
    if (materialPainel) materialPainel->emissionEnabled = shown;
}

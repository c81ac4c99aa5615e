#include "bike/RidingReadout.h"

#include <algorithm>
#include <cstdio>

#include "bike/BikeController.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

std::string RidingReadout::Line(const BikeController& bike) {
    char line[128];
    std::snprintf(line, sizeof line, "%.0f km/h   marcha %d   %.0f rpm   gasolina %.1f L%s",
                  static_cast<double>(bike.bikeSpeed), bike.CurrentGear + 1,
                  static_cast<double>(std::max(0.0f, bike.EngineRPM)), static_cast<double>(bike.gasolina),
                  bike.ligada ? "" : "   motor desligado");
    return line;
}

namespace {

// The panel hugs its line: the readout's font averages a little under half its size per character
// (the line is plain ASCII), with a margin either side.
constexpr float kCharWidth = 0.44f;
constexpr float kMargin = 12.0f;

}  // namespace

// After the frame's riding, so the readout shows where the frame ends.
void RidingReadout::LateUpdate() {
    const BikeController* bike = BikeController::Instance;
    const bool shown = bike && !bike->destroyed();
    engine::Text* t = texto.get();
    if (t) t->text = shown ? Line(*bike) : std::string();
    engine::Image* panel = fundo.get();
    if (!panel) return;
    panel->SetEnabled(shown);
    if (auto* r = panel->gameObject().GetComponent<engine::RectTransform>(); r && t) {
        r->sizeDelta.x =
            static_cast<float>(t->text.size()) * static_cast<float>(t->fontSize) * kCharWidth + 2 * kMargin;
    }
}

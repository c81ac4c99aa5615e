/*
 * Builds one canvas holding a clear full-window sheet and a tinted panel on the left, keeps
 * references to the canvas and the panel's image in the interface, and leaves it switched off
 * until a view shows it.
 */
#include "content/places/BackgroundCanvas.h"
#include "content/ui/ScreenWidgets.h"
#include "engine/math/Color.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Interface.h"

namespace quirandel::content {

namespace W = ScreenWidgets;
using engine::Object;
using engine::Ref;

void EnsureBackgroundCanvas(engine::Scene& s, Interface& ui) {
    // The stored reference doubles as the built flag, so later calls add no second canvas.
    if (ui.canvasFundo.canvas) return;
    Object* canvas = W::Canvas(s, "CanvasFundo", 4);
    Object* sheet = s.CreateObject("bloqueio", &canvas->transform());
    sheet->AddComponent<engine::RectTransform>()->Stretch();
    W::Panel(sheet, {0.0f, 0.0f, 0.0f, 0.0f});
    // Anchored to the left edge and centred 300 in, the 600 wide panel covers 0 to 600.
    Object* back = W::Widget(s, "image", &canvas->transform(), {0.0f, 0.5f}, {300, 0}, {600, 720});
    ui.canvasFundo.image = Ref<engine::Image>(W::Panel(back, {0.1f, 0.06f, 0.12f, 0.35f}));
    ui.canvasFundo.canvas = Ref<engine::Canvas>(canvas->GetComponent<engine::Canvas>());
    canvas->SetActive(false);
}

}  // namespace quirandel::content

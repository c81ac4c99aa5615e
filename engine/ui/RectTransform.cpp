#include "engine/ui/RectTransform.h"

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* RectTransform::parentRect() const {
    if (gameObject().GetComponent<Canvas>()) return nullptr;  // a canvas is the top of its tree
    const Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::RectIn(const Rect& parent) const {
    const Vector2 pmin = parent.min();
    const Vector2 psize = parent.size();
    const Vector2 aMin{pmin.x + anchorMin.x * psize.x, pmin.y + anchorMin.y * psize.y};
    const Vector2 aMax{pmin.x + anchorMax.x * psize.x, pmin.y + anchorMax.y * psize.y};
    const Vector2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    // The anchor point under the pivot, then the pivot moved by anchoredPosition.
    const Vector2 anchorPoint{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
    const Vector2 pivotPos = anchorPoint + anchoredPosition;
    return {pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const {
    // Iterative over the chain, root first, so a deep tree costs no recursion.
    const RectTransform* chain[64];
    int n = 0;
    for (const RectTransform* r = this; r && n < 64; r = r->parentRect()) chain[n++] = r;
    // A canvas spans the whole reference canvas, whatever its own layout values say.
    Rect rect = CanvasRect();
    for (int i = n - 1; i >= 0; --i) {
        if (!chain[i]->gameObject().GetComponent<Canvas>()) rect = chain[i]->RectIn(rect);
    }
    return rect;
}

float RectTransform::zRotation() const {
    // Most widgets are never turned: skip the angle conversion the HUD would otherwise pay for
    // every widget and each of its parents, every frame.
    const Quaternion q = transform().localRotation();
    if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return 0.0f;
    return transform().localEulerAngles().z;
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

}  // namespace engine

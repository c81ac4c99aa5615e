#pragma once
#include <algorithm>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace quirandel::app {

// Places the 1280x720 reference canvas in a window of any size: scaled uniformly to fit, centred,
// with the canvas's y-up units turned into the window's y-down pixels.
struct CanvasMapping {
    float scale = 1, offsetX = 0, offsetY = 0;

    static CanvasMapping ForWindow(float width, float height) {
        CanvasMapping m;
        m.scale = std::min(width / engine::RectTransform::kReferenceWidth,
                           height / engine::RectTransform::kReferenceHeight);
        if (m.scale <= 0) m.scale = 1;
        m.offsetX = (width - engine::RectTransform::kReferenceWidth * m.scale) * 0.5f;
        m.offsetY = (height - engine::RectTransform::kReferenceHeight * m.scale) * 0.5f;
        return m;
    }
    // Window pixel of a canvas point.
    engine::Vector2 ToWindow(engine::Vector2 p) const {
        return {offsetX + p.x * scale, offsetY + (engine::RectTransform::kReferenceHeight - p.y) * scale};
    }
    // Canvas point under a window pixel.
    engine::Vector2 ToCanvas(float px, float py) const {
        return {(px - offsetX) / scale, engine::RectTransform::kReferenceHeight - (py - offsetY) / scale};
    }
    // Top-left and bottom-right window pixels of a canvas rectangle.
    void ToWindow(const engine::Rect& r, engine::Vector2& topLeft, engine::Vector2& bottomRight) const {
        topLeft = ToWindow({r.x, r.y + r.height});
        bottomRight = ToWindow({r.x + r.width, r.y});
    }
};

}  // namespace quirandel::app

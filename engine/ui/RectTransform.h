#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

// Layout of a widget inside its parent's rectangle. Anchors are fractions of the parent rectangle;
// the pivot is a fraction of this rectangle; anchoredPosition places the pivot relative to the
// anchor point; sizeDelta is the size beyond the anchors' span (the whole size when anchors meet).
// The object's local rotation about z turns the widget about its pivot (a spinning wheel); the
// front end applies it when drawing. Layout rectangles ignore it.
class RectTransform : public Component {
public:
    // Every canvas is laid out in this reference resolution; the front end scales it to the window.
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};

    // Rectangle in canvas units (bottom-left origin, y up), from the chain of parent RectTransforms.
    // A Canvas object, or the first ancestor without a RectTransform, spans the whole canvas.
    Rect ScreenRect() const;
    // Rectangle this one would have inside `parent`.
    Rect RectIn(const Rect& parent) const;
    // The parent's RectTransform, or nullptr at the top of the widget tree (on a Canvas object, or
    // under an object without one).
    RectTransform* parentRect() const;

    // Degrees the widget is turned about its pivot, counter-clockwise on screen.
    float zRotation() const;

    // Stretches over the whole parent.
    void Stretch();
    static Rect CanvasRect() { return {0.0f, 0.0f, kReferenceWidth, kReferenceHeight}; }
};

}  // namespace engine

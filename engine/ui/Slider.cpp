/*
 * Changes to value, range or rounding all go through Set, which constrains the number, stops if
 * nothing moved, and stores it before notifying.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Slider::Constrain(float v) const {
    if (std::isnan(v)) v = value_;
    // The bounds can be reversed, for example while the minimum has been raised past a maximum not
    // yet updated, so they are ordered before clamping.
    const float lo = minValue_ < maxValue_ ? minValue_ : maxValue_;
    const float hi = minValue_ < maxValue_ ? maxValue_ : minValue_;
    v = v < lo ? lo : (v > hi ? hi : v);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float next = Constrain(v);
    if (next == value_) return;
    value_ = next;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) return;
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v)) return;
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue_ == minValue_) return 0.0f;
    return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    // For a range of -1 to 1, t = 0.75 gives -1 + 2 * 0.75 = 0.5, which Set may then round.
    SetValue(minValue_ + (maxValue_ - minValue_) * t);
}

}  // namespace engine

#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A coloured rectangle or sprite, optionally drawn only in part (bars, radial timers).
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left (where the filled arc starts).
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

    std::string sprite;  // name of the picture; empty draws a plain rectangle
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number leaves the fill unchanged.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine

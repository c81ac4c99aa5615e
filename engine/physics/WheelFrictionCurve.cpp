/*
 * Turns a slip of either sign into a grip coefficient: a parabola up to the extremum, a smooth
 * S-shaped fall to the asymptote and a constant beyond, scaled by stiffness and floored at zero.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    if (!std::isfinite(s)) return std::max(0.0f, asymptoteValue * stiffness);
    float value;
    if (extremumSlip > 0.0f && s < extremumSlip) {
        // Rises with slope 2 * extremumValue / extremumSlip and levels off at the extremum.
        const float t = s / extremumSlip;
        // With an extremum of (0.4, 1), slip 0.2 gives t = 0.5 and 0.5 * 1.5 = 0.75.
        value = extremumValue * t * (2.0f - t);
    } else if (asymptoteSlip > extremumSlip && s < asymptoteSlip) {
        const float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        // The weight u * u * (3 - 2u) is flat at both ends, so the curve joins its neighbours
        // without a kink.
        value = extremumValue + (asymptoteValue - extremumValue) * u * u * (3.0f - 2.0f * u);
    } else {
        value = s < extremumSlip ? extremumValue : asymptoteValue;
        if (asymptoteSlip <= extremumSlip && s <= extremumSlip) value = extremumValue;
    }
    return std::max(0.0f, value * stiffness);
}

}  // namespace engine

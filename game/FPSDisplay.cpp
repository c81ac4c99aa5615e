#include "game/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/loop/World.h"
#include "engine/ui/Text.h"

namespace {

// Rounds half away from zero to `decimals` places, as the display's number pattern does.
double RoundAway(double v, int decimals) {
    double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

}  // namespace

void FPSDisplay::Update() {
    deltaTime += (world().time.unscaledDeltaTime() - deltaTime) * 0.1f;
    if (!txtFPS) return;
    double ms = RoundAway(deltaTime * 1000.0, 1);
    // A run of zero-length frames would divide by zero: read it as 0 fps rather than infinity.
    double fps = deltaTime > 0.0f ? RoundAway(1.0 / deltaTime, 0) : 0.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", ms, fps);
    txtFPS->text = buf;
}

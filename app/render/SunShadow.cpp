#include "app/render/SunShadow.h"

#include <cmath>

namespace quirandel::app {

namespace {
// Depth of the box along the sunlight: tall buildings beside the reach still cast into it.
constexpr float kDepth = 150.0f;

engine::Vector3 Unit(engine::Vector3 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 1e-6f ? v / len : engine::Vector3{0, -1, 0};
}
}  // namespace

Mat4 SunShadow::Matrix(engine::Vector3 centre, engine::Vector3 sunDirection, float reach, int mapSize) {
    const engine::Vector3 d = Unit(sunDirection);
    // Any up that is not along the light will do; straight up unless the sun is overhead.
    const engine::Vector3 up = std::fabs(d.y) > 0.99f ? engine::Vector3{0, 0, 1} : engine::Vector3{0, 1, 0};
    const engine::Vector3 right = Unit(engine::Vector3::Cross(up, d));
    const engine::Vector3 top = engine::Vector3::Cross(d, right);
    const float texel = 2.0f * reach / static_cast<float>(mapSize > 0 ? mapSize : 1);
    // The centre's place across the light, snapped to the texel grid.
    const float cx = std::round(engine::Vector3::Dot(centre, right) / texel) * texel;
    const float cy = std::round(engine::Vector3::Dot(centre, top) / texel) * texel;
    const float cz = engine::Vector3::Dot(centre, d);
    Mat4 m;
    const float sx = 1.0f / reach, sz = 1.0f / kDepth;
    // Row i of the matrix is axis_i / scale, with the centre taken off.
    const engine::Vector3 axes[3] = {right * sx, top * sx, d * sz};
    const float offsets[3] = {-cx * sx, -cy * sx, -cz * sz};
    for (int r = 0; r < 3; ++r) {
        m(r, 0) = axes[r].x;
        m(r, 1) = axes[r].y;
        m(r, 2) = axes[r].z;
        m(r, 3) = offsets[r];
    }
    m(3, 0) = m(3, 1) = m(3, 2) = 0;
    m(3, 3) = 1;
    return m;
}

}  // namespace quirandel::app

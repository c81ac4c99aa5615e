#pragma once
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace quirandel::app {

// A 4x4 matrix in OpenGL's column-major layout: m[column * 4 + row].
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    // Translation, then rotation, then scale applied to a point (T * R * S).
    static Mat4 TRS(engine::Vector3 t, engine::Quaternion r, engine::Vector3 s);
    // Right-handed view looking along +z of the engine (z forward, y up, x right): the engine's
    // left-handed axes are mirrored on z so OpenGL's conventions hold.
    static Mat4 View(engine::Vector3 eye, engine::Quaternion rotation);
    static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);

    Mat4 operator*(const Mat4& b) const;
    engine::Vector3 TransformPoint(engine::Vector3 p) const;
    float operator()(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    float& operator()(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
};

}  // namespace quirandel::app

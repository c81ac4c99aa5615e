/*
 * Builds the transforms for drawing with OpenGL and applies them to points. TRS places an object,
 * View brings the world into the camera's space and Perspective projects it. They multiply right
 * to left for column vectors, as in Perspective * View * TRS, and TransformPoint does the final
 * divide by w.
 */
#include "app/Mat4.h"

#include <cmath>
#include <numbers>

namespace quirandel::app {

Mat4 Mat4::TRS(engine::Vector3 t, engine::Quaternion q, engine::Vector3 s) {
    engine::Vector3 x = q * engine::Vector3{1, 0, 0};
    engine::Vector3 y = q * engine::Vector3{0, 1, 0};
    engine::Vector3 z = q * engine::Vector3{0, 0, 1};
    Mat4 r;
    // Each group of four is a column: a rotated axis times its scale, then the translation.
    r.m = {x.x * s.x, x.y * s.x, x.z * s.x, 0, y.x * s.y, y.y * s.y, y.z * s.y, 0,
           z.x * s.z, z.y * s.z, z.z * s.z, 0, t.x,       t.y,       t.z,       1};
    return r;
}

Mat4 Mat4::View(engine::Vector3 eye, engine::Quaternion q) {
    // Rows of the inverse rotation are the camera's axes; OpenGL looks down -z, the engine's
    // camera down +z, so the forward row is negated.
    engine::Vector3 right = q * engine::Vector3{1, 0, 0};
    engine::Vector3 up = q * engine::Vector3{0, 1, 0};
    engine::Vector3 fwd = q * engine::Vector3{0, 0, 1};
    auto dot = [](engine::Vector3 a, engine::Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    Mat4 v;
    // The last column moves the eye to the origin.
    v(0, 0) = right.x, v(0, 1) = right.y, v(0, 2) = right.z, v(0, 3) = -dot(right, eye);
    v(1, 0) = up.x, v(1, 1) = up.y, v(1, 2) = up.z, v(1, 3) = -dot(up, eye);
    v(2, 0) = -fwd.x, v(2, 1) = -fwd.y, v(2, 2) = -fwd.z, v(2, 3) = dot(fwd, eye);
    v(3, 0) = 0, v(3, 1) = 0, v(3, 2) = 0, v(3, 3) = 1;
    return v;
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    // Dividing by 360 halves the angle and converts it to radians at once: 90 degrees gives
    // tan(45°) = 1, so f = 1.
    float f = 1.0f / std::tan(fovYDeg * std::numbers::pi_v<float> / 360.0f);
    Mat4 p;
    p.m.fill(0);
    p(0, 0) = f / aspect;
    p(1, 1) = f;
    // Maps near to -1 and far to 1. With 1 and 3 the terms are -2 and -3, so z = -1 gives (2 - 3)
    // / 1 = -1.
    p(2, 2) = (farZ + nearZ) / (nearZ - farZ);
    p(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
    p(3, 2) = -1;
    return p;
}

Mat4 Mat4::operator*(const Mat4& b) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * b(k, col);
            r(row, col) = s;
        }
    return r;
}

engine::Vector3 Mat4::TransformPoint(engine::Vector3 p) const {
    const Mat4& a = *this;
    float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    // Avoids dividing by zero for a point in the eye's plane.
    if (w == 0) w = 1;
    return {(a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3)) / w,
            (a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3)) / w,
            (a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)) / w};
}

}  // namespace quirandel::app

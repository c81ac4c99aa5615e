#include "app/DrawListBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>

#include "engine/loop/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace quirandel::app {

namespace {

engine::Vector3 Cross(engine::Vector3 a, engine::Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A vector shorter than 1e-6 gives zero instead of a division by almost nothing; AddLine relies on
// that zero to spot a segment it can't widen.
engine::Vector3 Normalized(engine::Vector3 v) {
    float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 1e-6f ? v / len : engine::Vector3{};
}

// Where a body's drawing is moved to between physics steps: the rigid move from its pose at the
// last step to its interpolated pose.
struct BodyShift {
    // A point p of the body is drawn at to + turn * (p - from). With no turn, from.x = 10 and to.x
    // = 9.5, a part at x = 11 is drawn at 10.5.
    engine::Quaternion turn = engine::Quaternion::identity();
    engine::Vector3 from, to;
    bool active = false;
};

// The first body the physics moves of each object that has one, so a renderer finds the body it
// moves with by walking up its parents without looking at every component on the way. A kinematic
// body (a seated rider, a posed bone) is left out: it is drawn as whatever carries it moves.
using BodyIndex = std::unordered_map<const engine::Object*, const engine::Rigidbody*>;

BodyIndex IndexBodies(const engine::World& world) {
    BodyIndex index;
    for (const engine::Rigidbody* b : world.ComponentsOfType<engine::Rigidbody>()) {
        // try_emplace keeps the first body found for an object and ignores later ones. Disabled
        // bodies go in too, so they still end the walk in BodyAbove.
        if (!b->destroyed() && !b->isKinematic()) index.try_emplace(&b->gameObject(), b);
    }
    return index;
}

// The walk starts at `t` itself, so a renderer on the body's own object finds it, and the nearest
// indexed body wins over those higher up.
const engine::Rigidbody* BodyAbove(const engine::Transform& t, const BodyIndex& bodies) {
    if (bodies.empty()) return nullptr;
    for (const engine::Transform* p = &t; p; p = p->parent()) {
        if (auto it = bodies.find(&p->gameObject()); it != bodies.end()) return it->second;
    }
    return nullptr;
}

// The result stays inactive when the nearest body is disabled or doesn't interpolate; a body
// further up is not tried instead.
BodyShift ShiftOf(const engine::Transform& t, float alpha, const BodyIndex& bodies) {
    BodyShift s;
    const engine::Rigidbody* body = BodyAbove(t, bodies);
    if (!body || !body->isActiveAndEnabled() ||
        body->interpolation != engine::RigidbodyInterpolation::Interpolate)
        return s;
    engine::Quaternion now = body->transform().rotation();
    // Undoing the current rotation before applying the interpolated one leaves just the
    // difference, so turn * now is the interpolated rotation and child parts keep their own angles
    // to the body.
    s.turn = body->InterpolatedRotation(alpha) * engine::Quaternion::Inverse(now);
    s.from = body->transform().position();
    s.to = body->InterpolatedPosition(alpha);
    s.active = true;
    return s;
}

// A mesh's bounding sphere in its own space, remembered while the mesh lives and is unchanged.
struct MeshBounds {
    std::weak_ptr<engine::Mesh> mesh;
    uint64_t version = 0;
    int vertices = -1;
    engine::Vector3 centre;
    float radius = 0;
};

// `mesh` must not be null. The reference points into the cache and holds only until a later call
// purges the entry, so use it before asking for another mesh.
const MeshBounds& BoundsOf(const std::shared_ptr<engine::Mesh>& mesh) {
    static std::unordered_map<const engine::Mesh*, MeshBounds> cache;
    static size_t purgeAt = 4096;
    MeshBounds& b = cache[mesh.get()];
    // The key is a bare address, which a new mesh may get after an old one is freed. Comparing the
    // locked weak pointer tells the two apart; version and vertex count catch edits to the same
    // mesh.
    if (b.mesh.lock() == mesh && b.version == mesh->version && b.vertices == mesh->vertexCount()) return b;
    if (cache.size() > purgeAt) {
        // Forget meshes that are gone; the next purge waits until the cache has doubled again, so
        // a scene of many live meshes is not swept on every new one.
        std::erase_if(cache, [](const auto& kv) { return kv.second.mesh.expired(); });
        // With 3000 meshes left after a sweep the next one comes above 6000 entries; with 100
        // left, above 4096.
        purgeAt = std::max<size_t>(4096, cache.size() * 2);
    }
    // Looked up again because the purge may have erased the entry `b` refers to: a newly made one
    // has an empty weak pointer, which counts as expired.
    MeshBounds& fresh = cache[mesh.get()];
    engine::Vector3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    fresh.mesh = mesh;
    fresh.version = mesh->version;
    fresh.vertices = mesh->vertexCount();
    fresh.centre = (lo + hi) * 0.5f;
    engine::Vector3 half = (hi - lo) * 0.5f;
    // Half the box's diagonal, so the sphere holds every corner: a box of 2 by 2 by 1 has halves
    // 1, 1 and 0.5 and a radius of 1.5.
    fresh.radius = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z);
    return fresh;
}

// The six planes of the view volume (a, b, c, d with a·x + b·y + c·z + d >= 0 inside), from the
// rows of the view-projection matrix.
std::array<std::array<float, 4>, 6> FrustumPlanes(const Mat4& m) {
    std::array<std::array<float, 4>, 6> planes{};
    for (int i = 0; i < 3; ++i)
        for (int sign = 0; sign < 2; ++sign) {
            auto& p = planes[static_cast<size_t>(i * 2 + sign)];
            const float s = sign == 0 ? 1.0f : -1.0f;
            // Clip space keeps -w <= x <= w, and likewise y and z. Row 3 plus row i gives the
            // lower bound as a plane, row 3 minus row i the upper.
            for (int c = 0; c < 4; ++c) p[static_cast<size_t>(c)] = m(3, c) + s * m(i, c);
            // Scaling the normal to length 1 makes the plane value a true distance, which
            // SphereVisible compares with a radius. A plane with a zero normal is left as it is.
            float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (len > 0)
                for (float& v : p) v /= len;
        }
    return planes;
}

// A sphere is rejected only when it lies wholly behind one plane. One near a corner of the view
// may pass though it is out of sight, which costs a draw but never drops a visible mesh.
bool SphereVisible(const std::array<std::array<float, 4>, 6>& planes, engine::Vector3 c, float r) {
    for (const auto& p : planes)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
    return true;
}

void AddItem(const engine::MeshRenderer& r, float alpha, const BodyIndex& bodies, DrawList& out) {
    const auto& material = r.sharedMaterial();
    const engine::Transform& t = r.transform();
    DrawList::Item item;
    item.mesh = r.mesh;
    engine::Vector3 position = t.position();
    engine::Quaternion rotation = t.rotation();
    if (BodyShift s = ShiftOf(t, alpha, bodies); s.active) {
        // The offset from the body is turned along with it, so a part away from the body's centre
        // swings round it rather than spinning in place.
        position = s.to + s.turn * (position - s.from);
        rotation = s.turn * rotation;
    }
    item.model = Mat4::TRS(position, rotation, t.lossyScale());
    item.color = material ? material->color : engine::Color::white();
    item.emission = material && material->emissionEnabled ? material->emissionColor : engine::Color::black();
    // This points into the material, and the item doesn't keep the material alive, so the list
    // must be drawn before the material goes or its texture name changes.
    item.texture = material && !material->mainTexture.empty() ? &material->mainTexture : nullptr;
    item.castShadows = r.castShadows;
    out.items.push_back(item);
}

void AddLight(const engine::Light& l, DrawList& out) {
    DrawList::Light light;
    light.type =
        l.type == engine::Light::Type::Directional ? 0 : (l.type == engine::Light::Type::Point ? 1 : 2);
    light.position = l.transform().position();
    light.direction = l.transform().forward();
    light.color = l.color * l.intensity;
    // A sun that has set lights nothing: it fades out as it sinks to the horizon, rather than
    // lighting walls from below the ground.
    if (l.type == engine::Light::Type::Directional)
        light.color = light.color * std::clamp((0.05f - light.direction.y) / 0.15f, 0.0f, 1.0f);
    light.range = l.range;
    light.spotCos = std::cos(l.spotAngle * 0.5f * std::numbers::pi_v<float> / 180.0f);
    out.lights.push_back(light);
}

}  // namespace

// `pose` is left untouched when this returns false.
bool DrawListBuilder::SceneCamera(const engine::World& world, CameraPose& pose) {
    const engine::Camera* cam = engine::Camera::Current(world);
    if (!cam) return false;
    pose.position = cam->transform().position();
    pose.rotation = cam->transform().rotation();
    pose.fieldOfView = cam->fieldOfView;
    pose.nearClip = cam->nearClipPlane;
    pose.farClip = cam->farClipPlane;
    return true;
}

void DrawListBuilder::AddLine(const engine::LineRenderer& line, engine::Vector3 eye, DrawList& out) {
    const size_t n = line.positions.size();
    if (n < 2) return;
    const engine::Transform& t = line.transform();
    auto point = [&](size_t i) {
        engine::Vector3 p = line.positions[i % n];
        return line.useWorldSpace ? p : t.TransformPoint(p);
    };
    const size_t segments = line.loop ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        float f0 = static_cast<float>(i) / static_cast<float>(segments);
        float f1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        engine::Vector3 a = point(i), b = point(i + 1);
        // Widen each segment sideways as seen from the eye, so the strip faces the camera; or, for
        // a strip that lies in its object's plane, across the segment within that plane.
        engine::Vector3 side = line.alignment == engine::LineRenderer::Alignment::TransformZ
                                   ? Normalized(Cross(b - a, t.up()))
                                   : Normalized(Cross(b - a, eye - a));
        if (side == engine::Vector3{}) continue;
        float w0 = (line.startWidth + (line.endWidth - line.startWidth) * f0) * 0.5f;
        float w1 = (line.startWidth + (line.endWidth - line.startWidth) * f1) * 0.5f;
        engine::Color c0 = engine::Color::Lerp(line.startColor, line.endColor, f0);
        engine::Color c1 = engine::Color::Lerp(line.startColor, line.endColor, f1);
        DrawList::Vertex v0{a - side * w0, c0}, v1{a + side * w0, c0}, v2{b + side * w1, c1},
            v3{b - side * w1, c1};
        out.triangles.insert(out.triangles.end(), {v0, v1, v2, v0, v2, v3});
    }
}

void DrawListBuilder::Build(const engine::World& world, const CameraPose& camera, float aspect,
                            DrawList& out) {
    out.items.clear();
    out.lights.clear();
    out.triangles.clear();
    out.eye = camera.position;
    out.view = Mat4::View(camera.position, camera.rotation);
    // An aspect of zero or less falls back to a square picture.
    out.projection =
        Mat4::Perspective(camera.fieldOfView, aspect > 0 ? aspect : 1.0f, camera.nearClip, camera.farClip);

    if (const auto* rs = world.FindSystem<engine::RenderSettings>()) {
        out.ambient = rs->ambientColor * rs->ambientIntensity;
        out.skyTop = rs->skyTopColor * rs->skyExposure;
        out.skyHorizon = rs->skyHorizonColor * rs->skyExposure;
        out.skyBottom = rs->skyBottomColor * rs->skyExposure;
        out.fog = rs->fog;
        out.fogColor = rs->fogColor;
        out.fogStart = rs->fogStart;
        out.fogEnd = rs->fogEnd;
    } else {
        // With no settings in the world, a temporary object supplies the default colours.
        engine::RenderSettings defaults{const_cast<engine::World&>(world)};
        out.ambient = defaults.ambientColor * defaults.ambientIntensity;
        out.skyTop = defaults.skyTopColor;
        out.skyHorizon = defaults.skyHorizonColor;
        out.skyBottom = defaults.skyBottomColor;
        out.fog = false;
    }
    out.ambient.a = 1;
    if (const auto* q = world.FindSystem<engine::QualitySettings>()) out.quality = q->level();

    const float alpha = world.time.interpolationAlpha();
    // What lies wholly outside the view is left out, so a city costs only what is in sight.
    const auto planes = FrustumPlanes(out.projection * out.view);
    const BodyIndex bodies = IndexBodies(world);
    for (engine::MeshRenderer* r : world.ComponentsOfType<engine::MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->mesh || r->mesh->triangleCount() == 0) continue;
        // The item goes in before the visibility test because the test needs its finished model
        // matrix, interpolation included; a mesh out of sight is popped again below.
        AddItem(*r, alpha, bodies, out);
        const MeshBounds& b = BoundsOf(r->mesh);
        const Mat4& model = out.items.back().model;
        // The lengths of the matrix's first three columns are the scales along the mesh's axes.
        // The largest one stretches the radius, so the sphere still covers an unevenly scaled
        // mesh.
        engine::Vector3 scale{std::hypot(model(0, 0), model(1, 0), model(2, 0)),
                              std::hypot(model(0, 1), model(1, 1), model(2, 1)),
                              std::hypot(model(0, 2), model(1, 2), model(2, 2))};
        float radius = b.radius * std::max({scale.x, scale.y, scale.z});
        if (!SphereVisible(planes, model.TransformPoint(b.centre), radius)) out.items.pop_back();
    }
    for (engine::Light* l : world.ComponentsOfType<engine::Light>()) {
        if (l->isActiveAndEnabled()) AddLight(*l, out);
    }
    for (engine::LineRenderer* line : world.ComponentsOfType<engine::LineRenderer>()) {
        if (line->isActiveAndEnabled()) AddLine(*line, camera.position, out);
    }
}

}  // namespace quirandel::app

/*
 * Builds a seated rider from primitive shapes and hangs it under the motorcycle's transform.
 * AnchorsOf derives the seat, grips and pegs from the model's measurements; Build then works
 * upwards from the hips to the neck and head, and finally joins shoulders to grips and hips to
 * pegs. Every part is a direct child of the figure with a fixed local pose, so the rider moves as
 * one piece with its parent and nothing here bends the limbs afterwards.
 */
#include "content/bike/RiderFigure.h"

#include <memory>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Vector3;
using MaterialPtr = std::shared_ptr<engine::Material>;

// The pose is local to `parent`, so all points passed down from Build must be in the figure's
// space.
Object* Shape(engine::Scene& s, const std::string& name, engine::Transform& parent, PrimitiveType type,
              Vector3 pos, Quaternion rot, Vector3 scale, const MaterialPtr& m) {
    Object* o = s.CreateObject(name, &parent);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalRotation(rot);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(type);
    r->SetSharedMaterial(m);
    return o;
}

// A capsule of `thickness` whose rounded ends sit on `a` and `b` (the primitive is 2 high, 1 wide).
Object* Limb(engine::Scene& s, const std::string& name, engine::Transform& parent, Vector3 a, Vector3 b,
             float thickness, const MaterialPtr& m) {
    // The direction gives both the tilt and the length. From (0,0,0) to (0,0.4,0) the centre is at
    // 0.2 and the scale 0.2, which on a primitive 2 high makes 0.4.
    const Vector3 d = b - a;
    return Shape(s, name, parent, PrimitiveType::Capsule, (a + b) * 0.5f,
                 Quaternion::FromToRotation(Vector3::up(), d), {thickness, d.magnitude() * 0.5f, thickness},
                 m);
}

// A box of `width` by `depth` stretched from `a` to `b`.
Object* Block(engine::Scene& s, const std::string& name, engine::Transform& parent, Vector3 a, Vector3 b,
              float width, float depth, const MaterialPtr& m) {
    // A box is 1 high, so the full distance is the scale, where Limb needs half.
    const Vector3 d = b - a;
    return Shape(s, name, parent, PrimitiveType::Box, (a + b) * 0.5f,
                 Quaternion::FromToRotation(Vector3::up(), d), {width, d.magnitude(), depth}, m);
}

Object* Ball(engine::Scene& s, const std::string& name, engine::Transform& parent, Vector3 at, float diameter,
             const MaterialPtr& m) {
    return Shape(s, name, parent, PrimitiveType::Sphere, at, Quaternion::identity(),
                 Vector3::one() * diameter, m);
}

// One set of materials per figure, shared by its parts: changing the jacket's material changes
// torso, shoulders and arms together. The shared pointers let the materials outlive the Kit, which
// is local to Build.
struct Kit {
    MaterialPtr helmet = engine::Material::Create("riderHelmet", {0.92f, 0.75f, 0.1f, 1.0f});
    MaterialPtr visor = engine::Material::Create("riderVisor", {0.05f, 0.06f, 0.08f, 1.0f});
    MaterialPtr jacket = engine::Material::Create("riderJacket", {0.15f, 0.3f, 0.6f, 1.0f});
    MaterialPtr jeans = engine::Material::Create("riderJeans", {0.12f, 0.14f, 0.25f, 1.0f});
    MaterialPtr leather = engine::Material::Create("riderGloves", {0.08f, 0.06f, 0.05f, 1.0f});
};

// One arm from the shoulder to a grip, the elbow bent out and down; `sign` is -1 left, +1 right.
void Arm(engine::Scene& s, engine::Transform& root, const Kit& kit, const char* side, float sign,
         Vector3 shoulder, Vector3 grip) {
    // A shoulder at (0.2, 1.5) and a grip at (0.33, 1.15) have their middle at (0.265, 1.325),
    // which puts the right elbow at (0.335, 1.255).
    const Vector3 elbow = (shoulder + grip) * 0.5f + Vector3{0.07f * sign, -0.07f, 0.0f};
    Ball(s, std::string(side) + "Shoulder", root, shoulder, 0.13f, kit.jacket);
    Limb(s, std::string(side) + "UpperArm", root, shoulder, elbow, 0.11f, kit.jacket);
    Limb(s, std::string(side) + "Forearm", root, elbow, grip, 0.09f, kit.jacket);
    Ball(s, std::string(side) + "Glove", root, grip, 0.09f, kit.leather);
}

// One leg from the hip along the tank to the knee and down to the peg.
void Leg(engine::Scene& s, engine::Transform& root, const Kit& kit, const char* side, float sign, Vector3 hip,
         Vector3 peg) {
    // The knee depends on the hip alone, so the shin takes up whatever distance is left to the
    // peg.
    const Vector3 knee{0.19f * sign, hip.y - 0.05f, hip.z + 0.42f};
    Limb(s, std::string(side) + "Thigh", root, hip, knee, 0.15f, kit.jeans);
    Limb(s, std::string(side) + "Shin", root, knee, peg + Vector3{0, 0.05f, 0}, 0.12f, kit.jeans);
    // The boot is 0.1 high and centred 0.05 above the peg, so its sole rests at peg height; the
    // shin ends at that same centre height.
    Shape(s, std::string(side) + "Boot", root, PrimitiveType::Box, peg + Vector3{0, 0.05f, 0.05f},
          Quaternion::identity(), {0.1f, 0.1f, 0.26f}, kit.leather);
}

}  // namespace

RiderFigure::Anchors RiderFigure::AnchorsOf(const MotoModel& m) {
    // The same placements the motorcycle's seat, handlebar and frame are built from.
    const Vector3 c = m.bodyCenter;
    // Positions are in the motorcycle's own space. The grips share the height and z of the
    // handlebar, and the seat point lies 0.05 above the catalogue's "seat" anchor.
    const float fz = m.front.position.z, rz = m.rear.position.z, len = fz - rz;
    const float wheelY = m.rear.position.y;
    const float gripY = c.y + 0.35f, gripZ = fz - 0.12f, gripX = 0.33f;
    const float pegY = wheelY - 0.03f, pegZ = c.z - len * 0.05f, pegX = 0.2f;
    Anchors a;
    a.seat = {0.0f, c.y + 0.21f, c.z - len * 0.22f};
    a.leftGrip = {-gripX, gripY, gripZ};
    a.rightGrip = {gripX, gripY, gripZ};
    a.leftPeg = {-pegX, pegY, pegZ};
    a.rightPeg = {pegX, pegY, pegZ};
    return a;
}

Object* RiderFigure::Build(engine::Scene& s, engine::Transform& moto, const MotoModel& model) {
    const Anchors a = AnchorsOf(model);
    const Kit kit;
    Object* figure = s.CreateObject("RiderFigure", &moto);
    engine::Transform& root = figure->transform();

    // Lifts the hips so that the pelvis box, 0.16 high, reaches 0.01 below the seat point and
    // leaves no gap.
    const Vector3 hip = a.seat + Vector3{0.0f, 0.07f, 0.02f};
    // The torso leans towards the handlebar, a third of the way from the hips.
    const Vector3 reach = (a.leftGrip + a.rightGrip) * 0.5f - hip;
    // Only the forward part of the reach is used, so the torso always rises 0.48. Grips 0.868
    // ahead of the hips move the neck forward by about 0.26.
    const Vector3 neck = hip + Vector3{0.0f, 0.48f, reach.z * 0.3f};
    Shape(s, "pelvis", root, PrimitiveType::Box, hip, Quaternion::identity(), {0.32f, 0.16f, 0.26f},
          kit.jeans);
    Block(s, "torso", root, hip, neck, 0.36f, 0.22f, kit.jacket);

    const Vector3 head = neck + Vector3{0.0f, 0.17f, 0.05f};
    Ball(s, "helmet", root, head, 0.3f, kit.helmet);
    // The visor's front face lies 0.16 ahead of the head's centre and the helmet's radius is 0.15,
    // so it stands out by 0.01 instead of vanishing inside.
    Shape(s, "visor", root, PrimitiveType::Box, head + Vector3{0.0f, 0.0f, 0.13f}, Quaternion::identity(),
          {0.2f, 0.09f, 0.06f}, kit.visor);

    const Vector3 shoulder = neck + Vector3{0.0f, -0.06f, 0.0f};
    Arm(s, root, kit, "left", -1.0f, shoulder + Vector3{-0.2f, 0, 0}, a.leftGrip);
    Arm(s, root, kit, "right", 1.0f, shoulder + Vector3{0.2f, 0, 0}, a.rightGrip);
    Leg(s, root, kit, "left", -1.0f, hip + Vector3{-0.12f, 0, 0}, a.leftPeg);
    Leg(s, root, kit, "right", 1.0f, hip + Vector3{0.12f, 0, 0}, a.rightPeg);
    return figure;
}

}  // namespace quirandel::content

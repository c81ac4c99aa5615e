#include "content/bike/MotoBuilder.h"

#include <limits>
#include <memory>
#include <string>

#include "bike/BikeController.h"
#include "bike/Luzes.h"
#include "content/bike/MotoSoundBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace quirandel::content {

namespace {

using engine::Color;
using engine::Object;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Scene;
using engine::Transform;
using engine::Vector3;

// The riding dynamics place the fork and swing-arm from the wheel meshes' local height; with the
// wheel mesh resting this far below its collider object those formulas leave the fork in place.
constexpr float kWheelMeshRestY = -0.35f;

Object* Part(Scene& s, const std::string& name, Transform* parent, PrimitiveType shape, Vector3 pos,
             Vector3 scale, const std::shared_ptr<engine::Material>& material, Vector3 euler = {}) {
    Object* o = s.CreateObject(name, parent);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalEulerAngles(euler);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(shape);
    r->SetSharedMaterial(material);
    return o;
}

Object* Node(Scene& s, const std::string& name, Transform* parent, Vector3 pos, Vector3 euler = {}) {
    Object* o = s.CreateObject(name, parent);
    o->transform().SetLocalPosition(pos);
    o->transform().SetLocalEulerAngles(euler);
    return o;
}

float RestDrop(const WheelSettings& w) { return w.suspensionDistance * (1.0f - w.spring.targetPosition); }

// A wheel collider object whose wheel centre (at full compression) is `w.position`; its first child
// is the wheel mesh node the dynamics move, holding the tyre drawn as a cylinder across the x axis.
engine::WheelCollider* Wheel(Scene& s, const std::string& name, Transform* root, const WheelSettings& w,
                             const std::shared_ptr<engine::Material>& tyre,
                             const std::shared_ptr<engine::Material>& rim) {
    const float centerY = kWheelMeshRestY + RestDrop(w);
    Object* o = Node(s, name, root, w.position - Vector3{0.0f, centerY, 0.0f});
    auto* c = o->AddComponent<engine::WheelCollider>();
    c->center = {0.0f, centerY, 0.0f};
    c->radius = w.radius;
    c->suspensionDistance = w.suspensionDistance;
    c->suspensionSpring = w.spring;
    c->mass = w.mass;
    c->wheelDampingRate = w.dampingRate;
    c->forwardFriction = w.forwardFriction;
    c->sidewaysFriction = w.sidewaysFriction;
    Object* mesh = Node(s, name + "_mesh", &o->transform(), {0.0f, kWheelMeshRestY, 0.0f});
    const float d = w.radius * 2.0f;
    Part(s, "tyre", &mesh->transform(), PrimitiveType::Cylinder, {}, {d, 0.06f, d}, tyre, {0, 0, 90});
    Part(s, "rim", &mesh->transform(), PrimitiveType::Cylinder, {}, {d * 0.7f, 0.065f, d * 0.7f}, rim,
         {0, 0, 90});
    // A spoke, so the spin shows.
    Part(s, "spoke", &mesh->transform(), PrimitiveType::Box, {}, {0.03f, d * 0.68f, 0.04f}, tyre);
    return c;
}

// The materials of one motorcycle: the model's three colours and the shared metal, rubber and glass.
struct MotoMaterials {
    std::shared_ptr<engine::Material> paint, frame, seat, tyre, chrome, headGlass, tailGlass;

    explicit MotoMaterials(const MotoModel& m)
        : paint(engine::Material::Create("paint", m.paint)),
          frame(engine::Material::Create("frame", m.frame)),
          seat(engine::Material::Create("seat", m.seat)),
          tyre(engine::Material::Create("tyre", {0.08f, 0.08f, 0.08f, 1.0f})),
          chrome(engine::Material::Create("chrome", {0.75f, 0.75f, 0.78f, 1.0f})),
          headGlass(engine::Material::Create("headlight", {1.0f, 0.97f, 0.85f, 1.0f})),
          tailGlass(engine::Material::Create("taillight", {0.6f, 0.02f, 0.02f, 1.0f})) {}
};

// The moving parts the dynamics drive, found by BikeController through its references.
struct MotoRig {
    Transform* com = nullptr;
    Transform* swing = nullptr;
    Transform* steer = nullptr;
    Transform* lowerFork = nullptr;
};

// The root with its rigid body and body collider, the centre of mass and both wheels.
void BuildChassis(Scene& s, const MotoModel& m, const MotoMaterials& mat, MotoObjects& out, MotoRig& rig) {
    Transform* rt = &out.root->transform();
    out.body = out.root->AddComponent<engine::Rigidbody>();
    out.body->SetMass(m.mass);
    out.body->drag = m.drag;
    out.body->angularDrag = m.angularDrag;
    // A body on wheel colliders never sleeps (forces on a sleeping body would be lost).
    out.root->AddComponent<engine::BoxCollider>(m.bodySize, m.bodyCenter);
    rig.com = &Node(s, "CoM", rt, {0.0f, m.normalCoM, 0.0f})->transform();
    out.frontWheel = Wheel(s, "coll_front_wheel", rt, m.front, mat.tyre, mat.chrome);
    out.rearWheel = Wheel(s, "coll_rear_wheel", rt, m.rear, mat.tyre, mat.chrome);
}

// Frame, engine block, tank, seat, tail, exhaust and the tail light, under "Visuals".
void BuildBodywork(Scene& s, const MotoModel& m, const MotoMaterials& mat, MotoObjects& out) {
    const float rz = m.rear.position.z, wheelY = m.rear.position.y;
    const float len = m.front.position.z - rz;
    const Vector3 c = m.bodyCenter;
    Transform* vt = &Node(s, "Visuals", &out.root->transform(), {})->transform();
    Part(s, "frame", vt, PrimitiveType::Box, {0, c.y, c.z}, {0.08f, 0.08f, len * 0.75f}, mat.frame,
         {-8, 0, 0});
    Part(s, "engine", vt, PrimitiveType::Box, {0, wheelY + 0.05f, c.z + 0.05f}, {0.28f, 0.3f, 0.4f},
         mat.chrome);
    Part(s, "tank", vt, PrimitiveType::Box, {0, c.y + 0.2f, c.z + len * 0.12f}, {0.3f, 0.2f, 0.42f},
         mat.paint);
    Part(s, "seat", vt, PrimitiveType::Box, {0, c.y + 0.16f, c.z - len * 0.22f}, {0.26f, 0.1f, 0.55f},
         mat.seat);
    Part(s, "tail", vt, PrimitiveType::Box, {0, c.y + 0.12f, rz + 0.1f}, {0.2f, 0.12f, 0.35f}, mat.paint,
         {10, 0, 0});
    Part(s, "exhaust", vt, PrimitiveType::Cylinder, {0.15f, wheelY, c.z - len * 0.2f},
         {0.08f, len * 0.25f, 0.08f}, mat.chrome, {95, 0, 0});
    Object* tailLamp = Part(s, "taillight", vt, PrimitiveType::Box, {0, c.y + 0.12f, rz - 0.08f},
                            {0.12f, 0.05f, 0.03f}, mat.tailGlass);
    out.tailLight = &tailLamp->transform();
}

// Swing-arm: its pivot is driven from the rear wheel mesh height; the arm beneath is turned back by
// the angle the pivot takes at rest, so it points at the axle.
void BuildSwingArm(Scene& s, const MotoModel& m, const MotoMaterials& mat, MotoObjects& out, MotoRig& rig) {
    const Vector3 c = m.bodyCenter;
    const float restSwing = kWheelMeshRestY * 100.0f - 8.0f;
    const float rearAxleY = m.rear.position.y - RestDrop(m.rear);
    Object* swing =
        Node(s, "rearPendulumn", &out.root->transform(), {0.0f, rearAxleY, c.z - 0.05f}, {restSwing, 0, 0});
    Object* arm = Node(s, "arm", &swing->transform(), {}, {-restSwing, 0, 0});
    const float armLen = (c.z - 0.05f) - m.rear.position.z;
    Part(s, "swingarm", &arm->transform(), PrimitiveType::Box, {0.0f, 0.0f, -armLen * 0.5f},
         {0.16f, 0.05f, armLen}, mat.frame);
    rig.swing = &swing->transform();
}

// Steering head above the front wheel: handlebar, upper fork, headlight and the lower fork tube.
void BuildSteeringHead(Scene& s, const MotoModel& m, const MotoMaterials& mat, MotoObjects& out,
                       MotoRig& rig) {
    Transform* st = &Node(s, "steeringWheel", &out.root->transform(), m.front.position)->transform();
    const float headY = m.bodyCenter.y + 0.35f - m.front.position.y;
    Part(s, "handlebar", st, PrimitiveType::Cylinder, {0, headY, -0.12f}, {0.035f, 0.36f, 0.035f}, mat.chrome,
         {0, 0, 90});
    Part(s, "forkTop", st, PrimitiveType::Box, {0, headY * 0.6f, -0.05f}, {0.22f, headY * 0.8f, 0.06f},
         mat.chrome, {-20, 0, 0});
    Object* headlamp = Part(s, "headlight", st, PrimitiveType::Cylinder, {0, headY - 0.12f, 0.04f},
                            {0.16f, 0.04f, 0.16f}, mat.headGlass, {90, 0, 0});
    // The fork tube's anchor sits where the dynamics leave it unmoved; the tube is drawn back at the axle.
    // The headlight's beam, a little down the road; off until the lamp is switched on at night.
    Object* beam = Node(s, "headlightBeam", st, {0, headY - 0.12f, 0.08f}, {6, 0, 0});
    auto* beamLight = beam->AddComponent<engine::Light>();
    beamLight->type = engine::Light::Type::Spot;
    beamLight->color = {1.0f, 0.95f, 0.8f, 1.0f};
    beamLight->intensity = 2.5f;
    beamLight->range = 28.0f;
    beamLight->spotAngle = 50.0f;
    beamLight->SetEnabled(false);
    Object* lowerFork = Node(s, "suspensionFront_down", st, {0.0f, kWheelMeshRestY - 0.05f, 0.3f});
    // At rest the anchor sits this far below the axle; the tube rises from the axle.
    const float anchorBelowAxle = kWheelMeshRestY - 0.05f + RestDrop(m.front);
    Part(s, "forkTube", &lowerFork->transform(), PrimitiveType::Box, {0.0f, 0.2f - anchorBelowAxle, -0.3f},
         {0.2f, 0.4f, 0.05f}, mat.chrome);
    rig.steer = st;
    rig.lowerFork = &lowerFork->transform();
    out.headlight = &headlamp->transform();
}

// The riding dynamics, set from the model and pointed at the parts they move.
BikeController* AddController(const MotoModel& m, const MotoObjects& out, const MotoRig& rig) {
    auto* bc = out.root->AddComponent<BikeController>();
    bc->Moto = m.moto;
    bc->Motard = m.Motard;
    bc->Chop = m.Chop;
    bc->Sport = m.Sport;
    bc->gasolina = m.tankLitres;
    bc->coll_frontWheel = engine::Ref<engine::WheelCollider>(out.frontWheel);
    bc->coll_rearWheel = engine::Ref<engine::WheelCollider>(out.rearWheel);
    bc->meshFrontWheel = engine::Ref<Object>(&out.frontWheel->transform().GetChild(0)->gameObject());
    bc->meshRearWheel = engine::Ref<Object>(&out.rearWheel->transform().GetChild(0)->gameObject());
    bc->crashAngle01 = m.crashAngle01;
    bc->crashAngle02 = m.crashAngle02;
    bc->crashAngle03 = m.crashAngle03;
    bc->crashAngle04 = m.crashAngle04;
    bc->CoM = engine::Ref<Transform>(rig.com);
    bc->normalCoM = m.normalCoM;
    bc->CoMWhenCrahsed = m.CoMWhenCrahsed;
    bc->rearPendulumn = engine::Ref<Transform>(rig.swing);
    bc->steeringWheel = engine::Ref<Transform>(rig.steer);
    bc->suspensionFront_down = engine::Ref<Transform>(rig.lowerFork);
    if (!m.steeringCurve.empty()) bc->wheelbarRestrictCurve = engine::AnimationCurve::Smooth(m.steeringCurve);
    bc->frontBrakePower = m.frontBrakePower;
    bc->EngineTorque = m.EngineTorque;
    bc->airRes = m.airRes;
    bc->MaxEngineRPM = m.MaxEngineRPM;
    bc->EngineRedline = m.EngineRedline;
    bc->MinEngineRPM = m.MinEngineRPM;
    bc->GearRatio = m.GearRatio;
    bc->ESP = m.ESP;
    return bc;
}

}  // namespace

MotoObjects BuildMoto(Scene& s, const MotoModel& m, Vector3 position, Quaternion rotation) {
    const MotoMaterials materials(m);
    MotoObjects out;
    MotoRig rig;
    out.root = s.CreateObject(std::string("Moto_") + MotoName(m.moto));
    out.root->tag = "Moto";
    out.root->transform().SetPositionAndRotation(position, rotation);
    BuildChassis(s, m, materials, out, rig);
    BuildBodywork(s, m, materials, out);
    BuildSwingArm(s, m, materials, out, rig);
    BuildSteeringHead(s, m, materials, out, rig);
    out.controller = AddController(m, out, rig);
    out.root->AddComponent<Luzes>();
    BuildMotoSound(s, out);
    return out;
}

}  // namespace quirandel::content

#include "content/bike/MotoBuilder.h"

#include <limits>
#include <memory>
#include <string>

#include "bike/BikeController.h"
#include "content/bike/MotoSoundBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/RefImpl.h"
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

Object* Part(Scene& s, const std::string& name, Transform* parent, PrimitiveType shape, Vector3 pos, Vector3 scale,
             const std::shared_ptr<engine::Material>& material, Vector3 euler = {}) {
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
                             const std::shared_ptr<engine::Material>& tyre, const std::shared_ptr<engine::Material>& rim) {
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
    Part(s, "rim", &mesh->transform(), PrimitiveType::Cylinder, {}, {d * 0.7f, 0.065f, d * 0.7f}, rim, {0, 0, 90});
    // A spoke, so the spin shows.
    Part(s, "spoke", &mesh->transform(), PrimitiveType::Box, {}, {0.03f, d * 0.68f, 0.04f}, tyre);
    return c;
}

// Where the trim hangs: the frame, the steering head and the lower fork (which rides the
// suspension), with the front axle's height under the fork's anchor and the rear axle's height.
struct TrimParts {
    Transform* frame;
    Transform* steering;
    Transform* fork;
    float anchorBelowAxle;
    float rearAxleY;
};

// What makes the shapes read as a motorcycle beyond its masses: mudguards over both wheels,
// mirrors on the bars, the number plate under the tail, side covers; a fairing round the lamp on a
// sport model and a high front mudguard on a motard.
void AddTrim(Scene& s, const MotoModel& m, const TrimParts& at, const std::shared_ptr<engine::Material>& paint,
             const std::shared_ptr<engine::Material>& chrome, const std::shared_ptr<engine::Material>& black) {
    auto plate = engine::Material::Create("plate", {0.93f, 0.93f, 0.9f, 1.0f});
    auto plateBand = engine::Material::Create("plateBand", {0.1f, 0.25f, 0.6f, 1.0f});
    const Vector3 c = m.bodyCenter;
    const float rz = m.rear.position.z, headY = c.y + 0.35f - m.front.position.y;
    // Front mudguard: riding the fork, just over the tyre; a motard's sits high under the lamp.
    const float frontTop = -at.anchorBelowAxle + m.front.radius + (m.Motard ? 0.16f : 0.05f);
    Part(s, "mudguardFront", at.fork, PrimitiveType::Box, {0.0f, frontTop, -0.3f}, {0.13f, 0.025f, m.Motard ? 0.5f : 0.42f},
         m.Motard ? paint : black, {m.Motard ? -6.0f : 0.0f, 0, 0});
    // Rear mudguard over the rear wheel, and the plate on it with its blue band.
    Part(s, "mudguardRear", at.frame, PrimitiveType::Box, {0.0f, at.rearAxleY + m.rear.radius + 0.04f, rz + 0.02f},
         {0.15f, 0.025f, 0.36f}, black, {-12, 0, 0});
    Part(s, "plate", at.frame, PrimitiveType::Box, {0.0f, at.rearAxleY + m.rear.radius - 0.02f, rz - 0.2f},
         {0.2f, 0.13f, 0.012f}, plate, {12, 0, 0});
    Part(s, "plateBand", at.frame, PrimitiveType::Box, {0.0f, at.rearAxleY + m.rear.radius + 0.035f, rz - 0.211f},
         {0.2f, 0.03f, 0.012f}, plateBand, {12, 0, 0});
    // Side covers under the seat.
    for (float side : {-1.0f, 1.0f})
        Part(s, side < 0 ? "sideCoverLeft" : "sideCoverRight", at.frame, PrimitiveType::Box,
             {side * 0.12f, c.y + 0.02f, c.z - (m.front.position.z - rz) * 0.15f}, {0.03f, 0.16f, 0.3f}, paint);
    // Mirrors on stalks from the bar ends.
    for (float side : {-1.0f, 1.0f}) {
        const char* stalk = side < 0 ? "mirrorStalkLeft" : "mirrorStalkRight";
        Part(s, stalk, at.steering, PrimitiveType::Box, {side * 0.26f, headY + 0.1f, -0.14f}, {0.015f, 0.2f, 0.015f}, chrome,
             {0, 0, side * -15.0f});
        Part(s, side < 0 ? "mirrorLeft" : "mirrorRight", at.steering, PrimitiveType::Box, {side * 0.29f, headY + 0.21f, -0.15f},
             {0.11f, 0.07f, 0.025f}, black);
    }
    if (m.Sport)
        Part(s, "fairing", at.steering, PrimitiveType::Box, {0.0f, headY - 0.06f, 0.0f}, {0.34f, 0.3f, 0.16f}, paint, {-20, 0, 0});
}

}  // namespace

MotoObjects BuildMoto(Scene& s, const MotoModel& m, Vector3 position, Quaternion rotation) {
    MotoObjects out;
    auto paint = engine::Material::Create("paint", m.paint);
    auto frame = engine::Material::Create("frame", m.frame);
    auto seat = engine::Material::Create("seat", m.seat);
    auto tyre = engine::Material::Create("tyre", {0.08f, 0.08f, 0.08f, 1.0f});
    auto chrome = engine::Material::Create("chrome", {0.75f, 0.75f, 0.78f, 1.0f});
    auto headGlass = engine::Material::Create("headlight", {1.0f, 0.97f, 0.85f, 1.0f});
    auto tailGlass = engine::Material::Create("taillight", {0.6f, 0.02f, 0.02f, 1.0f});

    Object* root = s.CreateObject(std::string("Moto_") + MotoName(m.moto));
    root->tag = "Moto";
    root->transform().SetPositionAndRotation(position, rotation);
    Transform* rt = &root->transform();

    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(m.mass);
    body->drag = m.drag;
    body->angularDrag = m.angularDrag;
    // A body on wheel colliders never sleeps (forces on a sleeping body would be lost).
    root->AddComponent<engine::BoxCollider>(m.bodySize, m.bodyCenter);

    Object* com = Node(s, "CoM", rt, {0.0f, m.normalCoM, 0.0f});
    out.frontWheel = Wheel(s, "coll_front_wheel", rt, m.front, tyre, chrome);
    out.rearWheel = Wheel(s, "coll_rear_wheel", rt, m.rear, tyre, chrome);

    // Frame, tank, seat, engine block.
    const float fz = m.front.position.z, rz = m.rear.position.z;
    const float wheelY = m.rear.position.y;
    const float len = fz - rz;
    const Vector3 c = m.bodyCenter;
    Object* visuals = Node(s, "Visuals", rt, {});
    Transform* vt = &visuals->transform();
    Part(s, "frame", vt, PrimitiveType::Box, {0, c.y, c.z}, {0.08f, 0.08f, len * 0.75f}, frame, {-8, 0, 0});
    Part(s, "engine", vt, PrimitiveType::Box, {0, wheelY + 0.05f, c.z + 0.05f}, {0.28f, 0.3f, 0.4f}, chrome);
    Part(s, "tank", vt, PrimitiveType::Box, {0, c.y + 0.2f, c.z + len * 0.12f}, {0.3f, 0.2f, 0.42f}, paint);
    Part(s, "seat", vt, PrimitiveType::Box, {0, c.y + 0.16f, c.z - len * 0.22f}, {0.26f, 0.1f, 0.55f}, seat);
    Part(s, "tail", vt, PrimitiveType::Box, {0, c.y + 0.12f, rz + 0.1f}, {0.2f, 0.12f, 0.35f}, paint, {10, 0, 0});
    Part(s, "exhaust", vt, PrimitiveType::Cylinder, {0.15f, wheelY, c.z - len * 0.2f}, {0.08f, len * 0.25f, 0.08f}, chrome, {95, 0, 0});

    // Swing-arm: its pivot is driven from the rear wheel mesh height; the arm beneath is turned
    // back by the angle the pivot takes at rest, so it points at the axle.
    const float restSwing = kWheelMeshRestY * 100.0f - 8.0f;
    const float rearAxleY = wheelY - RestDrop(m.rear);
    Object* swing = Node(s, "rearPendulumn", rt, {0.0f, rearAxleY, c.z - 0.05f}, {restSwing, 0, 0});
    Object* arm = Node(s, "arm", &swing->transform(), {}, {-restSwing, 0, 0});
    const float armLen = (c.z - 0.05f) - rz;
    Part(s, "swingarm", &arm->transform(), PrimitiveType::Box, {0.0f, 0.0f, -armLen * 0.5f}, {0.16f, 0.05f, armLen}, frame);

    // Steering head above the front wheel: handlebar, upper fork and the lower fork tube.
    Object* steer = Node(s, "steeringWheel", rt, m.front.position);
    Transform* st = &steer->transform();
    const float headY = c.y + 0.35f - m.front.position.y;
    Part(s, "handlebar", st, PrimitiveType::Cylinder, {0, headY, -0.12f}, {0.035f, 0.36f, 0.035f}, chrome, {0, 0, 90});
    Part(s, "forkTop", st, PrimitiveType::Box, {0, headY * 0.6f, -0.05f}, {0.22f, headY * 0.8f, 0.06f}, chrome, {-20, 0, 0});
    Object* headlamp = Part(s, "headlight", st, PrimitiveType::Cylinder, {0, headY - 0.12f, 0.04f}, {0.16f, 0.04f, 0.16f}, headGlass, {90, 0, 0});
    // The headlight's beam, a little down the road; off until the lamp is switched on at night.
    Object* beam = Node(s, "headlightBeam", st, {0, headY - 0.12f, 0.08f}, {6, 0, 0});
    auto* beamLight = beam->AddComponent<engine::Light>();
    beamLight->type = engine::Light::Type::Spot;
    beamLight->color = {1.0f, 0.95f, 0.8f, 1.0f};
    beamLight->intensity = 2.5f;
    beamLight->range = 28.0f;
    beamLight->spotAngle = 50.0f;
    beamLight->SetEnabled(false);
    // The fork tube's anchor sits where the dynamics leave it unmoved; the tube is drawn back at the axle.
    Object* lowerFork = Node(s, "suspensionFront_down", st, {0.0f, kWheelMeshRestY - 0.05f, 0.3f});
    // At rest the anchor sits this far below the axle; the tube rises from the axle.
    const float anchorBelowAxle = kWheelMeshRestY - 0.05f + RestDrop(m.front);
    Part(s, "forkTube", &lowerFork->transform(), PrimitiveType::Box, {0.0f, 0.2f - anchorBelowAxle, -0.3f},
         {0.2f, 0.4f, 0.05f}, chrome);

    Object* tailLamp = Part(s, "taillight", vt, PrimitiveType::Box, {0, c.y + 0.12f, rz - 0.08f}, {0.12f, 0.05f, 0.03f}, tailGlass);
    AddTrim(s, m, TrimParts{vt, st, &lowerFork->transform(), anchorBelowAxle, rearAxleY}, paint, chrome, tyre);

    auto* bc = root->AddComponent<BikeController>();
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
    bc->CoM = engine::Ref<Transform>(&com->transform());
    bc->normalCoM = m.normalCoM;
    bc->CoMWhenCrahsed = m.CoMWhenCrahsed;
    bc->rearPendulumn = engine::Ref<Transform>(&swing->transform());
    bc->steeringWheel = engine::Ref<Transform>(st);
    bc->suspensionFront_down = engine::Ref<Transform>(&lowerFork->transform());
    if (!m.steeringCurve.empty()) bc->wheelbarRestrictCurve = engine::AnimationCurve::Smooth(m.steeringCurve);
    bc->frontBrakePower = m.frontBrakePower;
    bc->EngineTorque = m.EngineTorque;
    bc->airRes = m.airRes;
    bc->MaxEngineRPM = m.MaxEngineRPM;
    bc->EngineRedline = m.EngineRedline;
    bc->MinEngineRPM = m.MinEngineRPM;
    bc->GearRatio = m.GearRatio;
    bc->ESP = m.ESP;

    out.root = root;
    out.controller = bc;
    out.body = body;
    out.headlight = &headlamp->transform();
    out.tailLight = &tailLamp->transform();
    BuildMotoSound(s, out);
    return out;
}

}  // namespace quirandel::content

#include "content/rider/MountPoints.h"

#include <cmath>
#include <string>

#include "bike/BikeComponents.h"
#include "content/bike/MotoBuilder.h"
#include "content/bike/RiderFigure.h"
#include "content/rider/RiderSounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace quirandel::content {

namespace {

using engine::Transform;
using engine::Vector3;

// How high the hips bone sits above the rider's feet standing, and above the seat's top when seated.
constexpr float kHipsHeight = 0.93f;
constexpr float kHipsOverSeat = 0.08f;
// The rider sits at the front of the seat, near the tank.
constexpr float kSeatForward = 0.16f;

engine::Ref<Transform> Point(engine::Scene& s, const std::string& name, Transform& parent, Vector3 at) {
    engine::Object* o = s.CreateObject(name, &parent);
    o->transform().SetLocalPosition(at);
    return engine::Ref<Transform>(&o->transform());
}

// A handle point on the ground beside the handlebar, inside a volume the rider stands in.
engine::Ref<Transform> Handle(engine::Scene& s, Transform& moto, const char* tag, float side, float z) {
    engine::Ref<Transform> t = Point(s, tag, moto, {side * kHandleSideMetres, 0.0f, z});
    t->gameObject().tag = tag;
    auto* volume = t->gameObject().AddComponent<engine::BoxCollider>(Vector3{0.9f, 2.0f, 1.1f},
                                                                     Vector3{0.0f, 1.0f, 0.0f});
    volume->SetTrigger(true);
    // A body of its own, carried along by the motorcycle: the volume's contacts with places are then
    // not the motorcycle's, whose own collider alone opens them.
    t->gameObject().AddComponent<engine::Rigidbody>()->SetKinematic(true);
    return t;
}

}  // namespace

BikeComponents* BuildMountPoints(engine::Scene& s, const MotoObjects& moto, const MotoModel& model) {
    if (!moto.root) return nullptr;
    Transform& root = moto.root->transform();
    const RiderFigure::Anchors a = RiderFigure::AnchorsOf(model);
    auto* c = moto.root->AddComponent<BikeComponents>();
    const float handleZ = (a.leftGrip.z + a.seat.z) * 0.5f;
    c->handleTriggerEsquerdo = Handle(s, root, "HandleTriggerEsquerdo", -1.0f, handleZ);
    c->handleTriggerDireito = Handle(s, root, "HandleTriggerDireito", 1.0f, handleZ);
    c->sitPoint =
        Point(s, "sitPoint", root, {0.0f, a.seat.y + kHipsOverSeat - kHipsHeight, a.seat.z + kSeatForward});
    c->fakeCharPhysJoint = Point(s, "fakeCharPhysJoint", root, a.seat);
    c->lookPoint = Point(s, "lookPoint", root, {0.0f, a.leftGrip.y + 0.4f, a.leftGrip.z + 6.0f});
    c->passageiro = Point(s, "passageiro", root, {0.0f, a.seat.y, a.seat.z - 0.35f});
    c->IKPoints.leftHand = Point(s, "ikLeftHand", root, a.leftGrip);
    c->IKPoints.rightHand = Point(s, "ikRightHand", root, a.rightGrip);
    c->IKPoints.leftFoot = Point(s, "ikLeftFoot", root, a.leftPeg);
    c->IKPoints.rightFoot = Point(s, "ikRightFoot", root, a.rightPeg);
    // Stopped, the left foot is put down on the ground beside the peg.
    c->IKPoints.leftParada =
        Point(s, "ikLeftParada", root, {a.leftPeg.x - 0.18f, 0.06f, a.leftPeg.z + 0.15f});
    const float frontTip = model.front.position.z + model.front.radius + 0.05f;
    const float rearTip = model.rear.position.z - model.rear.radius - 0.005f;
    c->eventPoint = Point(s, "eventPoint", root, {0.0f, model.front.position.y, frontTip});
    c->eventPointRear = Point(s, "eventPointRear", root, {0.0f, model.rear.position.y, rearTip});
    engine::Object* sound = s.CreateObject("crashSound", &root);
    auto* src = sound->AddComponent<engine::AudioSource>();
    src->clip = CrashClip();
    src->spatialBlend = 1.0f;
    c->crashSound = engine::Ref<engine::AudioSource>(src);
    c->deathSoundClips_M = CryClips('M');
    c->deathSoundClips_F = CryClips('F');
    return c;
}

}  // namespace quirandel::content

/*
 * Carries the rider between walking and riding and poses him on the seat. A handle volume touched
 * in the physics step copies the motorcycle's anchors into the rider and sets gettingOnBike; from
 * then on Update steps the state machine from the slide to the handle up to the get-off. The hub's
 * subir_descer flag serves both requests, on and off, so the code that acts on it also clears it.
 * Lean values worked out in Update are read later by the animation callback, which pins hands and
 * feet. Falls, ragdolls and immediate mounting write the same state directly.
 */
#include "rider/DriveVehicle.h"

#include <cmath>

#include "bike/BikeComponents.h"
#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "bike/Modificacoes_Bike.h"
#include "bike/ReferenciaMoto.h"
#include "engine/animation/Animator.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Toggle.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "rider/FollowCamera.h"
#include "rider/FreeLookCamera.h"
#include "rider/HeadLook.h"
#include "rider/RiderRagdoll.h"
#include "rider/ThirdPersonCharacter.h"
#include "rider/ThirdPersonUserControl.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// The tag does two jobs: it marks a volume as a handle, and it is kept in stringHandle to choose
// the left or right animation.
constexpr const char* kLeftHandle = "HandleTriggerEsquerdo";
constexpr const char* kRightHandle = "HandleTriggerDireito";
constexpr float kSlideSpeed = 3.0f;   // m/s
constexpr float kTurnSpeed = 250.0f;  // degrees/s

// Accepts an unset reference and skips objects already in the wanted state, so callers may repeat
// it on each frame or physics step.
void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

Interface* Ui() { return Interface::Instance; }

bool IsHandle(const std::string& tag) { return tag == kLeftHandle || tag == kRightHandle; }

}  // namespace

// ---- Animator helpers

engine::Animator* DriveVehicle::RiderAnimator() const {
    // The character's own animator wins; the search through the children is the fallback. Null
    // comes back when neither has one, so callers test the result.
    if (ThirdPersonCharacter* c = gameObject().GetComponent<ThirdPersonCharacter>(); c && c->m_Animator)
        return c->m_Animator.get();
    return gameObject().GetComponentInChildren<engine::Animator>(true);
}

void DriveVehicle::SetAnimBool(const std::string& name, bool on) {
    if (engine::Animator* a = RiderAnimator()) a->SetBool(name, on);
}

void DriveVehicle::SetAnimFloat(const std::string& name, float value) {
    if (engine::Animator* a = RiderAnimator()) a->SetFloat(name, value);
}

// Plays the current state of layer 0 again from time zero, so that AnimationTime starts counting
// afresh. A state without a name is left running.
void DriveVehicle::RestartAnimation() {
    engine::Animator* a = RiderAnimator();
    if (!a) return;
    const std::string state = a->GetCurrentAnimatorStateInfo(0).name;
    if (!state.empty()) a->Play(state, 0, 0.0f);
}

// Normalized time of layer 0: 0 at the start, 1 after one full pass. Without an animator it gives
// 1, so mounting and getting off count as finished and the rider does not stick half way.
float DriveVehicle::AnimationTime() const {
    const engine::Animator* a = RiderAnimator();
    return a ? a->GetCurrentAnimatorStateInfo(0).normalizedTime : 1.0f;
}

void DriveVehicle::SetHeadLook(bool on) {
    if (Transform* rig = cameraSettings.m_objCamera.get())
        if (auto* look = rig->gameObject().GetComponent<HeadLook>()) look->SetEnabled(on);
}

// ---- Lifecycle

void DriveVehicle::Start() { TrocarCamera(); }

// Cleared for each physics step and set again by OnTriggerStay while a handle volume holds him.
// Frames that fall between two physics steps keep the last answer.
void DriveVehicle::FixedUpdate() { atHandle_ = false; }

void DriveVehicle::Update() {
    // A request made on foot away from any handle is dropped, so it cannot mount him later.
    if (!gettingOnBike && !atHandle_)
        if (ControlHub* hub = ControlHub::Instance) hub->subir_descer = false;
    inDriveVehicle();
}

// ---- Handle check

void DriveVehicle::OnTriggerStay(engine::Collider& other) {
    if (!IsHandle(other.gameObject().tag)) return;
    // Seated or on the way, the handle must not take the get-off request meant for the seat.
    if (gettingOnBike) return;
    atHandle_ = true;
    HandleCheck(other);
}

void DriveVehicle::OnTriggerExit(engine::Collider& other) {
    if (!IsHandle(other.gameObject().tag)) return;
    if (Interface* ui = Ui()) SetShown(ui->componentes._btnSubir, false);
}

// Runs for each physics step spent in the volume. The button, the motorcycle reference, the head
// target and the idle name are refreshed even without a request; the anchors are copied once
// subir_descer is set, and gettingOnBike then hands the rider over to GetinBike.
void DriveVehicle::HandleCheck(engine::Collider& volume) {
    Interface* ui = Ui();
    Transform& motoRoot = volume.transform().root();
    // The parts under the touched motorcycle's own root come first; the shared instance is used
    // when that root has none.
    BikeComponents* parts = motoRoot.gameObject().GetComponentInChildren<BikeComponents>(true);
    if (!parts) parts = BikeComponents::Instance;
    if (ui) {
        SetShown(ui->componentes._btnSubir, true);
        ui->componentes.moto = engine::Ref<Transform>(&motoRoot);
    }
    if (parts) IKPoints.poi01 = parts->lookPoint;
    // The flags are tested in turn and the last true one wins: Chop and Sport together give
    // idleBikeSport. With none set the earlier name stays.
    if (const BikeController* bc = BikeController::Instance) {
        if (bc->Motard) strIdleTipoMoto = "idleBikeMotard";
        if (bc->Chop) strIdleTipoMoto = "idleBikeChop";
        if (bc->Sport) strIdleTipoMoto = "idleBikeSport";
    }
    ControlHub* hub = ControlHub::Instance;
    // Leaving here for lack of parts keeps the request in the hub, because atHandle_ stops Update
    // from dropping it.
    if (!hub || !hub->subir_descer || !parts) return;
    const std::string& tag = volume.gameObject().tag;
    IKPoints.fakeCharPhysJoint = parts->fakeCharPhysJoint;
    // The side he came from picks the anchor he slides to now and returns to when getting off.
    handleTrigger = tag == kLeftHandle ? parts->handleTriggerEsquerdo : parts->handleTriggerDireito;
    stringHandle = tag;
    sitPoint = parts->sitPoint;
    IKPoints.rightHand = parts->IKPoints.rightHand;
    IKPoints.leftHand = parts->IKPoints.leftHand;
    IKPoints.rightFoot = parts->IKPoints.rightFoot;
    IKPoints.leftFoot = parts->IKPoints.leftFoot;
    IKPoints.leftParada = parts->IKPoints.leftParada;
    gettingOnBike = true;
    // Cleared at once: the seated state reads the same flag, and a request left standing would
    // take him off again as soon as he sat.
    hub->subir_descer = false;
    if (BikeController* bc = BikeController::Instance) bc->naMoto = true;
    if (ReferenciaMoto::Instance) ReferenciaMoto::Instance->getOnBike();
    if (Modificacoes_Bike::Instance) Modificacoes_Bike::Instance->SetarDados();
}

// ---- Mounting state machine

// Slides and turns the rider towards `target`; true once he is there, and then exactly there (a
// slide waiting for exact equality might never end).
bool DriveVehicle::MoveTowards(const Transform& target) {
    // Steps scale with the frame time: at 60 frames per second one call moves him at most 3 / 60 =
    // 0.05 m and turns him at most 250 / 60, about 4.2 degrees.
    const float dt = world().time.deltaTime();
    Transform& me = transform();
    me.SetPosition(Vector3::MoveTowards(me.position(), target.position(), kSlideSpeed * dt));
    me.SetRotation(Quaternion::RotateTowards(me.rotation(), target.rotation(), kTurnSpeed * dt));
    // Place and rotation must both be within tolerance, so a rider who has reached the spot but is
    // still turning gives false.
    const bool there = Vector3::Distance(me.position(), target.position()) <= kArriveMetres &&
                       Quaternion::Angle(me.rotation(), target.rotation()) <= kArriveDegrees;
    if (there) me.SetPositionAndRotation(target.position(), target.rotation());
    return there;
}

// Advances at most one state per call. BikeStatus selects the animation: 1 or 2 for getting on
// from the left or right, 3 for seated, 4 or 5 for getting off on the left or right. The restarts
// that go with a new value matter because the following state decides by AnimationTime.
void DriveVehicle::GetinBike() {
    const bool left = stringHandle == kLeftHandle;
    engine::Animator* a = RiderAnimator();
    switch (playerBikeStatus) {
        case PlayerBikeStatus::Idle: {
            if (!handleTrigger || !sitPoint) {  // the motorcycle went away under him
                gettingOnBike = false;
                return;
            }
            // Attached before the slide, so he is carried along if the motorcycle moves meanwhile.
            // The test keeps this from being repeated on each frame of the slide.
            if (transform().parent() != sitPoint.get()) transform().SetParent(sitPoint.get(), true);
            // Walking control, physics and capsule have to be off during the slide, or they would
            // work against the positions MoveTowards sets.
            ComponentsStatus(false);
            if (!MoveTowards(*handleTrigger)) return;
            RestartAnimation();
            SetAnimFloat("BikeStatus", left ? 1.0f : 2.0f);
            SetAnimBool("DriveBike", true);
            // The pose blends from standing into the mount.
            if (a) a->CrossFade("Drive Bike", 0.3f, 0, 0.0f);
            playerBikeStatus = PlayerBikeStatus::GettingOn;
            return;
        }
        case PlayerBikeStatus::GettingOn: {
            if (BikeComponents* parts = BikeComponents::Instance) parts->driving = false;
            SetHeadLook(true);
            const float t = AnimationTime();
            // Up to 0.4 of the clip he stays at the handle, then he slides towards the seat. At
            // the end he is put on the seat's position even if the slide fell short, keeping his
            // own rotation.
            if (t >= 1.0f) {
                SetAnimFloat("BikeStatus", 3.0f);
                RestartAnimation();
                if (sitPoint)
                    transform().SetPositionAndRotation(sitPoint->position(), transform().rotation());
                playerBikeStatus = PlayerBikeStatus::Sit;
            } else if (t > 0.4f && sitPoint) {
                MoveTowards(*sitPoint);
            }
            return;
        }
        case PlayerBikeStatus::Sit: {
            ControlHub* hub = ControlHub::Instance;
            const bool asked = world().input.GetKey("F") || (hub && hub->subir_descer);
            // The clip must have finished first. A request through the hub made before that is not
            // lost: nothing clears the flag while gettingOnBike is set, so it is answered once the
            // clip ends. The F key counts if it is down at that moment.
            if (AnimationTime() >= 1.0f && asked) {
                SetAnimFloat("BikeStatus", left ? 4.0f : 5.0f);
                RestartAnimation();
                playerBikeStatus = PlayerBikeStatus::GettingOff;
                if (hub) hub->subir_descer = false;
                if (BikeController* bc = BikeController::Instance) bc->naMoto = false;
                if (Modificacoes_Bike::Instance) Modificacoes_Bike::Instance->SetarDados();
            }
            // These lines also run in the frame that accepts the get-off request; the GettingOff
            // state reverses them from the next frame on.
            SetAnimBool(strIdleTipoMoto, true);
            SetAnimBool("NaMoto", true);
            ikActive = true;
            return;
        }
        case PlayerBikeStatus::GettingOff: {
            SetAnimBool(strIdleTipoMoto, false);
            if (Interface* ui = Ui()) SetShown(ui->controles.controlesMoto, false);
            const float t = AnimationTime();
            SetAnimBool("DriveBike", false);
            SetAnimBool("NaMoto", false);
            ikActive = false;
            // Up to 0.4 he stays on the seat, between 0.4 and 0.5 he slides back to the handle,
            // and past 0.5 he is stood up wherever the slide has brought him. StandUp clears
            // gettingOnBike, so this branch is not entered again on the next frame.
            if (t > 0.5f) {
                StandUp();
                // Saved once, when he stands beside the motorcycle.
                if (GameManager::Instance) GameManager::Instance->Save();
            } else if (t > 0.4f && handleTrigger) {
                MoveTowards(*handleTrigger);
            }
            return;
        }
        case PlayerBikeStatus::Crash: return;
    }
}

// Off the motorcycle and on foot, keeping only his heading.
void DriveVehicle::StandUp() {
    gettingOnBike = false;
    SetHeadLook(false);
    // Detached before ComponentsStatus gives him back to physics, so that the motorcycle no longer
    // carries a body that moves by itself.
    transform().SetParent(nullptr, true);
    ComponentsStatus(true);
    // Tilt taken over from the motorcycle is dropped: angles of (5, 90, 12) become (0, 90, 0).
    transform().SetEulerAngles({0.0f, transform().eulerAngles().y, 0.0f});
    playerBikeStatus = PlayerBikeStatus::Idle;
}

// ---- Seated pose

void DriveVehicle::inDriveVehicle() {
    if (!gettingOnBike) return;
    GetinBike();
    // The flag is read a second time because GetinBike may just have stood him up or given up the
    // mount; a rider on foot gets no seated pose.
    if (!gettingOnBike || !IKPoints.fakeCharPhysJoint) return;
    // While he slides to the handle he turns there himself; from the mount on he sits as the joint does.
    if (playerBikeStatus != PlayerBikeStatus::Idle)
        transform().SetLocalEulerAngles(IKPoints.fakeCharPhysJoint->localEulerAngles());
    SeatedLean(world().time.deltaTime());
    SpeedPose();
}

namespace {

// Moves `value` by `step` towards `input`'s side, not past the input itself.
void Follow(float& value, float input, float step) {
    // From 0 with input 0.5 and step 0.13 the value goes 0.13, 0.26, 0.39, 0.5 and stops. A weaker
    // input on the same side takes hold at once: 0.9 with input 0.3 becomes 0.3 in one call. Zero
    // input changes nothing, which leaves the centring to SeatedLean.
    if (input < 0.0f && value > -1.0f) value = std::max(value - step, input);
    else if (input > 0.0f && value < 1.0f) value = std::min(value + step, input);
}

}  // namespace

void DriveVehicle::SeatedLean(float dt) {
    const ControlHub* hub = ControlHub::Instance;
    if (!hub) return;
    float& lean = IKPoints.bikerLeanAngle;
    float& along = IKPoints.bikerMoveAlong;
    // Steering and mass shift drive the same two values in turn, the second call starting from
    // what the first left. Full input from both on one side moves the lean by 8 + 6 = 14 per
    // second until it reaches 1.
    Follow(lean, hub->Horizontal, 8.0f * dt);
    Follow(along, hub->Vertical, 3.0f * dt);
    Follow(lean, hub->HorizontalMassShift, 6.0f * dt);
    Follow(along, hub->VerticalMassShift, 3.0f * dt);
    // Back to the centre; no clamp at zero, the next frame pulls it back from the other side.
    if (hub->Horizontal == 0.0f && hub->HorizontalMassShift == 0.0f) {
        if (lean > 0.0f) lean -= 6.0f * dt;
        else if (lean < 0.0f) lean += 6.0f * dt;
    }
    // Each axis centres by itself, once both of its inputs are exactly zero. From full move-along
    // that takes 1 / 2 = 0.5 s, from full lean 1 / 6, about 0.17 s.
    if (hub->Vertical == 0.0f && hub->VerticalMassShift == 0.0f) {
        if (along > 0.0f) along -= 2.0f * dt;
        else if (along < 0.0f) along += 2.0f * dt;
    }
    SetAnimFloat("lean", lean);
    SetAnimFloat("moveAlong", along);
}

void DriveVehicle::SpeedPose() {
    const BikeController* bc = BikeController::Instance;
    if (!bc) return;
    const float s = bc->bikeSpeed;
    // Reversing comes first and skips the leg value below. A rear speed of 3 gives a reverseSpeed
    // of 1.
    if (s <= 15.0f && bc->isReverseOn) {
        IKPoints.reverseSpeed = bc->speedRear / 3.0f;
        SetAnimFloat("reverseSpeed", IKPoints.reverseSpeed);
        return;
    }
    // Set to exactly zero, since OnAnimatorIK compares with zero to decide whether the feet get
    // goals.
    IKPoints.reverseSpeed = 0.0f;
    SetAnimFloat("reverseSpeed", 0.0f);
    if (s > 15.0f) return;
    const Interface* ui = Ui();
    const Transform* moto = ui && ui->componentes.moto ? ui->componentes.moto.get() : &bc->transform();
    const Vector3 e = moto->eulerAngles();
    // Angles are read as 0 to 360, so a tilt of -5 degrees arrives as 355 and still counts as
    // upright, while 20 does not.
    const bool upright = (e.z <= 10.0f || e.z >= 350.0f) && (e.x <= 10.0f || e.x >= 350.0f);
    // Runs from 1 at standstill to 0 at a speed of 15; a speed of 5 gives 10 / 15, about 0.67.
    // Above 15, in reverse or when tilted further, the last value stays.
    if (upright) legOffValue = (15.0f - s) / 15.0f;
}

// ---- Inverse kinematics

void DriveVehicle::PoseSeatedBody(engine::Animator& a) {
    // The upper body leans into the turn and over the tank with the input.
    if (Transform* spine = a.GetBoneTransform(engine::HumanBodyBones::Spine)) {
        // With move-along 0.5 and full lean 1 this is 30 + 0.5 * 14 = 37 degrees forward and -22
        // degrees sideways. It is multiplied onto the rotation the animation has given the spine;
        // applied to its own result it would add up from frame to frame.
        const Quaternion lean = Quaternion::Euler(kReachDegrees + IKPoints.bikerMoveAlong * kMoveAlongDegrees,
                                                  0.0f, -IKPoints.bikerLeanAngle * kLeanDegrees);
        spine->SetLocalRotation(spine->localRotation() * lean);
    }
}

void DriveVehicle::OnAnimatorIK(int) {
    engine::Animator* a = RiderAnimator();
    if (!a || !a->isActiveAndEnabled()) return;
    const BikeController* bc = BikeController::Instance;
    const bool naMoto = bc && bc->naMoto;
    using Goal = engine::AvatarIKGoal;
    // The look view's target goes before the riding one, which gets half weight. In a selfie the
    // block further down replaces either with the selfie camera's position.
    if (cameraSettings.mecherCabeca && IKPoints.lookPoint) {
        a->SetLookAtWeight(IKPoints.lookIKweight, IKPoints.bodyWeight, IKPoints.headWight,
                           IKPoints.eyesWeight, IKPoints.clampWeight);
        a->SetLookAtPosition(IKPoints.lookPoint->position());
    } else if (naMoto && IKPoints.poi01) {
        a->SetLookAtWeight(0.5f);
        a->SetLookAtPosition(IKPoints.poi01->position());
    }
    auto pin = [&](Goal goal, const engine::Ref<Transform>& at) {
        if (!at) return;
        a->SetIKPosition(goal, at->position());
        a->SetIKRotation(goal, at->rotation());
        a->SetIKPositionWeight(goal, 1.0f);
        a->SetIKRotationWeight(goal, 1.0f);
    };
    // naMoto is already true during the slide and the mounting clip, so it is ikActive that keeps
    // the hands off the grips until he is seated.
    if (ikActive && !selfie && naMoto) {
        PoseSeatedBody(*a);
        pin(Goal::LeftHand, IKPoints.leftHand);
        pin(Goal::RightHand, IKPoints.rightHand);
        if (IKPoints.animationGrau) return;
        const float speed = bc->bikeSpeed;
        const bool still = IKPoints.reverseSpeed == 0.0f;
        // The left foot changes anchors around a speed of 5: leftParada below it, leftFoot above
        // it. The right foot keeps one anchor at either speed, and reversing leaves both feet to
        // the animation.
        if (IKPoints.leftFoot && still && speed < 5.0f) pin(Goal::LeftFoot, IKPoints.leftParada);
        if (IKPoints.leftFoot && still && speed > 5.0f) pin(Goal::LeftFoot, IKPoints.leftFoot);
        if (IKPoints.rightFoot && still) pin(Goal::RightFoot, IKPoints.rightFoot);
        return;
    }
    if (selfie) {
        pin(Goal::RightHand, IKPoints.rightHandSelfie);
        if (Interface* ui = Ui(); ui && ui->controles.cameraSelfie) {
            a->SetLookAtWeight(IKPoints.lookIKweight, IKPoints.bodyWeight, IKPoints.headWight,
                               IKPoints.eyesWeight, IKPoints.clampWeight);
            a->SetLookAtPosition(ui->controles.cameraSelfie->transform().position());
        }
        return;
    }
    // Takes back the weight a selfie gave the right hand, so the arm returns to the animation.
    a->SetIKPositionWeight(Goal::RightHand, 0.0f);
    a->SetIKRotationWeight(Goal::RightHand, 0.0f);
}

// ---- Walking and riding switch, falls, death

void DriveVehicle::ComponentsStatus(bool active) {
    // True means walking and false means riding; the control, physics, capsule and on-screen
    // controls are switched together. While riding the body is kinematic, so his parent carries
    // him instead of gravity and forces.
    if (auto* control = gameObject().GetComponent<ThirdPersonUserControl>()) control->SetEnabled(active);
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetKinematic(!active);
    if (auto* capsule = gameObject().GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(active);
    if (Interface* ui = Ui()) {
        SetShown(ui->controles.controlePlayer, active);
        SetShown(ui->controles.controlesMoto, !active);
    }
    // The follow view trails the motorcycle while he rides it and him on foot.
    if (Transform* rig = cameraSettings.m_objCamera.get())
        if (auto* follow = rig->gameObject().GetComponent<FollowCamera>()) {
            // For riding the target starts out empty and is filled in below when a controller
            // instance exists.
            follow->target = active ? engine::Ref<Transform>(&transform()) : engine::Ref<Transform>();
            if (!active && BikeController::Instance)
                follow->target = engine::Ref<Transform>(&BikeController::Instance->transform());
        }
}

// Resets the mounting state alone. Levelling, physics and walking controls are left to the
// callers: ThrowAsRagdoll switches the walking parts off afterwards, RestoreOnFootAt switches them
// on.
void DriveVehicle::MorteInVehicle() {
    SetAnimBool("NaMoto", false);
    SetAnimBool("DriveBike", false);
    gettingOnBike = false;
    SetHeadLook(false);
    transform().SetParent(nullptr, true);
    playerBikeStatus = PlayerBikeStatus::Idle;
    ikActive = false;
    if (Interface* ui = Ui()) SetShown(ui->componentes._btnSubir, false);
    if (BikeController* bc = BikeController::Instance) bc->naMoto = false;
}

// Ends the ride from whichever state it was in and keeps only his heading. The walking controls
// are not touched here; that is the work of ComponentsStatus.
void DriveVehicle::Crash(float danoQueda) {
    SetAnimBool(strIdleTipoMoto, false);
    SetAnimBool("NaMoto", false);
    SetAnimBool("DriveBike", false);
    gettingOnBike = false;
    SetHeadLook(false);
    transform().SetParent(nullptr, true);
    transform().SetEulerAngles({0.0f, transform().eulerAngles().y, 0.0f});
    playerBikeStatus = PlayerBikeStatus::Idle;
    ikActive = false;
    // A call without a loss (the get-up after the rest) keeps the fall's own loss on show.
    if (danoQueda > 0.0f) {
        // Stored before the callback, so whoever receives the loss already finds the new value
        // here.
        ultimoDanoQueda = danoQueda;
        if (perderVida) perderVida(danoQueda);
    }
    if (Interface* ui = Ui()) SetShown(ui->componentes._btnSubir, false);
    if (BikeController* bc = BikeController::Instance) bc->naMoto = false;
    if (Modificacoes_Bike::Instance) Modificacoes_Bike::Instance->SetarDados();
}

engine::Vector3 DriveVehicle::BodyRestingPoint() const {
    engine::Object* root = GameManager::FindTagIn(transform(), "Esqueleto");
    const RiderRagdoll* ragdoll = root ? root->GetComponent<RiderRagdoll>() : nullptr;
    // A lying body moves by its bones, so the hips tell where it is; without an active ragdoll the
    // rider's own transform is the answer.
    if (!ragdoll || !ragdoll->ragdollOn()) return transform().position();
    Vector3 p = ragdoll->HipsPosition();
    engine::RaycastHit hit;
    // Straight down from just above the hips, past the body's own parts.
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(world(), p + Vector3::up() * 0.5f, Vector3::down(), 3.0f)) {
        if (h.transform() && h.transform()->IsChildOf(transform())) continue;
        // Keeps the nearest hit whatever order the results come in; the empty collider lets the
        // first one through.
        if (!hit.collider || h.distance < hit.distance) hit = h;
    }
    // The ray starts 0.5 m above the hips and is 3 m long, so ground down to 2.5 m below them is
    // found. Deeper than that, the hips' own height is returned.
    if (hit.collider) p.y = hit.point.y;
    return p;
}

void DriveVehicle::WatchBody(bool lying) {
    Transform* rig = cameraSettings.m_objCamera.get();
    if (!rig) return;
    engine::Object* hips = lying ? GameManager::FindTagIn(transform(), "Esqueleto") : nullptr;
    // When lying is false, or no object carries the skeleton's tag, the cameras get the rider's
    // own transform.
    Transform* target = hips ? &hips->transform() : &transform();
    if (auto* orbit = rig->gameObject().GetComponent<FreeLookCamera>())
        orbit->target = engine::Ref<Transform>(target);
    if (auto* follow = rig->gameObject().GetComponent<FollowCamera>())
        follow->target = engine::Ref<Transform>(target);
}

void DriveVehicle::ThrowAsRagdoll() {
    Vector3 velocity{};
    // A parent alone also counts as being on the motorcycle, so he is detached even if
    // gettingOnBike has been cleared. On foot the velocity stays zero.
    if (gettingOnBike || transform().parent()) {
        if (const BikeController* bc = BikeController::Instance; bc && bc->m_body)
            velocity = bc->m_body->velocity();
        MorteInVehicle();
        transform().SetEulerAngles({0.0f, transform().eulerAngles().y, 0.0f});
    }
    if (auto* control = gameObject().GetComponent<ThirdPersonUserControl>()) control->SetEnabled(false);
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    if (auto* capsule = gameObject().GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
    // A running animator would go on writing the bones that physics is about to move.
    if (engine::Animator* a = RiderAnimator()) a->SetEnabled(false);
    if (engine::Object* root = GameManager::FindTagIn(transform(), "Esqueleto")) {
        // The part on the skeleton does the switching if there is one; otherwise the static Switch
        // works on the bare bones with the same velocity.
        if (auto* ragdoll = root->GetComponent<RiderRagdoll>()) ragdoll->SetRagdoll(true, velocity);
        else RiderRagdoll::Switch(root->transform(), true, velocity);
    }
    WatchBody(true);
}

void DriveVehicle::RestoreOnFootAt(Vector3 point, float yawDegrees) {
    // Undoes the throw in order: the bones leave physics before the animator writes them again,
    // and the walking parts return after that.
    if (engine::Object* root = GameManager::FindTagIn(transform(), "Esqueleto")) {
        if (auto* ragdoll = root->GetComponent<RiderRagdoll>()) ragdoll->SetRagdoll(false);
        else RiderRagdoll::Switch(root->transform(), false);
    }
    if (engine::Animator* a = RiderAnimator()) a->SetEnabled(true);
    MorteInVehicle();
    ComponentsStatus(true);
    WatchBody(false);
    // Placed after MorteInVehicle has detached him, so a moving motorcycle cannot carry him away
    // from the point.
    transform().SetPositionAndRotation(point, Quaternion::Euler(0.0f, yawDegrees, 0.0f));
    // Drops any speed left on the body, which would otherwise move him off as soon as physics
    // drives him again.
    if (auto* body = gameObject().GetComponent<engine::Rigidbody>()) body->SetVelocity({});
}

void DriveVehicle::RestoreOnFootAt(float x, float y, float z, float yawDegrees) {
    const Interface* ui = Ui();
    // With the map's root at (100, 0, 50), the point (10, 2, 5) becomes (110, 2, 55) in the world.
    // Without a root the offset is zero and the point counts as a world position.
    const Vector3 map = ui && ui->componentes.Mapa ? ui->componentes.Mapa->position() : Vector3{};
    RestoreOnFootAt(Vector3{x, y, z} + map, yawDegrees);
}

void DriveVehicle::MountImmediately() {
    if (BikeComponents* bike = BikeComponents::Instance;
        bike && !bike->destroyed() && playerBikeStatus == PlayerBikeStatus::Idle && !transform().parent())
        MountImmediately(*bike);
}

void DriveVehicle::MountImmediately(BikeComponents& bike) {
    // Tested before anything is changed, so a motorcycle lacking either anchor leaves the rider as
    // he was.
    if (!bike.handleTriggerDireito || !bike.sitPoint) return;
    transform().SetPositionAndRotation(bike.handleTriggerDireito->position(),
                                       bike.handleTriggerDireito->rotation());
    IKPoints.poi01 = bike.lookPoint;
    IKPoints.fakeCharPhysJoint = bike.fakeCharPhysJoint;
    handleTrigger = bike.handleTriggerDireito;
    // Getting off later reads this and plays the right-hand animation, BikeStatus 5.
    stringHandle = kRightHandle;
    sitPoint = bike.sitPoint;
    IKPoints.rightHand = bike.IKPoints.rightHand;
    IKPoints.leftHand = bike.IKPoints.leftHand;
    IKPoints.rightFoot = bike.IKPoints.rightFoot;
    IKPoints.leftFoot = bike.IKPoints.leftFoot;
    IKPoints.leftParada = bike.IKPoints.leftParada;
    gettingOnBike = true;
    if (BikeController* bc = BikeController::Instance) bc->naMoto = true;
    if (ReferenciaMoto::Instance) ReferenciaMoto::Instance->getOnBike();
    transform().SetParent(sitPoint.get(), true);
    ComponentsStatus(false);
    transform().SetLocalPosition({});
    transform().SetLocalRotation(Quaternion::identity());
    SetAnimFloat("BikeStatus", 3.0f);
    SetAnimBool("DriveBike", true);
    SetAnimBool(strIdleTipoMoto, true);
    SetAnimBool("NaMoto", true);
    // Starting at normalized time 1 makes the clip count as finished, so the seated state accepts
    // a get-off request without waiting.
    if (engine::Animator* a = RiderAnimator()) a->Play("Drive Bike", 0, 1.0f);
    SetHeadLook(true);
    ikActive = true;
    playerBikeStatus = PlayerBikeStatus::Sit;
}

// ---- Cameras and selfie

void DriveVehicle::TrocarCamera() {
    CameraSettings& c = cameraSettings;
    Transform* rig = c.m_objCamera.get();
    auto* orbit = rig ? rig->gameObject().GetComponent<FreeLookCamera>() : nullptr;
    auto* follow = rig ? rig->gameObject().GetComponent<FollowCamera>() : nullptr;
    auto* walk = gameObject().GetComponent<ThirdPersonUserControl>();
    auto pivot = [&](Vector3 at) {
        if (c.m_pivot) c.m_pivot->SetLocalPosition(at), c.m_pivot->SetLocalRotation(Quaternion::identity());
    };
    // On entry cameraMode names the view this call will show, and it is then moved on to the next;
    // cameraAtual holds the view now on show. After Start they are Follow and 0, so code asking
    // for the current view must read cameraAtual.
    switch (cameraMode) {
        case CameraMode::Free_Look:
            // Frees the rig from the rider, where the first-person view had attached it; otherwise
            // it would keep turning with him.
            if (rig) rig->SetParent(nullptr, true);
            if (IKPoints.lookPoint) IKPoints.lookPoint->SetLocalPosition({0.0f, 1.7f, 1.0f});
            if (orbit) orbit->SetEnabled(true);
            pivot({0.0f, 2.0f, 0.0f});
            SetShown(c.m_camera, true);
            SetShown(c.m_camera_First, false);
            if (walk)
                walk->m_Cam =
                    c.m_camera ? engine::Ref<Transform>(&c.m_camera->transform()) : engine::Ref<Transform>();
            if (walk) walk->fisrt = false;
            c.mecherCabeca = false;
            cameraAtual = 0;
            cameraMode = CameraMode::Follow;
            return;
        case CameraMode::Follow:
            // The third-person camera and the walking reference are not set here; they carry over
            // from Free_Look, which comes before this view in the cycle.
            if (follow) follow->SetEnabled(true), follow->Reset();
            if (orbit) orbit->SetEnabled(false);
            pivot({0.0f, 2.5f, 0.0f});
            cameraAtual = 1;
            cameraMode = CameraMode::First_Person;
            return;
        case CameraMode::First_Person:
            if (follow) follow->SetEnabled(false);
            // Must be set before ShowView, which returns at once unless this is 2.
            cameraAtual = 2;
            cameraMode = CameraMode::Free_Look;
            ShowView();
            return;
    }
}

// The first-person view: out of the worn body's head, the rig riding on the rider.
void DriveVehicle::ShowView() {
    if (cameraAtual != 2) return;
    CameraSettings& c = cameraSettings;
    auto* walk = gameObject().GetComponent<ThirdPersonUserControl>();
    // A selfie in progress keeps this camera hidden; Selfie(false) shows it again.
    SetShown(c.m_camera_First, !selfie);
    if (Transform* rig = c.m_objCamera.get()) {
        rig->SetParent(&transform(), false);
        rig->SetLocalPosition({});
        rig->SetLocalRotation(Quaternion::identity());
    }
    SetShown(c.m_camera, false);
    if (walk) {
        walk->m_Cam = c.m_camera_First ? engine::Ref<Transform>(&c.m_camera_First->transform())
                                       : engine::Ref<Transform>();
        walk->fisrt = true;
    }
    c.mecherCabeca = true;
}

void DriveVehicle::ReapplyView() { ShowView(); }

void DriveVehicle::Selfie(bool boolselfie) {
    selfie = boolselfie;
    Interface* ui = Ui();
    const BikeController* bc = BikeController::Instance;
    const bool riding = bc && bc->naMoto;
    CameraSettings& c = cameraSettings;
    if (ui) {
        // While riding, the walking controls are already hidden by ComponentsStatus, and leaving
        // the selfie must not bring them back.
        if (!riding) {
            SetShown(ui->controles.controlePlayer, !boolselfie);
            SetShown(ui->controles.panelIformacoes, !boolselfie);
        }
        SetShown(ui->controles.cameraSelfie, boolselfie);
        SetShown(ui->controles.panelSelfie, boolselfie);
        SetShown(ui->vombroCoinUI.vombroCoinHud, !boolselfie);
        SetShown(ui->controles.btnCamera, !boolselfie);
        SetShown(ui->controles.btnMinimap, !boolselfie);
        // Leaving selfie mode brings the minimap back only if its switch is on.
        const engine::Toggle* mapSwitch =
            ui->controles.btnMinimap ? ui->controles.btnMinimap->GetComponent<engine::Toggle>() : nullptr;
        // A button without a toggle counts as switched on, so the minimap then returns.
        SetShown(ui->componentes.miniMap, !boolselfie && (!mapSwitch || mapSwitch->isOn()));
    }
    auto* walk = gameObject().GetComponent<ThirdPersonUserControl>();
    auto ref = [](const engine::Ref<engine::Object>& o) {
        return o ? engine::Ref<Transform>(&o->transform()) : engine::Ref<Transform>();
    };
    if (walk) {
        // During a selfie he walks by the first-person camera whichever view was on; on leaving,
        // the branches below restore the reference that fits cameraAtual.
        walk->fisrt = boolselfie;
        if (boolselfie) walk->m_Cam = ref(c.m_camera_First);
    }
    if (cameraAtual == 2) {
        SetShown(c.m_camera_First, !boolselfie);
        if (!boolselfie && walk) walk->m_Cam = ref(c.m_camera_First);
        if (walk) walk->fisrt = true;
        c.mecherCabeca = true;
    } else {
        SetShown(c.m_camera, !boolselfie);
        if (!boolselfie && walk) walk->m_Cam = ref(c.m_camera);
    }
}

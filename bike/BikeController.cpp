/*
 * Turns the shared input in ControlHub into wheel torques, brakes, steering, grip and weight
 * shift, once per physics step. FixedUpdate sets the order: engine speed, gear and wheel contact
 * first, then the measured speed, then drive and brakes, then steering and lean, with fall
 * detection near the end. The steps pass state on through members, the hub and the CoM marker,
 * whose position reaches the rigid body when SetCenterOfMass is called. Later steps can overwrite
 * what earlier ones set, so moving a step changes the ride. A fall sets crashed, which holds back
 * the driving steps until restart clears it.
 */
#include "bike/BikeController.h"

#include <cmath>

#include "bike/ControlHub.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Ref.h"
#include "game/Interface.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using engine::WheelCollider;

namespace {

const std::vector<float> kMotardGears{21, 12, 7, 5, 4};
const std::vector<float> kSportGears{21, 15, 12, 10, 8, 7};
const std::vector<float> kChopGears{16, 11, 7, 5, 4};

void SetSpring(WheelCollider& w, float spring) { w.suspensionSpring.spring = spring; }

}  // namespace

// The steering limit falls from 20 degrees at a standstill to 1 degree at 100 km/h.
BikeController::BikeController()
    : wheelbarRestrictCurve({{0.0f, 20.0f, 0.0f, 0.0f}, {100.0f, 1.0f, 0.0f, 0.0f}}) {}

void BikeController::Start() {
    // The first flag set wins. With none set, GearRatio keeps what it already holds, and
    // FixedUpdate does nothing while it is empty.
    if (Motard) GearRatio = kMotardGears;
    else if (Sport) GearRatio = kSportGears;
    else if (Chop) GearRatio = kChopGears;

    m_body = gameObject().GetComponent<engine::Rigidbody>();
    if (m_body) {
        // Moving the centre of mass must never change the inertia. The physics computes the
        // tensor from the colliders when it next syncs; sync now so the real one is read.
        world().System<engine::PhysicsWorld>().SyncTransforms();
        Vector3 inertia = m_body->inertiaTensor();
        SetCenterOfMass();
        m_body->SetInertiaTensor(inertia);
        m_body->interpolation = engine::RigidbodyInterpolation::Interpolate;
    }
    // These rates are the resting values that the two restoration methods work back to after a
    // wheelie or front braking.
    if (coll_rearWheel) normalRearSuspSpring = static_cast<int32_t>(coll_rearWheel->suspensionSpring.spring);
    if (coll_frontWheel)
        normalFrontSuspSpring = static_cast<int32_t>(coll_frontWheel->suspensionSpring.spring);
    if (coll_frontWheel && coll_rearWheel) {
        baseDistance =
            coll_frontWheel->transform().localPosition().z - coll_rearWheel->transform().localPosition().z;
    }
}

void BikeController::FixedUpdate() {
    ControlHub* hub = ControlHub::Instance;
    if (!hub || !m_body || !coll_frontWheel || !coll_rearWheel || GearRatio.empty()) return;
    // Drive may set this flag later in the step; RearBrakeAndGrip and Coasting then read it, so it
    // has to be cleared before them.
    reverseReleased_ = false;
    EngineSpeed(*hub);
    ShiftGears();
    ApplyLocalPositionToVisuals(*coll_frontWheel);
    ApplyLocalPositionToVisuals(*coll_rearWheel);
    Fuel(*hub);
    SuspensionMeshes();
    Drag();
    Speed();
    // With no rider the rear brake is held on, which also keeps Coasting from treating the parked
    // machine as idle and freeing its wheels.
    if (!naMoto) hub->rearBrakeOn = true;
    Drive(*hub);
    FrontBrake(*hub);
    RearBrakeAndGrip(*hub);
    ReverseEngage(*hub);
    Steering(*hub);
    RiderLean(*hub);
    Coasting(*hub);
    LeanRelease(*hub);
    FallDetection();
    // Drive may have set torque earlier in the very step in which FallDetection found the fall.
    if (crashed) coll_rearWheel->motorTorque = 0.0f;
}

// --- Steps ---------------------------------------------------------------------------------

void BikeController::EngineSpeed(ControlHub& hub) {
    float dt = world().time.fixedDeltaTime();
    float geared = coll_rearWheel->rpm() * GearRatio[static_cast<size_t>(CurrentGear)];
    float target = geared;
    if (hub.embreagem) {
        coll_rearWheel->motorTorque = 0.0f;
        // With the clutch in, the throttle revs the engine freely towards the redline, whatever
        // the wheel does.
        if (hub.Vertical > 0.0f) target = EngineRedline;
    }
    // Closes a share of the gap each step: with a step of 0.02 s, a tenth of it.
    EngineRPM = Mathf::Lerp(EngineRPM, target, dt * 5.0f);
    // Reaching the redline jumps straight to the maximum, which is the value that makes ShiftGears
    // look for a higher gear.
    if (EngineRPM >= EngineRedline) EngineRPM = MaxEngineRPM;
}

void BikeController::ShiftGears() {
    const int gears = static_cast<int>(GearRatio.size());
    // Picks the lowest gear that keeps the engine under its maximum. With the first table, a wheel
    // at 400 rpm and a maximum of 6000, first gives 8400 and second 4800, so index 1 is chosen. If
    // no gear fits, the current one stays.
    if (EngineRPM >= MaxEngineRPM) {
        for (int i = 0; i < gears; ++i) {
            if (coll_rearWheel->rpm() * GearRatio[static_cast<size_t>(i)] < MaxEngineRPM) {
                CurrentGear = i;
                break;
            }
        }
    }
    // Searches from the top for the highest gear that still turns the engine above its minimum.
    // With the first table, a wheel at 200 rpm and a minimum of 2000, the top three give 800, 1000
    // and 1400, and index 1 gives 2400.
    if (EngineRPM <= MinEngineRPM) {
        for (int i = gears - 1; i >= 0; --i) {
            if (coll_rearWheel->rpm() * GearRatio[static_cast<size_t>(i)] > MinEngineRPM) {
                CurrentGear = i;
                break;
            }
        }
    }
}

void BikeController::ApplyLocalPositionToVisuals(WheelCollider& collider) {
    engine::Transform& ct = collider.transform();
    const bool front = ct.gameObject().name == "coll_front_wheel";
    // The worn wheel of the parts catalogue, once fitted under this collider; else its first child.
    const engine::Ref<engine::Object>& worn = front ? meshFrontWheel : meshRearWheel;
    engine::Transform* meshOf = worn && worn->transform().parent() == &ct ? &worn->transform()
                                : ct.childCount() > 0                     ? ct.GetChild(0)
                                                                          : nullptr;
    if (!meshOf) return;
    engine::Transform& mesh = *meshOf;
    ControlHub* hub = ControlHub::Instance;
    const float dt = world().time.fixedDeltaTime();

    wheelCCenter = ct.TransformPoint(collider.center);
    Vector3 down = -ct.up();
    // The ray covers the full suspension travel plus the radius. On a hit the wheel sits one
    // radius above the ground; on a miss it hangs at full travel.
    if (GroundRay(wheelCCenter, down, collider.suspensionDistance + collider.radius)) {
        mesh.SetPosition(hit.point + ct.up() * collider.radius);
        if (front) {
            isFrontWheelInAir = false;
            // The wheelie ends when the front wheel lands with little clutch charge.
            if (hub && hub->grau && hub->valorEmbreagem <= 0.3f) hub->grau = false;
        }
        // Called for each wheel on the ground, so with both down the clutch charge moves at twice
        // the rate it has with one.
        if (hub) ChargeClutch(*hub);
    } else {
        mesh.SetPosition(wheelCCenter - ct.up() * collider.suspensionDistance);
        if (front) isFrontWheelInAir = true;
    }
    Vector3 e = mesh.localEulerAngles();
    mesh.SetLocalEulerAngles({e.x, collider.steerAngle - e.z, e.z});
    // Turns rpm into degrees for this step: 60 rpm is 360 degrees a second, or 7.2 in a step of
    // 0.02 s.
    mesh.Rotate(Vector3{dt * (collider.rpm() / 60.0f * 360.0f), 0.0f, 0.0f});
}

// Stores the first foreign hit in the member hit, where the caller reads the contact point. A miss
// resets it, so no old contact is left behind.
bool BikeController::GroundRay(Vector3 origin, Vector3 direction, float length) {
    auto& physics = world().System<engine::PhysicsWorld>();
    // The motorcycle's own shapes are not ground.
    for (const engine::RaycastHit& h : physics.RaycastAll(origin, direction, length)) {
        if (h.rigidbody == m_body) continue;
        hit = h;
        return true;
    }
    hit = engine::RaycastHit{};
    return false;
}

void BikeController::ChargeClutch(ControlHub& hub) {
    const float dt = world().time.fixedDeltaTime();
    if (hub.embreagem) {
        // The charge can pass 1 by less than one step's addition. Releasing at 0.8 with the
        // throttle at 0.6 starts a wheelie; releasing at 0.6 just drains the charge.
        if (hub.valorEmbreagem < 1.0f) hub.valorEmbreagem += dt;
    } else if (hub.valorEmbreagem > 0.0f) {
        // Clutch pop: a charged clutch released with the throttle open lifts the front wheel.
        if (hub.Vertical > 0.5f && hub.valorEmbreagem > 0.7f) hub.grau = true;
        hub.valorEmbreagem -= dt;
    }
}

void BikeController::Fuel(ControlHub& hub) {
    if (gasolina > 0.0f) {
        hub.acabouGasolina = false;
        // Use per second is speed / 5000, which comes to 0.72 litres a kilometre at any speed.
        // Standing still burns nothing.
        gasolina -= world().time.fixedDeltaTime() * bikeSpeed / 5000.0f;
        ShowOutOfFuel(false);
    } else if (!hub.acabouGasolina) {
        hub.acabouGasolina = true;
        ShowOutOfFuel(true);
    }
}

void BikeController::SuspensionMeshes() {
    engine::Transform* rearMesh =
        coll_rearWheel->transform().childCount() ? coll_rearWheel->transform().GetChild(0) : nullptr;
    engine::Transform* frontMesh =
        coll_frontWheel->transform().childCount() ? coll_frontWheel->transform().GetChild(0) : nullptr;
    if (rearPendulumn && rearMesh) {
        Vector3 e = rearPendulumn->localEulerAngles();
        // A mesh height of -0.05 gives a swing-arm angle of -13 degrees.
        rearPendulumn->SetLocalEulerAngles({rearMesh->localPosition().y * 100.0f - 8.0f, e.y, e.z});
    }
    if (suspensionFront_down && frontMesh) {
        Vector3 p = suspensionFront_down->localPosition();
        // The fork tube follows the wheel mesh, so ApplyLocalPositionToVisuals has to place the
        // wheels first. The wheel is then nudged along the fork: a tube height of -0.2 moves it by
        // -0.04 in z.
        p.y = frontMesh->localPosition().y - 0.05f;
        suspensionFront_down->SetLocalPosition(p);
        Vector3 w = frontMesh->localPosition();
        w.y += (p.z - 0.3f) / -5.0f;
        w.z += (p.y + 0.4f) / -5.0f;
        frontMesh->SetLocalPosition(w);
    }
}

void BikeController::Drag() {
    // After a fall the low drag values set by FallDetection must stay, so that the machine can
    // slide and tumble.
    if (crashed) return;
    float v = m_body->velocity().magnitude();
    m_body->drag = v / 210.0f * airRes;
    m_body->angularDrag = v / 20.0f + 7.0f;
}

void BikeController::Speed() {
    float v = m_body->velocity().magnitude();
    speedRear = Mathf::Round(v * 3.6f);
    // 12.34 m/s gives 44.4 here and 44 in speedRear. Rounding also makes a near standstill, below
    // about 0.014 m/s, exactly zero, which ReverseEngage depends on.
    bikeSpeed = Mathf::Round(v * 3.6f * 10.0f) * 0.1f;
}

void BikeController::Drive(ControlHub& hub) {
    if (crashed) {
        RearSuspensionRestoration();
        return;
    }
    // The rear brake input doubles as the reverse control. Torque is -216 at rest and -16 at 4
    // km/h; at 5 it is +34 and pushes against the backward motion. Letting go brakes both wheels
    // and leaves reverse.
    if (isReverseOn) {
        if (hub.rearBrakeOn) {
            // Backwards, fading out towards 4.32 km/h.
            coll_rearWheel->motorTorque = speedRear * 50.0f - 216.0f;
        } else {
            coll_frontWheel->brakeTorque = frontBrakePower;
            coll_rearWheel->brakeTorque = frontBrakePower * 0.5f;
            coll_rearWheel->motorTorque = 0.0f;
            isReverseOn = false;
            reverseReleased_ = true;
        }
        SetMarker({Marker().x, normalCoM, tmpMassShift});
        SetCenterOfMass();
    }
    // An engine that can't drive (out of fuel, switched off, nobody riding) keeps no torque from the
    // last throttle: the motorcycle would otherwise ride on with an empty tank while it is held.
    if (!isReverseOn && !(naMoto && ligada && !hub.acabouGasolina)) coll_rearWheel->motorTorque = 0.0f;
    // Throttle also puts the marker back at its normal height, undoing what front braking or a
    // wheelie did to it.
    if (hub.Vertical > 0.0f && !isReverseOn && !hub.embreagem && naMoto && ligada && !hub.acabouGasolina) {
        coll_frontWheel->brakeTorque = 0.0f;
        coll_rearWheel->motorTorque = EngineTorque * hub.Vertical;
        SetMarker({Marker().x, normalCoM, tmpMassShift});
        SetCenterOfMass();
    }
    // Comes after the plain throttle so that the wheelie torque and marker replace those just set.
    // The rear brake cuts the wheelie drive even while grau is still set.
    if (!isReverseOn && !hub.rearBrakeOn && hub.grau && ligada && naMoto && !hub.acabouGasolina) {
        Wheelie(hub);
    } else {
        RearSuspensionRestoration();
    }
}

void BikeController::Wheelie(ControlHub& hub) {
    coll_frontWheel->brakeTorque = 0.0f;
    // Torque grows with engine speed, from 100 at zero rpm to EngineTorque at the maximum, scaled
    // by the throttle.
    coll_rearWheel->motorTorque = Mathf::Lerp(100.0f, EngineTorque, EngineRPM / MaxEngineRPM) * hub.Vertical;
    // Replaces the value Drag set earlier in this step, to slow the machine's rotation while the
    // wheel is up.
    m_body->angularDrag = 20.0f;
    if (!ESP) {
        Vector3 m = Marker();
        // Moves the centre of mass far back: a wheelbase of 1.4 gives one unit behind the lean
        // offset.
        m.z = tmpMassShift - (2.0f - baseDistance / 1.4f);
        const float roll = Roll();
        float lean = 0.0f;
        if (roll < 70.0f) lean = std::min(roll / 30.0f, 0.5f);
        else if (roll > 290.0f) lean = std::min((360.0f - roll) / 30.0f, 0.5f);
        const float s = bikeSpeed / 300.0f;
        // At 60 km/h s is 0.2. A roll of 3 degrees adds 0.1, so the drop stays 0.2; a roll of 15
        // adds 0.5, and the drop becomes 0.5. With a wheelbase of 1.4 that puts the marker at -0.7
        // or -1.0.
        const float drop = s + lean > 0.5f ? 0.5f : s;  // the lean only decides the cap
        m.y = -(1.0f - baseDistance / 2.8f) - drop;
        SetMarker(m);
    }
    SetCenterOfMass();
    const float pitch = Pitch();
    if (pitch > 200.0f) {
        // The rear spring stiffens by 500 for each degree below 360: a pitch of 350 adds 5000, and
        // the limit of 20000 is reached at 320.
        float spring = (360.0f - pitch) * 500.0f + static_cast<float>(normalRearSuspSpring);
        SetSpring(*coll_rearWheel, std::min(spring, static_cast<float>(normalRearSuspSpring) + 20000.0f));
    }
}

void BikeController::FrontBrake(ControlHub& hub) {
    // Negative Vertical is the front brake. With the wheel in the air it is not applied, and the
    // fork spring recovers instead.
    if (crashed || hub.Vertical >= 0.0f || isFrontWheelInAir) {
        FrontSuspensionRestoration(0);
        return;
    }
    coll_frontWheel->brakeTorque = frontBrakePower;
    coll_rearWheel->motorTorque = 0.0f;
    if (!ESP) {
        // The weight moves forward and down onto the fork.
        Vector3 m = Marker();
        if (bikeSpeed > 1.0f) {
            // The height builds up step by step, to at most -0.1. The forward shift does not:
            // RiderLean or LeanRelease resets z later in the same step.
            m.y += frontBrakePower / 200000.0f + tmpMassShift / 50.0f - (hub.rearBrakeOn ? 0.0025f : 0.0f);
            m.z += 0.05f;
        } else {
            const float roll = Roll(), pitch = Pitch();
            // At a standstill the height returns to normal only when the machine is close to
            // upright and level.
            if ((roll < 45.0f || roll > 315.0f) && (pitch < 5.0f || pitch > 355.0f)) m.y = normalCoM;
        }
        if (m.y >= -0.1f) m.y = -0.1f;
        const float zCap = m_body->mass() / 1100.0f + 0.2f;
        if (m.z >= zCap) m.z = zCap;
        SetMarker(m);
    }
    SetCenterOfMass();
    forgeBlocked = true;
}

void BikeController::RearBrakeAndGrip(ControlHub& hub) {
    if (!crashed && hub.rearBrakeOn && !isReverseOn) {
        coll_rearWheel->brakeTorque = frontBrakePower * 0.5f;
        const float pitch = Pitch();
        // Takes back a rearward wheelie offset once the pitch is more than 10 degrees below 360.
        // Only the marker moves here; the rigid body receives it at a later SetCenterOfMass.
        if (pitch > 180.0f && pitch < 350.0f) {
            Vector3 m = Marker();
            m.z = tmpMassShift;
            SetMarker(m);
        }
        coll_frontWheel->sidewaysFriction.stiffness = 1.0f + 3.0f * tmpMassShift - 0.5f * stiffPowerGain;
        // A locked rear wheel loses side grip gradually, faster at low speed.
        stiffPowerGain += 0.025f - bikeSpeed / 10000.0f;
        // At 50 km/h the slide grows by 0.02 a step up to about 0.73, leaving the rear wheel some
        // 0.27 of its side grip.
        stiffPowerGain = std::min(stiffPowerGain, 0.9f - bikeSpeed / 300.0f);
        coll_rearWheel->sidewaysFriction.stiffness = 1.0f - stiffPowerGain;
    } else {
        // When reverse has just been let go, the brake torque set by Drive has to survive this
        // step.
        if (!reverseReleased_) coll_rearWheel->brakeTorque = 0.0f;
        // Grip returns at 0.05 a step, so a slide of 0.73 is gone after 15 steps.
        stiffPowerGain = std::max(stiffPowerGain - 0.05f, 0.0f);
        coll_frontWheel->sidewaysFriction.stiffness = 1.0f - stiffPowerGain;
        coll_rearWheel->sidewaysFriction.stiffness = 1.0f - stiffPowerGain;
    }
}

void BikeController::ReverseEngage(ControlHub& hub) {
    // Holding the rear brake at a standstill selects reverse.
    if (!crashed && bikeSpeed <= 0.0f && naMoto) isReverseOn = hub.rearBrakeOn;
}

void BikeController::Steering(ControlHub& hub) {
    const float dt = world().time.fixedDeltaTime();
    tempMaxWheelAngle = wheelbarRestrictCurve.Evaluate(bikeSpeed);
    if (!crashed && naMoto) {
        coll_frontWheel->steerAngle =
            Mathf::Lerp(coll_frontWheel->steerAngle, tempMaxWheelAngle * hub.Horizontal, dt * 15.0f);
        SetHandlebar();
        // During a wheelie the rear wheel steers too, far more slowly than the front, and the
        // steering input becomes a sideways weight shift. RiderLean runs next and applies it. The
        // return keeps the rear angle from being zeroed below.
        if (hub.grau) {
            coll_rearWheel->steerAngle =
                Mathf::Lerp(coll_rearWheel->steerAngle, tempMaxWheelAngle * hub.Horizontal, dt);
            SetHandlebar();
            hub.HorizontalMassShift = hub.Horizontal;
            return;
        }
    }
    coll_rearWheel->steerAngle = 0.0f;
}

void BikeController::SetHandlebar() {
    if (!steeringWheel) return;
    Quaternion q = coll_frontWheel->transform().rotation();
    steeringWheel->SetRotation(q * Quaternion::Euler(0.0f, coll_frontWheel->steerAngle, q.z));
}

void BikeController::RiderLean(ControlHub& hub) {
    if (hub.VerticalMassShift != 0.0f) {
        // A shift of 1 moves the centre of mass 0.08 lengthwise, and a sideways shift of 1 moves
        // it 0.025. tmpMassShift keeps the lengthwise value for the drive and brake steps of the
        // next step.
        tmpMassShift = hub.VerticalMassShift / 12.5f;
        Vector3 m = Marker();
        m.z = tmpMassShift;
        SetMarker(m);
        SetCenterOfMass();
    }
    if (hub.HorizontalMassShift != 0.0f) {
        Vector3 m = Marker();
        m.x = hub.HorizontalMassShift / 40.0f;
        SetMarker(m);
        SetCenterOfMass();
    }
}

void BikeController::Coasting(ControlHub& hub) {
    // With neither throttle nor brakes, or with the front brake pulled while its wheel is up, both
    // wheels roll free. This runs after the brake steps and so overrides their torques.
    const bool idle = !crashed && hub.Vertical == 0.0f && !hub.rearBrakeOn;
    const bool brakingInAir = hub.Vertical < 0.0f && isFrontWheelInAir;
    if (!idle && !brakingInAir) return;
    SetMarker({Marker().x, normalCoM, tmpMassShift});
    coll_frontWheel->motorTorque = coll_rearWheel->motorTorque = 0.0f;
    // The brakes applied as reverse is released hold for this one step.
    if (!reverseReleased_) coll_frontWheel->brakeTorque = coll_rearWheel->brakeTorque = 0.0f;
    SetCenterOfMass();
}

void BikeController::LeanRelease(ControlHub& hub) {
    // The rigid body takes these the next time the centre of mass is set.
    Vector3 m = Marker();
    // Without rider input the offsets go back to zero, so that a past lean is not carried into the
    // next step.
    if (hub.VerticalMassShift == 0.0f) {
        m.z = 0.0f;
        tmpMassShift = 0.0f;
    }
    if (hub.HorizontalMassShift == 0.0f) m.x = 0.0f;
    SetMarker(m);
}

void BikeController::FallDetection() {
    const float roll = Roll(), pitch = Pitch();
    // The angles run from 0 to 360, so one window covers a fall to either side: 70 to 290 would
    // catch a lean of 70 degrees or more both ways.
    const bool rolled = crashAngle01 <= roll && roll <= crashAngle02;
    const bool pitched = crashAngle03 <= pitch && pitch <= crashAngle04;
    if (!rolled && !pitched) return;
    m_body->drag = 0.1f;
    m_body->angularDrag = 0.01f;
    // BikeComponents::Update reads this flag to throw the rider or to right the machine.
    crashed = true;
    SetMarker({0.0f, CoMWhenCrahsed, 0.0f});
    SetCenterOfMass();
}

void BikeController::RearSuspensionRestoration() {
    if (coll_rearWheel->suspensionSpring.spring > static_cast<float>(normalRearSuspSpring)) {
        // Sheds the wheelie's extra stiffness gradually; the full 20000 takes 40 steps.
        coll_rearWheel->suspensionSpring.spring -= 500.0f;
    }
    ControlHub* hub = ControlHub::Instance;
    if (hub && hub->grau && !ligada) coll_rearWheel->motorTorque = 0.0f;
}

void BikeController::FrontSuspensionRestoration(int sprWeakness) {
    // The first step after front braking drops the fork spring to the given rate, and from there
    // it climbs by 500 a step. Clearing the flag keeps the drop from repeating.
    if (forgeBlocked) {
        SetSpring(*coll_frontWheel, static_cast<float>(sprWeakness));
        forgeBlocked = false;
    }
    if (coll_frontWheel->suspensionSpring.spring < static_cast<float>(normalFrontSuspSpring)) {
        coll_frontWheel->suspensionSpring.spring += 500.0f;
    }
}

void BikeController::restart() {
    engine::Transform& t = transform();
    if (ControlHub::Instance && ControlHub::Instance->fullRestartBike) {
        // The restart point is a place of the city: it moves with the map when the origin shifts.
        const Interface* ui = Interface::Instance;
        const Vector3 map = ui && ui->componentes.Mapa ? ui->componentes.Mapa->position() : Vector3::zero();
        t.SetPositionAndRotation(Vector3{0.0f, 1.0f, -11.0f} + map, Quaternion::identity());
    }
    // Cleared together with the levelling below: a machine left at its fallen angle would be
    // marked as crashed again by the next FallDetection.
    crashed = false;
    t.SetPosition(t.position() + Vector3::up() * 0.1f);
    // Only the heading is kept. The small lift above leaves the wheels some room as the machine is
    // turned upright.
    t.SetRotation(Quaternion::Euler(0.0f, t.localEulerAngles().y, 0.0f));
    if (m_body) {
        m_body->SetVelocity(Vector3::zero());
        m_body->SetAngularVelocity(Vector3::zero());
    }
    SetMarker({0.0f, normalCoM, 0.0f});
    for (WheelCollider* w : {coll_frontWheel.get(), coll_rearWheel.get()}) {
        if (!w) continue;
        w->motorTorque = 0.0f;
        w->brakeTorque = 0.0f;
    }
    SetCenterOfMass();
}

// --- Helpers -------------------------------------------------------------------------------

Vector3 BikeController::Marker() const { return CoM ? CoM->localPosition() : Vector3::zero(); }

void BikeController::SetMarker(Vector3 p) {
    if (CoM) CoM->SetLocalPosition(p);
}

// Copies the marker into the rigid body. Marker changes have no effect on the physics until this
// is called, and without a CoM object the centre of mass is left alone.
void BikeController::SetCenterOfMass() {
    if (m_body && CoM) m_body->SetCenterOfMass(CoM->localPosition());
}

void BikeController::ShowOutOfFuel(bool show) {
    if (!Interface::Instance) return;
    auto& notice = Interface::Instance->postoDeGasolina.objetoAcabouGasolina;
    // Fuel calls this every step while there is fuel, so the object is touched only when its state
    // has to change.
    if (notice && notice->activeSelf() != show) notice->SetActive(show);
}

float BikeController::Roll() const { return transform().localEulerAngles().z; }

float BikeController::Pitch() const { return transform().localEulerAngles().x; }

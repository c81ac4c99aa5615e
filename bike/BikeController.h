#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/UpdateOrder.h"
#include "save/Motos.h"

namespace engine {
class Object;
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace engine

class ControlHub;

// Drives the motorcycle in play. Each physics step it turns the shared input into engine speed,
// gear, wheel torques, steering, drag, side grip and spring rates, and above all moves the centre
// of mass: leaning, braking and wheelies are made by moving the CoM marker. It also burns fuel,
// measures the speed, detects a fall and keeps the wheel, swing-arm and fork meshes in step.
class BikeController : public engine::SingleInstance<BikeController> {
public:
    BikeController();

    Save::Motos Moto = Save::Motos::Mobilete;  // which model this is
    bool Motard = false;                       // model family: gear table and the rider's idle pose
    bool Chop = false;
    bool Sport = false;
    bool naMoto = false;                                 // a rider sits on it
    bool ligada = false;                                 // engine running
    float gasolina = 0.0f;                               // fuel in the tank, litres
    engine::Ref<engine::WheelCollider> coll_frontWheel;  // its object is named "coll_front_wheel"
    engine::Ref<engine::WheelCollider> coll_rearWheel;
    engine::Ref<engine::Object> meshFrontWheel;  // the visible wheels
    engine::Ref<engine::Object> meshRearWheel;
    bool isFrontWheelInAir = true;
    float stiffPowerGain = 0.0f;  // rear-brake slide accumulator, 0..0.9
    float tmpMassShift = 0.0f;    // forward/back offset of the centre of mass
    bool crashed = false;
    float crashAngle01 = 0.0f, crashAngle02 = 0.0f;       // roll window of a fall, degrees
    float crashAngle03 = 0.0f, crashAngle04 = 0.0f;       // pitch window of a fall, degrees
    engine::Ref<engine::Transform> CoM;                   // centre-of-mass marker, a child of the motorcycle
    float normalCoM = 0.0f;                               // the marker's normal local height
    float CoMWhenCrahsed = 0.0f;                          // the marker's local height after a fall
    engine::Ref<engine::Transform> rearPendulumn;         // swing-arm mesh
    engine::Ref<engine::Transform> steeringWheel;         // handlebar and fork mesh
    engine::Ref<engine::Transform> suspensionFront_down;  // lower fork tube mesh
    int32_t normalFrontSuspSpring = 0;                    // spring rates found at start
    int32_t normalRearSuspSpring = 0;
    bool forgeBlocked = true;                      // the fork was loaded by front braking
    float baseDistance = 0.0f;                     // wheelbase
    engine::AnimationCurve wheelbarRestrictCurve;  // largest steering angle (deg) by speed (km/h)
    float tempMaxWheelAngle = 0.0f;
    engine::Vector3 wheelCCenter{};  // centre of the wheel processed last
    engine::RaycastHit hit{};        // ground hit of the wheel processed last
    float bikeSpeed = 0.0f;          // km/h, one decimal
    float speedRear = 0.0f;          // km/h, whole
    bool isReverseOn = false;
    float frontBrakePower = 0.0f;  // front brake torque
    float EngineTorque = 0.0f;     // full-throttle rear motor torque
    float airRes = 0.0f;           // air-drag factor
    float MaxEngineRPM = 0.0f, EngineRedline = 0.0f, MinEngineRPM = 0.0f;
    float EngineRPM = 0.0f;
    std::vector<float> GearRatio;  // first gear first
    int32_t CurrentGear = 0;
    engine::Rigidbody* m_body = nullptr;
    bool ESP = false;  // braking and wheelies leave the centre of mass alone

    void Start() override;
    void FixedUpdate() override;
    int UpdateOrder() const override { return UpdateOrder::kRidingDynamics; }

    void ShiftGears();
    void ApplyLocalPositionToVisuals(engine::WheelCollider& collider);
    void RearSuspensionRestoration();
    void FrontSuspensionRestoration(int sprWeakness);

    // Puts a fallen motorcycle back on its wheels. The crash and restart logic is built separately;
    // it plugs in here.
    void restart();

private:
    void EngineSpeed(ControlHub& hub);
    void Fuel(ControlHub& hub);
    void SuspensionMeshes();
    void Drag();
    void Speed();
    void Drive(ControlHub& hub);
    void Wheelie(ControlHub& hub);
    void FrontBrake(ControlHub& hub);
    void RearBrakeAndGrip(ControlHub& hub);
    void ReverseEngage(ControlHub& hub);
    void Steering(ControlHub& hub);
    void RiderLean(ControlHub& hub);
    void Coasting(ControlHub& hub);
    void LeanRelease(ControlHub& hub);
    void FallDetection();

    // The CoM marker's local position, and copying it into the rigid body.
    engine::Vector3 Marker() const;
    void SetMarker(engine::Vector3 p);
    void SetCenterOfMass();
    void ShowOutOfFuel(bool show);
    bool GroundRay(engine::Vector3 origin, engine::Vector3 direction, float length);
    void ChargeClutch(ControlHub& hub);
    float Roll() const;
    float Pitch() const;
    void SetHandlebar();

    bool reverseReleased_ = false;  // reverse was let go in this step
};

#pragma once
#include <functional>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rider/CameraMode.h"
#include "rider/PlayerBikeStatus.h"

namespace engine {
class Animator;
class Collider;
class Object;
class Transform;
}  // namespace engine

class BikeComponents;

// On the rider: moves him between walking and riding (the handle check, the mounting state machine
// and the seated pose drawn by inverse kinematics), switches the three camera views and the selfie,
// and takes him off the motorcycle in a fall.
class DriveVehicle : public engine::SingleInstance<DriveVehicle> {
public:
    // Hand and foot goals on the motorcycle and the weights of the head-look pose.
    struct IKPointsClass {
        engine::Ref<engine::Transform> rightHand, leftHand, rightFoot, leftFoot;
        engine::Ref<engine::Transform> leftParada;  // the left foot's place on the ground when stopped
        engine::Ref<engine::Transform> rightHandSelfie;
        float lookIKweight = 1.0f, bodyWeight = 0.2f, headWight = 0.8f, eyesWeight = 1.0f, clampWeight = 0.5f;
        int32_t IK_rightWeight = 1, IK_leftWeight = 1;     // not read
        float bikerLeanAngle = 0.0f;                       // -1..1, sideways lean of the body
        float bikerMoveAlong = 0.0f;                       // -1..1, forward/back lean of the body
        float reverseSpeed = 0.0f;                         // reverse walking pose
        engine::Ref<engine::Transform> fakeCharPhysJoint;  // the seated rider copies its local rotation
        engine::Ref<engine::Transform> lookPoint;          // head target in the look view
        engine::Ref<engine::Transform> poi01;              // head target while riding
        bool animationGrau = false;                        // the feet get no goals
    };
    struct CameraSettings {
        engine::Ref<engine::Transform> m_objCamera;  // the rig with the orbit, follow and head-look parts
        engine::Ref<engine::Transform> m_pivot;
        engine::Ref<engine::Object> m_camera;        // third person
        engine::Ref<engine::Object> m_camera_First;  // in the worn body's head
        bool mecherCabeca = false;                   // the head follows IKPoints.lookPoint
        int32_t int_CameraAtual = 0;                 // not used
    };

    // The rider's seated body turns this far at full lean, and tips forward this far at full move-along.
    static constexpr float kLeanDegrees = 22.0f;
    static constexpr float kMoveAlongDegrees = 14.0f;
    // Seated, the upper body bends this much further over the tank, so the hands reach the grips.
    static constexpr float kReachDegrees = 30.0f;
    // How close the slide onto a handle or the seat must come before the rider is put there exactly.
    static constexpr float kArriveMetres = 0.002f;
    static constexpr float kArriveDegrees = 0.5f;

    PlayerBikeStatus playerBikeStatus = PlayerBikeStatus::Idle;
    CameraMode cameraMode = CameraMode::Free_Look;
    int32_t cameraAtual = 0;
    bool ikActive = false;
    IKPointsClass IKPoints;
    CameraSettings cameraSettings;
    bool gettingOnBike = false;
    engine::Ref<engine::Transform> handleTrigger;
    std::string stringHandle;
    engine::Ref<engine::Transform> sitPoint;
    bool selfie = false;
    std::string strIdleTipoMoto = "idleBikeMotard";
    float legOffValue = 0.0f;
    engine::Ref<engine::Transform> capacetes;

    // Life lost in a fall goes here (the vitals take it); the last loss is kept for the HUD and tests.
    std::function<void(float)> perderVida;
    float ultimoDanoQueda = 0.0f;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnAnimatorIK(int layer) override;

    void inDriveVehicle();
    void GetinBike();
    void ComponentsStatus(bool active);
    void MorteInVehicle();
    void Crash(float danoQueda);
    void TrocarCamera();
    void Selfie(bool boolselfie);

    // Shows the current view again (a new body brought a new first-person camera).
    void ReapplyView();
    // Seats the rider on the motorcycle at once, as if he had got on from the right: for the
    // demo ride and tools that start riding.
    void MountImmediately(BikeComponents& bike);
    // The same on the motorcycle in play; nothing happens without one or while he is not on foot.
    void MountImmediately();
    // Throws the rider as a ragdoll where he is (off the motorcycle first when on it), with no
    // life lost here; the body keeps the motorcycle's speed when he was riding.
    void ThrowAsRagdoll();
    // Ends a ragdoll and stands the rider on foot at `point` facing `yawDegrees`, walking controls on.
    void RestoreOnFootAt(engine::Vector3 point, float yawDegrees);
    // The same at a point given in the map's frame (the world less where the map's root stands now).
    void RestoreOnFootAt(float x, float y, float z, float yawDegrees);
    // The ground under where the body lies (the hips), or the rider's own place.
    engine::Vector3 BodyRestingPoint() const;
    engine::Animator* RiderAnimator() const;
    // Points the orbit and follow views at the body lying as a ragdoll (true) or back at the rider.
    void WatchBody(bool lying);

private:
    void HandleCheck(engine::Collider& volume);
    bool MoveTowards(const engine::Transform& target);
    void RestartAnimation();
    float AnimationTime() const;
    void SetAnimBool(const std::string& name, bool on);
    void SetAnimFloat(const std::string& name, float value);
    void StandUp();
    void SeatedLean(float dt);
    void SpeedPose();
    void ShowView();
    void PoseSeatedBody(engine::Animator& a);
    void SetHeadLook(bool on);

    bool atHandle_ = false;  // a handle volume held the rider in the last physics step
};

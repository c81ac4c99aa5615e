/*
 * Turns the player object into a walking rider by adding body, animation, movement and mounting
 * components and linking them to each other, then builds the on-screen controls that drive them.
 * Installation goes from the motorcycle's mount points to the rider to the controls, and ends by
 * choosing which control set shows. The camera rig is wired into the mounting component first,
 * because the input takes its camera from there. The camera and selfie controls look up the
 * DriveVehicle instance at each use and do nothing without one.
 */
#include "content/rider/InstallRider.h"

#include "bike/BikeComponents.h"
#include "bike/keyboardControls.h"
#include "content/GameSceneSetup.h"
#include "content/rider/MountPoints.h"
#include "content/rider/RiderAnimation.h"
#include "content/rider/RiderSounds.h"
#include "content/ui/ScreenWidgets.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/AxisControl.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/InteracoesPerson.h"
#include "game/Interface.h"
#include "rider/DriveVehicle.h"
#include "rider/FollowCamera.h"
#include "rider/FreeLookCamera.h"
#include "rider/PersonVitalidade.h"
#include "rider/ThirdPersonCharacter.h"
#include "rider/ThirdPersonUserControl.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Ref;
using engine::Transform;
namespace W = ScreenWidgets;

constexpr float kRiderMass = 70.0f;
constexpr float kCapsuleRadius = 0.28f;
constexpr float kCapsuleHeight = 1.75f;

// Null passes through, so a chain such as rig, Pivot, CameraTerceiraPessoa needs no test at each
// step.
Transform* Child(Transform* t, const char* name) { return t ? t->Find(name) : nullptr; }

// Without a rig the camera settings, the look point and the input's target all stay unset. Parts
// missing from a rig leave only their own reference empty.
void WireCameras(DriveVehicle& dv, ThirdPersonUserControl& input, Transform& player, Transform* rig) {
    if (!rig) return;
    DriveVehicle::CameraSettings& c = dv.cameraSettings;
    c.m_objCamera = Ref<Transform>(rig);
    Transform* pivot = Child(rig, "Pivot");
    c.m_pivot = Ref<Transform>(pivot);
    if (Transform* view = Child(pivot, "CameraTerceiraPessoa")) c.m_camera = Ref<Object>(&view->gameObject());
    Transform* look = Child(rig, "lookPoint");
    dv.IKPoints.lookPoint = Ref<Transform>(look);
    // The mounting component's look point and the walking input's target are the same transform,
    // so moving it affects both.
    input.m_target = Ref<Transform>(look);
    // The rig may carry either camera behaviour, both or neither; those present get the player as
    // their target.
    if (auto* orbit = rig->gameObject().GetComponent<FreeLookCamera>())
        orbit->target = Ref<Transform>(&player);
    if (auto* follow = rig->gameObject().GetComponent<FollowCamera>())
        follow->target = Ref<Transform>(&player);
}

}  // namespace

void BuildWalkingRider(engine::Scene& s, Object& player, Transform* cameraRig) {
    player.tag = "Player";
    auto* body = player.AddComponent<engine::Rigidbody>();
    body->SetMass(kRiderMass);
    // With rotation frozen, contacts can't tip the capsule over; turning the rider is left to
    // code.
    body->SetConstraints(engine::kFreezeRotation);
    body->interpolation = engine::RigidbodyInterpolation::Interpolate;
    body->angularDrag = 0.0f;
    // The centre is raised by half the height, 0.875, so the capsule's lower end lies at the
    // player's origin.
    auto* capsule = player.AddComponent<engine::CapsuleCollider>(
        kCapsuleRadius, kCapsuleHeight, engine::Vector3{0.0f, kCapsuleHeight * 0.5f, 0.0f});
    // The walk sets the body's speed itself: friction would only make him stick to walls.
    capsule->friction = 0.0f;
    auto* audio = player.AddComponent<engine::AudioSource>();
    audio->spatialBlend = 1.0f;
    // An animator already on the player is reused, since a second one would be a rival on the same
    // object. Either way it gets the rider's controller.
    auto* animator = player.GetComponent<engine::Animator>();
    if (!animator) animator = player.AddComponent<engine::Animator>();
    animator->SetController(RiderAnimatorController());

    auto* walker = player.AddComponent<ThirdPersonCharacter>();
    walker->m_Body = Ref<engine::Rigidbody>(body);
    walker->m_Capsule = Ref<engine::CapsuleCollider>(capsule);
    walker->m_Animator = Ref<engine::Animator>(animator);
    walker->m_AudioSource = Ref<engine::AudioSource>(audio);
    // The rider's own settings: a jump of about half a metre, a ray that still finds the street
    // through the body's contact margin, a footstep about every stride.
    walker->m_JumpPower = 4.5f;
    walker->m_GroundCheckDistance = 0.3f;
    walker->m_OrigGroundCheckDistance = 0.3f;
    walker->m_StepInterval = 0.3f;
    walker->m_FootstepSounds = FootstepClips();
    auto* input = player.AddComponent<ThirdPersonUserControl>();
    input->m_Character = Ref<ThirdPersonCharacter>(walker);
    // The first-person look starts level with the eyes of a standing rider.
    input->m_LookY = 1.6f;
    // Character and input refer to each other, so this link has to wait until both exist.
    walker->myThirdPersonUserControl = Ref<ThirdPersonUserControl>(input);
    player.AddComponent<InteracoesPerson>();

    auto* dv = player.AddComponent<DriveVehicle>();
    // A fall's loss comes off the vitals' life, found when it happens (the vitals may come later).
    dv->perderVida = [](float dano) {
        // The loss is dropped when there are no vitals or they are already destroyed. Otherwise a
        // life of 80 and a loss of 30 set it to 50.
        if (PersonVitalidade* v = PersonVitalidade::Instance; v && !v->destroyed())
            v->SetVidaAtual(v->VidaAtual - dano);
    };
    if (Transform* helmets = player.transform().Find("capacetes")) dv->capacetes = Ref<Transform>(helmets);
    // As a child of the player the selfie hand point moves and turns with him: to his right, at
    // 1.45 high and half a metre ahead.
    Object* selfieHand = s.CreateObject("rightHandSelfie", &player.transform());
    selfieHand->transform().SetLocalPosition({0.28f, 1.45f, 0.5f});
    dv->IKPoints.rightHandSelfie = Ref<Transform>(&selfieHand->transform());
    WireCameras(*dv, *input, player.transform(), cameraRig);
    // Must follow WireCameras, which fills in m_camera. Without a rig, or without that view in it,
    // the input's camera stays unset.
    if (dv->cameraSettings.m_camera) input->m_Cam = Ref<Transform>(&dv->cameraSettings.m_camera->transform());
}

void BuildWalkingHud(engine::Scene& s, Interface& ui, keyboardControls& buttons, Object& player) {
    Transform* walking = ui.controles.controlePlayer ? &ui.controles.controlePlayer->transform() : nullptr;
    // No walking controls means nothing below is built either, including the camera button and
    // selfie parts that hang from a canvas of their own.
    if (!walking) return;
    // The listener keeps this plain pointer, so the controls object must live as long as the
    // button.
    keyboardControls* kc = &buttons;
    engine::Button* getOn = W::ButtonWidget(s, "btnSubir", walking, {1.0f, 0.0f}, {-130.0f, 200.0f},
                                            {200.0f, 64.0f}, "Subir na moto");
    getOn->onClick.AddListener([kc] { kc->subirEdescer(); });
    // Starts hidden; the reference stored in the interface lets other code show it.
    getOn->gameObject().SetActive(false);
    ui.componentes._btnSubir = Ref<Object>(&getOn->gameObject());

    // The walking pad: forward, back and the two sides.
    struct Pad {
        const char* name;
        const char* label;
        const char* axis;
        float value;
        engine::Vector2 at;
    } pads[] = {{"AndarFrente", "^", "Vertical", 1.0f, {170.0f, 230.0f}},
                {"AndarTras", "v", "Vertical", -1.0f, {170.0f, 90.0f}},
                {"AndarEsquerda", "<", "Horizontal", -1.0f, {90.0f, 160.0f}},
                {"AndarDireita", ">", "Horizontal", 1.0f, {250.0f, 160.0f}}};
    // The keys lie around (170, 160), 80 to each side and 70 up and down, measured from the lower
    // left corner. At 76 by 66 each, that leaves 4 between neighbours both ways, so they never
    // overlap.
    for (const Pad& p : pads) {
        Object* o = W::Widget(s, p.name, walking, {0.0f, 0.0f}, p.at, {76.0f, 66.0f});
        W::Panel(o, W::kKey);
        // The button gets no click listener: the axis control beside it carries the input, as with
        // AndarTras, which stands for -1 on "Vertical".
        o->AddComponent<engine::Button>();
        auto* axis = o->AddComponent<engine::AxisControl>();
        axis->axis = p.axis;
        axis->pressedValue = p.value;
        W::Label(s, o, p.label, 26);
    }
    Object* info = W::Widget(s, "panelIformacoes", walking, {0.5f, 1.0f}, {0.0f, -36.0f}, {490.0f, 40.0f});
    W::Panel(info, W::kPanel);
    W::Label(s, info, "A pé: vá até o guidão da moto para subir", 18);
    ui.controles.panelIformacoes = Ref<Object>(info);

    // The views and the selfie, over both control sets.
    Object* canvas = W::Canvas(s, "HUD_Camera", 1);
    engine::Button* camera = W::ButtonWidget(s, "btnCamera", &canvas->transform(), {1.0f, 1.0f},
                                             {-80.0f, -240.0f}, {120.0f, 50.0f}, "Câmera");
    camera->onClick.AddListener([] {
        if (DriveVehicle::Instance) DriveVehicle::Instance->TrocarCamera();
    });
    ui.controles.btnCamera = Ref<Object>(&camera->gameObject());
    engine::Toggle* selfie = W::ToggleWidget(s, "toggleSelfie", &canvas->transform(), {1.0f, 1.0f},
                                             {-80.0f, -300.0f}, {120.0f, 50.0f}, "Selfie");
    // Set before the listener is added and without notifying, so building the switch doesn't
    // itself call Selfie.
    selfie->SetIsOnWithoutNotify(false);
    selfie->onValueChanged.AddListener([](bool on) {
        if (DriveVehicle::Instance) DriveVehicle::Instance->Selfie(on);
    });
    Object* panel =
        W::Widget(s, "panelSelfie", &canvas->transform(), {0.5f, 0.0f}, {0.0f, 90.0f}, {420.0f, 44.0f});
    W::Panel(panel, W::kPanel);
    W::Label(s, panel, "Selfie: aperte Selfie de novo para sair", 18);
    panel->SetActive(false);
    ui.controles.panelSelfie = Ref<Object>(panel);

    // The front camera, at arm's length before the rider's face, looking back at him.
    Object* cam = s.CreateObject("cameraSelfie", &player.transform());
    cam->transform().SetLocalPosition({0.3f, 1.62f, 0.95f});
    // A yaw of 180 would look straight back; the extra 15 degrees turn the view inwards, because
    // the camera stands 0.3 to the side. Over the 0.95 back to the rider that makes up about 0.25.
    cam->transform().SetLocalRotation(engine::Quaternion::Euler(8.0f, 195.0f, 0.0f));
    auto* c = cam->AddComponent<engine::Camera>();
    // The rider is less than a metre away, so a short near distance keeps close parts such as an
    // arm from being cut off.
    c->nearClipPlane = 0.05f;
    c->depth = 1.0f;
    // Switched off so that it doesn't draw over the normal view before a selfie starts.
    cam->SetActive(false);
    ui.controles.cameraSelfie = Ref<Object>(cam);
}

void InstallRider(GameSceneSetup& setup) {
    RidingRig& rig = setup.bike;
    // The interface, the motorcycle's root and the player object are all needed; if one is
    // missing, nothing is installed.
    if (!rig.ui || !rig.moto.root || !rig.ui->componentes.player) return;
    BuildMountPoints(setup.scene, rig.moto, setup.model);
    Object& player = rig.ui->componentes.player->gameObject();
    BuildWalkingRider(setup.scene, player, setup.cameraRig);
    // Without a reader the rider is still built, but he gets no on-screen walking controls.
    if (rig.reader) BuildWalkingHud(setup.scene, *rig.ui, *rig.reader, player);
    // On foot at the start: the walking controls show, the riding ones wait for the motorcycle.
    if (rig.ui->controles.controlePlayer) rig.ui->controles.controlePlayer->SetActive(true);
    if (rig.ui->controles.controlesMoto) rig.ui->controles.controlesMoto->SetActive(false);
}

}  // namespace quirandel::content

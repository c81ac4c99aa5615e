#include "content/rider/InstallRiderCamera.h"

#include "content/GameSceneSetup.h"
#include "engine/render/Camera.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "rider/FollowCamera.h"
#include "rider/FreeLookCamera.h"
#include "rider/HeadLook.h"

namespace quirandel::content {

namespace {
// Height of a seated rider's eyes above his body's origin, on the rig that rides on him.
constexpr float kSeatedEyeHeight = 1.3f;
}  // namespace

FollowCamera* BuildRiderCamera(engine::Scene& scene, engine::Transform* target) {
    engine::Object* rig = scene.CreateObject("CameraRig");
    engine::Object* pivot = scene.CreateObject("Pivot", &rig->transform());
    engine::Object* view = scene.CreateObject("CameraTerceiraPessoa", &pivot->transform());
    view->tag = "MainCamera";
    auto* camera = view->AddComponent<engine::Camera>();
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 1500.0f;
    engine::Object* look = scene.CreateObject("lookPoint", &rig->transform());
    look->transform().SetLocalPosition({0.0f, 1.7f, 1.0f});

    auto* follow = rig->AddComponent<FollowCamera>();
    follow->view = engine::Ref<engine::Transform>(&view->transform());
    if (target) follow->target = engine::Ref<engine::Transform>(target);
    auto* orbit = rig->AddComponent<FreeLookCamera>();
    orbit->view = follow->view;
    orbit->SetEnabled(false);
    auto* head = rig->AddComponent<HeadLook>();
    head->m_target = engine::Ref<engine::Transform>(&look->transform());
    // The seated look starts level with the rider's eyes: from the rest offset (3 m up, a metre
    // ahead) the first-person view would open on the sky.
    head->m_LookY = kSeatedEyeHeight;
    head->SetEnabled(false);
    return follow;
}

void InstallRiderCamera(GameSceneSetup& setup) {
    // With no motorcycle built, null is passed and the follow target stays unset.
    engine::Object* moto = setup.bike.moto.root;
    setup.cameraRig = &BuildRiderCamera(setup.scene, moto ? &moto->transform() : nullptr)->transform();
}

}  // namespace quirandel::content

#include "content/rider/InstallRiderCamera.h"

#include "content/GameSceneSetup.h"
#include "engine/render/Camera.h"
#include "engine/scene/RefImpl.h"
#include "engine/scene/Scene.h"
#include "rider/FollowCamera.h"

namespace quirandel::content {

FollowCamera* BuildRiderCamera(engine::Scene& scene, engine::Transform* target) {
    engine::Object* rig = scene.CreateObject("CameraRig");
    rig->tag = "MainCamera";
    auto* camera = rig->AddComponent<engine::Camera>();
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 1500.0f;
    auto* follow = rig->AddComponent<FollowCamera>();
    if (target) follow->target = engine::Ref<engine::Transform>(target);
    return follow;
}

void InstallRiderCamera(GameSceneSetup& setup) {
    engine::Object* moto = setup.bike.moto.root;
    BuildRiderCamera(setup.scene, moto ? &moto->transform() : nullptr);
}

}  // namespace quirandel::content

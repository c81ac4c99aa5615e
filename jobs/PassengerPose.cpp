/*
 * Polls the animator's flag each frame and moves the figure between the seated placement and the
 * one it had at Start. The transform is written only when the flag changes, so other adjustments
 * survive in between.
 */
#include "jobs/PassengerPose.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

void PassengerPose::Start() {
    animator_ = engine::Ref<engine::Animator>(gameObject().GetComponent<engine::Animator>());
    if (!figure) return;
    standingPosition_ = figure->localPosition();
    standingScale_ = figure->localScale();
}

void PassengerPose::Update() {
    if (!figure || !animator_) return;
    const bool seated = animator_->GetBool("subir");
    if (seated == seated_) return;
    seated_ = seated;
    figure->SetLocalPosition(seated ? seatedPosition : standingPosition_);
    figure->SetLocalScale(seated ? seatedScale : standingScale_);
}

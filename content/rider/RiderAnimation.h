#pragma once
#include <memory>

namespace engine {
struct AnimatorController;
}  // namespace engine

namespace quirandel::content {

// How fast the walking animation carries the rider at a forward amount of 0..1: a walk of
// 1.4 m/s at half, a run of 5 m/s at full.
float RiderWalkSpeed(float forward);

// The rider's animation controller: the walking states "Grounded" (blended by "Forward", moving
// the rider by root motion) and "Airborne", and "Drive Bike" with its mount (BikeStatus 1 and 2),
// seated (3) and dismount (4 and 5) clips.
std::shared_ptr<const engine::AnimatorController> RiderAnimatorController();

}  // namespace quirandel::content

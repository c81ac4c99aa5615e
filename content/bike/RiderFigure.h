#pragma once
#include "content/bike/MotoModel.h"
#include "engine/math/Vector3.h"

namespace engine {
class Object;
class Scene;
class Transform;
}  // namespace engine

namespace quirandel::content {

// The rider drawn on a motorcycle until the walking character and its seated pose exist: a figure
// of render primitives (helmet, torso, arms to the handlebar grips, legs to the footpegs) sitting
// on the seat. It is a child of the motorcycle, so it leans and pitches with it, and has no
// colliders, so it never touches the riding physics.
class RiderFigure {
public:
    // Where the figure meets the motorcycle, in the motorcycle's local space, from the same
    // model figures the motorcycle's parts are built from. Left is -x.
    struct Anchors {
        engine::Vector3 seat;  // top of the seat, where the hips rest
        engine::Vector3 leftGrip, rightGrip;
        engine::Vector3 leftPeg, rightPeg;
    };
    static Anchors AnchorsOf(const MotoModel& model);

    // Builds the figure as a child object "RiderFigure" of `moto` and returns it.
    static engine::Object* Build(engine::Scene& scene, engine::Transform& moto, const MotoModel& model);
};

}  // namespace quirandel::content

#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
}

// What the vitals need of the rider's body and motorcycle when he dies and comes back. The walking
// character, mounting and the crash own how each is done; SceneRiderBody is the plain form that
// only moves and switches the scene objects.
class RiderBody {
public:
    virtual ~RiderBody() = default;

    // Takes the rider off the motorcycle, on foot beside it, the motorcycle riderless.
    virtual void TakeOffMotorcycle() = 0;
    // On: the skeleton's bones fall under physics and the animator stops; off: the animated body.
    virtual void SetRagdoll(bool on) = 0;
    // Puts a fallen motorcycle back on its wheels and the rider's riding parts back.
    virtual void RestoreMotorcycle() = 0;
    // The rider on foot, at rest, standing at the point.
    virtual void StandAt(engine::Vector3 position, engine::Quaternion rotation) = 0;
    // Where the rider is now.
    virtual engine::Vector3 Position() const = 0;
};

// The plain body: the rider is the registry's `componentes.player`, his skeleton the game
// manager's `esqueleto` (or the one given), the motorcycle the one in play.
class SceneRiderBody : public RiderBody {
public:
    engine::Ref<engine::Transform> esqueleto;  // none: the game manager's

    void TakeOffMotorcycle() override;
    void SetRagdoll(bool on) override;
    void RestoreMotorcycle() override;
    void StandAt(engine::Vector3 position, engine::Quaternion rotation) override;
    engine::Vector3 Position() const override;

    static SceneRiderBody& Shared();
};

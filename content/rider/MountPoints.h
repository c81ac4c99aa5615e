#pragma once
#include "content/bike/MotoModel.h"

class BikeComponents;

namespace engine {
class Scene;
}  // namespace engine

namespace quirandel::content {

struct MotoObjects;

// Distance of the handle points from the motorcycle's middle, sideways.
inline constexpr float kHandleSideMetres = 0.75f;

// Puts on `moto` its fall watch and mounting points: the two handle volumes (tagged
// "HandleTriggerEsquerdo" and "HandleTriggerDireito") with their handle points, the seat and its
// joint, where the head looks, the hand and foot goals on the grips and pegs, the left foot's place
// on the ground, the impact ray origins and the crash sound. Placed from the same model figures
// the motorcycle's seat, handlebar and pegs are built from.
BikeComponents* BuildMountPoints(engine::Scene& s, const MotoObjects& moto, const MotoModel& model);

}  // namespace quirandel::content

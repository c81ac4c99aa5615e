#pragma once
#include "content/bike/MotoBuilder.h"

class Modificacoes_Bike;

namespace quirandel::content {

// Gives a built motorcycle its voice: the four sound sources (the three looping engine voices and
// the skid), its exhaust (the "exhaust" part under "Visuals") with the synthesized engine loops,
// the start and gear clips, and the Modificacoes_Bike component that plays them. The ignition key
// of the HUD starts the sound of the motorcycle built last.
Modificacoes_Bike* BuildMotoSound(engine::Scene& scene, const MotoObjects& moto);
// Starts synthesizing the engine sounds beside the caller, so a scene that builds a motorcycle
// later finds them made (or waits for the rest).
void PrepareMotoSounds();

}  // namespace quirandel::content

#pragma once
#include <vector>

#include "content/audio/ExhaustVoice.h"
#include "content/bike/MotoBuilder.h"

class Modificacoes_Bike;

namespace quirandel::content {

struct PartCatalogue;

// Gives a built motorcycle its voice: the four sound sources (the three looping engine voices and
// the skid), its exhaust (the "exhaust" part under "Visuals") with the default voice's engine loops,
// the start and gear clips, and the Modificacoes_Bike component that plays them. The ignition key
// of the HUD starts the sound of the motorcycle built last.
Modificacoes_Bike* BuildMotoSound(engine::Scene& scene, const MotoObjects& moto);
// Starts synthesizing the engine sounds beside the caller, so a scene that builds a motorcycle
// later finds them made (or waits for the rest).
void PrepareMotoSounds();

// Gives each exhaust of `parts` (built from `catalogue`, in its order) the loops of its voice: the
// one its catalogue item names, or the voice of its own name. An exhaust without a voice keeps the
// loops it has (the content check reports it).
void GiveExhaustVoices(Modificacoes_Bike& parts, const PartCatalogue& catalogue,
                       const std::vector<ExhaustVoice>& voices);

}  // namespace quirandel::content

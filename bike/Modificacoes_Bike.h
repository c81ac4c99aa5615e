#pragma once
#include <cstdint>
#include <vector>

#include "bike/AudiosSources.h"
#include "bike/Canos.h"
#include "bike/Troca.h"
#include "engine/scene/Component.h"

class BikeController;

// The parts component of a motorcycle model. So far it carries the engine sound: three looping
// engine voices taken from the worn exhaust and mixed every frame from the engine speed, the start
// sound, the gear click and the tyre skid.
class Modificacoes_Bike : public engine::SingleInstance<Modificacoes_Bike> {
public:
    int32_t lastGear = 0;  // the gear heard last
    // The tail's life goes here, between lastGear and the skid flags, with the parts state.
    bool isSkidingFront = false;  // the skid sound is playing for the front wheel
    bool isSkidingRear = false;   // ... for the rear wheel
    AudiosSources audiosSources;
    // The parts state (the current part names, the other catalogues, paint, mirror pivots and
    // angles, loading and saving) is built around `canos` here, in the same field order.
    std::vector<Canos> canos;  // exhaust catalogue
    // Front catalogue; the last front has no working headlight.
    std::vector<Troca> frentes;

    // Engine start sound, then the running loops.
    void LigarMoto();
    // Loads and starts the three loops of the exhaust that is shown.
    void playEngineWorkSound();
    // Per-frame mix of the three loops from the engine speed.
    void MotorSound();
    // Per-frame gear click and skid sound.
    void Skid_Gear();

    void Start() override;
    void Update() override;

private:
    void RearSkid(const BikeController& bike);
    void FrontSkid(const BikeController& bike);
    void StartSkid(bool& flag);
    void StopSkid(bool& flag);
};

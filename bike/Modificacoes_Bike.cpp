#include "bike/Modificacoes_Bike.h"

#include <cmath>

#include "bike/BikeController.h"
#include "bike/ControlHub.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/Object.h"

using engine::AudioSource;
using engine::Mathf;

namespace {

// Below this rear side grip the rear wheel is sliding.
constexpr float kRearSkidStiffness = 0.5f;
// A front brake within this much of full power locks the wheel.
constexpr float kFrontSkidMargin = 10.0f;
// Skids are heard only above this speed (km/h).
constexpr float kSkidMinSpeed = 1.0f;
// How fast the limiter loop swells in on the limiter and fades out below it (per second).
constexpr float kLimiterRise = 8.0f;
constexpr float kLimiterFall = 10.0f;

void Loop(const engine::Ref<AudioSource>& source, const std::shared_ptr<engine::AudioClip>& clip) {
    if (!source) return;
    source->clip = clip;
    source->Play();
}

void Mute(const engine::Ref<AudioSource>& source) {
    if (source) source->SetVolume(0.0f);
}

}  // namespace

void Modificacoes_Bike::Start() {
    // Loading the saved parts state comes first here once the parts state exists.
    LigarMoto();
    if (BikeController* bike = BikeController::Instance) lastGear = bike->CurrentGear;
}

void Modificacoes_Bike::Update() {
    // The mirror pivots are set before the sound once the parts state exists.
    if (ControlHub* hub = ControlHub::Instance; hub && hub->restartBike) LigarMoto();
    MotorSound();
    Skid_Gear();
}

void Modificacoes_Bike::LigarMoto() {
    if (AudioSource* u = audiosSources.UniversalSound.get()) {
        u->Stop();
        u->pitch = 1.0f;
        u->PlayOneShot(audiosSources.engineStartSound);
    }
    playEngineWorkSound();
}

void Modificacoes_Bike::playEngineWorkSound() {
    for (const Canos& cano : canos) {
        if (!cano.canoObject || !cano.canoObject->activeInHierarchy()) continue;
        Loop(audiosSources.UniversalSound, cano.IdleRPM);
        Loop(audiosSources.highRPMAudio, cano.highRPM);
        Loop(audiosSources.corteRPMAudio, cano.corteGiro);
    }
}

void Modificacoes_Bike::MotorSound() {
    const BikeController* bike = BikeController::Instance;
    if (!bike || !bike->ligada) {
        // The loops run on silently, so switching on needs no restart to be heard.
        Mute(audiosSources.UniversalSound);
        Mute(audiosSources.highRPMAudio);
        Mute(audiosSources.corteRPMAudio);
        return;
    }
    // A model without a maximum would give a ratio of infinity or not-a-number; it sounds at idle.
    const float r = bike->MaxEngineRPM > 0.0f ? std::fabs(bike->EngineRPM / bike->MaxEngineRPM) : 0.0f;
    const float dt = world().time.deltaTime();
    if (AudioSource* idle = audiosSources.UniversalSound.get()) {
        idle->pitch = r + 1.0f;
        idle->SetVolume(1.0f - r);
    }
    AudioSource* high = audiosSources.highRPMAudio.get();
    if (high) high->pitch = r;
    AudioSource* limiter = audiosSources.corteRPMAudio.get();
    const bool onLimiter = bike->EngineRPM >= bike->MaxEngineRPM;
    if (high) high->SetVolume(onLimiter ? r - 0.5f : r);
    if (limiter) {
        const float target = onLimiter ? r : 0.0f;
        const float t = dt * (onLimiter ? kLimiterRise : kLimiterFall);
        limiter->pitch = Mathf::Lerp(limiter->pitch, target, t);
        limiter->SetVolume(Mathf::Lerp(limiter->volume(), target, t));
    }
}

void Modificacoes_Bike::Skid_Gear() {
    const BikeController* bike = BikeController::Instance;
    if (!bike) return;
    if (bike->CurrentGear != lastGear) {
        if (AudioSource* u = audiosSources.UniversalSound.get()) u->PlayOneShot(audiosSources.gearingSound);
        lastGear = bike->CurrentGear;
    }
    RearSkid(*bike);
    FrontSkid(*bike);
}

void Modificacoes_Bike::RearSkid(const BikeController& bike) {
    const engine::WheelCollider* rear = bike.coll_rearWheel.get();
    if (!rear) return;
    const float s = rear->sidewaysFriction.stiffness;
    if (s < kRearSkidStiffness && !isSkidingRear && bike.bikeSpeed > kSkidMinSpeed) {
        StartSkid(isSkidingRear);
    } else if ((s >= kRearSkidStiffness && isSkidingRear) || bike.bikeSpeed <= kSkidMinSpeed) {
        StopSkid(isSkidingRear);
    }
}

void Modificacoes_Bike::FrontSkid(const BikeController& bike) {
    const engine::WheelCollider* front = bike.coll_frontWheel.get();
    if (!front) return;
    const float t = front->brakeTorque;
    const float p = bike.frontBrakePower;
    if (t >= p - kFrontSkidMargin && !isSkidingFront && bike.bikeSpeed > kSkidMinSpeed) {
        StartSkid(isSkidingFront);
    } else if ((t < p && isSkidingFront) || bike.bikeSpeed <= kSkidMinSpeed) {
        StopSkid(isSkidingFront);
    }
}

// Both wheels share the one source: starting for one restarts it, stopping for one silences both.
void Modificacoes_Bike::StartSkid(bool& flag) {
    if (audiosSources.skidSound) audiosSources.skidSound->Play();
    flag = true;
}

void Modificacoes_Bike::StopSkid(bool& flag) {
    if (audiosSources.skidSound) audiosSources.skidSound->Stop();
    flag = false;
}

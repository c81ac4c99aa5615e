/*
 * Feeds ControlHub from two sides: Update overwrites the riding inputs every frame, while the
 * button methods change flags that Update leaves alone. Those flags therefore last until other
 * code changes them. Without a hub, both do nothing.
 */
#include "bike/keyboardControls.h"

#include <string>

#include "bike/ControlHub.h"
#include "bike/InputNames.h"
#include "engine/loop/World.h"
#include "engine/math/Mathf.h"

void keyboardControls::Update() {
    ControlHub* hub = ControlHub::Instance;
    if (!hub) return;
    const engine::Input& input = world().input;
    hub->Vertical = input.GetAxis(InputNames::kThrottle);
    // The steering axis name is read from the hub each frame, so changing it there takes effect at
    // the next Update.
    hub->Horizontal = input.GetAxis(hub->stringHorizontal);
    hub->VerticalMassShift = engine::Mathf::Clamp(input.GetAxis(InputNames::kLeanForward), -1.0f, 1.0f);
    hub->HorizontalMassShift = engine::Mathf::Clamp(input.GetAxis(InputNames::kLeanSide), -1.0f, 1.0f);
    // The front-brake control overrides the throttle.
    if (input.GetAxis(InputNames::kFrontBrake) < 0.0f) hub->Vertical = -1.0f;
    // A half-pressed pedal is not a brake.
    hub->rearBrakeOn = input.GetAxis(InputNames::kRearBrake) == 1.0f;
    // Any positive clutch value counts, unlike the rear brake, which needs exactly 1.
    hub->embreagem = input.GetAxis(InputNames::kClutch) > 0.0f;
    hub->restartBike = input.GetKey(InputNames::kRestartKey);
    hub->fullRestartBike = input.GetKey(InputNames::kFullRestartKey);
}

void keyboardControls::grau() {
    if (ControlHub::Instance) ControlHub::Instance->grau = true;
}

void keyboardControls::subirEdescer() {
    // Repeated presses before the flag is cleared merge into one request.
    if (ControlHub::Instance) ControlHub::Instance->subir_descer = true;
}

void keyboardControls::Retrovisor() {
    // Two presses cancel out.
    if (ControlHub::Instance) ControlHub::Instance->retrovisor = !ControlHub::Instance->retrovisor;
}

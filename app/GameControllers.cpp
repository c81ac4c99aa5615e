/*
 * Keeps the open controllers by SDL instance id and turns their state into named sources. Button
 * events edit the caller's sets as they arrive, while sticks and triggers are polled by ReadAxes.
 * All pads share the same names, so the game sees them as one.
 */
#include "app/GameControllers.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace quirandel::app {

namespace {
std::string ButtonSource(Uint8 button) {
    const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    return std::string("pad:") + (n ? n : "?");
}
}  // namespace

// SDL must still be running here, so this object has to go before SDL shuts down.
GameControllers::~GameControllers() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void GameControllers::OpenAll() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

void GameControllers::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // Device indices shift as pads come and go; the instance id stays with a pad while it is
    // plugged in.
    const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (pads_.count(id)) return;  // the added event of one opened at start
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads_[id] = pad;
}

void GameControllers::Close(int instanceId, std::set<std::string>& held) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second);
    pads_.erase(it);
    // Buttons held on a pad that went away are let go (unless another pad still holds them,
    // which its next press reports again).
    std::erase_if(held, [](const std::string& s) { return s.rfind("pad:", 0) == 0; });
}

void GameControllers::HandleEvent(const SDL_Event& e, std::set<std::string>& held,
                                  std::set<std::string>* pressed) {
    switch (e.type) {
        // SDL puts a device index in `which` for an added pad, but an instance id for a removed
        // one.
        case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which, held); break;
        case SDL_CONTROLLERBUTTONDOWN:
            held.insert(ButtonSource(e.cbutton.button));
            // Nothing here takes a name out of `pressed` again; emptying it is up to the caller.
            if (pressed) pressed->insert(ButtonSource(e.cbutton.button));
            break;
        case SDL_CONTROLLERBUTTONUP: held.erase(ButtonSource(e.cbutton.button)); break;
        default: break;
    }
}

void GameControllers::ReadAxes(std::map<std::string, float>& analog) const {
    for (const auto& [id, pad] : pads_) {
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            auto axis = static_cast<SDL_GameControllerAxis>(a);
            const char* n = SDL_GameControllerGetStringForAxis(axis);
            if (!n) continue;
            // The lowest raw value, -32768, would land just below -1 without the clamp.
            float v =
                std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f, -1.0f, 1.0f);
            float& slot = analog[std::string("padaxis:") + n];
            // A new slot starts at 0, and readings of 0.2 and -0.7 leave -0.7. Values already in
            // the map compete too, so it should come in without last frame's readings.
            if (std::fabs(v) > std::fabs(slot)) slot = v;
        }
    }
}

}  // namespace quirandel::app

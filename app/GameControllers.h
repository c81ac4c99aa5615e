#pragma once
#include <map>
#include <set>
#include <string>

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace quirandel::app {

// The plugged game controllers, opened and closed as SDL reports them coming and going, read as
// the named sources of the input mapping ("pad:a", "padaxis:leftx"). Needs SDL's game controller
// subsystem started.
class GameControllers {
public:
    GameControllers() = default;
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Opens every controller already plugged in.
    void OpenAll();
    // Plugging, unplugging and buttons; `held` gains and loses "pad:<button>" sources, and
    // `pressed` (when given) gains every button pressed, so a tap shorter than a frame still counts.
    void HandleEvent(const SDL_Event& e, std::set<std::string>& held,
                     std::set<std::string>* pressed = nullptr);
    // Every stick and trigger, scaled to -1..1 (triggers 0..1); the strongest reading of each
    // axis over all controllers.
    void ReadAxes(std::map<std::string, float>& analog) const;
    size_t count() const { return pads_.size(); }

private:
    void Open(int deviceIndex);
    void Close(int instanceId, std::set<std::string>& held);

    std::map<int, SDL_GameController*> pads_;
};

}  // namespace quirandel::app

#pragma once
#include <vector>

#include "ads/HouseAdCard.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/UpdateOrder.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

class HouseAdProvider;

// The screen of the house advertising: shows the card or the clip that the ads manager's provider
// has on screen, its countdown and its close button, once a frame.
class HouseAdView : public engine::Component {
public:
    static constexpr float kClipSceneSeconds = 3.0f;  // each scene of a clip lasts this long

    engine::Ref<engine::Object> root;  // the full-screen cover
    engine::Ref<engine::Text> kind;    // "Publicidade" or "Vídeo"
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> body;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Image> progress;  // the clip's progress bar
    engine::Ref<engine::Button> close;
    engine::Ref<engine::Text> closeLabel;
    // The scenes a clip plays through, in turn.
    std::vector<HouseAdCard> clipScenes;

    void Update() override;
    int UpdateOrder() const override { return UpdateOrder::kAds; }

private:
    void ShowCard(const HouseAdProvider* house, float countdownSeconds, bool closable);
    void ShowClip(float countdownSeconds, bool watched);
    void ShowProgress(bool shown);
};

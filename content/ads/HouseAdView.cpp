/*
 * Draws the advertisement on screen by polling: once a frame it takes a snapshot from the ads
 * manager, shows or hides the cover, and rewrites the texts as a card or as a clip. It keeps no
 * advertisement state of its own, so the countdown and the right to close come from the manager
 * each time. Widgets that were not set are skipped.
 */
#include "content/ads/HouseAdView.h"

#include <cmath>
#include <string>

#include "ads/AdsManager.h"
#include "ads/HouseAdProvider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

// Whole seconds left, rounded up; a float hair above a whole number stays on it.
std::string Seconds(float s) { return std::to_string(static_cast<int>(std::ceil(s - 1e-3f))) + " s"; }

}  // namespace

void HouseAdView::Update() {
    AdsManager* ads = AdsManager::Instance;
    // With no live manager a default AdShowing stands in; the code below uses ads unchecked, so
    // that default must have showing false.
    const AdShowing s = ads && !ads->destroyed() ? ads->Showing() : AdShowing{};
    if (root && root->activeSelf() != s.showing) root->SetActive(s.showing);
    if (!s.showing) return;
    // Every kind but "rewarded" is drawn as a card. Another type of provider casts to null, which
    // leaves title and body blank.
    if (s.kind == "rewarded") ShowClip(s.countdown, s.watched);
    else ShowCard(dynamic_cast<const HouseAdProvider*>(ads->provider.get()), s.countdown, s.closable);
    // The close button appears once the advertisement may be closed.
    if (close && close->gameObject().activeSelf() != s.closable) close->gameObject().SetActive(s.closable);
}

void HouseAdView::ShowProgress(bool shown) {
    // The bar and its track go together; the track is the bar's parent.
    engine::Transform* track = progress ? progress->transform().parent() : nullptr;
    if (track) track->gameObject().SetActive(shown);
}

void HouseAdView::ShowCard(const HouseAdProvider* house, float countdownSeconds, bool closable) {
    const HouseAdCard* card = house ? house->CurrentCard() : nullptr;
    SetText(kind, "Publicidade");
    SetText(title, card ? card->title : std::string());
    SetText(body, card ? card->body : std::string());
    SetText(countdown, closable ? std::string() : "Fechar em " + Seconds(countdownSeconds));
    SetText(closeLabel, "Fechar");
    ShowProgress(false);
}

void HouseAdView::ShowClip(float countdownSeconds, bool watched) {
    const float played = HouseAdProvider::kClipSeconds - countdownSeconds;
    SetText(kind, "Vídeo");
    if (!clipScenes.empty()) {
        // At 7 s played, 7 / 3 gives scene 2; with five scenes, 16 s gives 5, which wraps to scene
        // 0. The countdown must not exceed kClipSeconds, since a negative time has no index.
        const size_t scene = static_cast<size_t>(played / kClipSceneSeconds) % clipScenes.size();
        SetText(title, clipScenes[scene].title);
        SetText(body, clipScenes[scene].body);
    }
    SetText(countdown, watched ? "Recompensa garantida!" : "Recompensa em " + Seconds(countdownSeconds));
    SetText(closeLabel, watched ? "Fechar" : "Pular");
    ShowProgress(true);
    if (progress) progress->SetFillAmount(played / HouseAdProvider::kClipSeconds);
}

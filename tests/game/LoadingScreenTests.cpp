/*
 * Drives loading screens with hand-stepped frames and checks what they show and when they hand
 * over to the next scene. Build registers a target scene made of small build steps and opens a
 * scene with a LOAD component pointing at it; each Frame call then moves the load on. The last
 * test needs no LOAD and builds its own splash scene to time a delayed scene change and a timed
 * overlay.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/loop/World.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/LOAD.h"
#include "game/LoadScene.h"
#include "game/Loading.h"

using namespace engine;

namespace {

// A loading screen leading to a scene built in `steps` chunks, one per frame.
class LoadingScreenTest : public ::testing::Test {
protected:
    void Build(bool withWidgets, int steps = 4) {
        // steps is captured by value because this function runs when the load starts, after Build
        // has returned.
        world.scenes.Register("Mapa", [steps](Scene& s) {
            for (int i = 0; i < steps; ++i)
                s.AddBuildStep([i](Scene& sc) { sc.CreateObject("bloco" + std::to_string(i)); });
        });
        world.BuildScene("CarregamentoGame", [&](Scene& s) {
            Object* o = s.CreateObject("LOAD");
            load = o->AddComponent<LOAD>();
            load->cenaACarregar = "Mapa";
            // Leaving here keeps both Refs on LOAD unset and label and bar null, so a test that
            // passes false must not touch them.
            if (!withWidgets) return;
            label = s.CreateObject("TextoProgresso")->AddComponent<Text>();
            label->text = "Carregando";
            bar = s.CreateObject("barra")->AddComponent<Image>();
            load->TextoProgresso = Ref<Text>(label);
            load->barraDeCarregamento = Ref<Image>(bar);
        });
    }
    World world;
    LOAD* load = nullptr;
    Text* label = nullptr;
    Image* bar = nullptr;
};

}  // namespace

TEST_F(LoadingScreenTest, showsTheLoadsProgressAsPercentAndBarUntilTheSceneSwitches) {
    Build(true);
    world.Frame(0.02f);
    EXPECT_EQ(bar->type, Image::Type::Filled);
    EXPECT_EQ(bar->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_EQ(bar->fillOrigin, Image::Left);
    std::vector<int> seen;
    for (int i = 0; i < 20 && world.scenes.activeSceneName() == "CarregamentoGame"; ++i) {
        // The display of a frame shows the progress the load reported by the frame before.
        const int p = load->progresso;
        // Only changes are recorded, so frames that repeat a percentage do not break the strictly
        // rising order checked below.
        if (seen.empty() || seen.back() != p) seen.push_back(p);
        world.Frame(0.02f);
        // The label and bar belong to the loading scene, so they are not read once the frame has
        // switched away from it.
        if (world.scenes.activeSceneName() != "CarregamentoGame") break;
        EXPECT_EQ(label->text, "Carregando " + std::to_string(p) + "%");
        EXPECT_FLOAT_EQ(bar->fillAmount(), static_cast<float>(p) / 100.0f);
    }
    EXPECT_EQ(world.scenes.activeSceneName(), "Mapa");
    ASSERT_GE(seen.size(), 3u);  // several steps of progress were shown on the way
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_LT(seen.back(), 100);
}

TEST_F(LoadingScreenTest, aScreenWithoutLabelOrBarStillLoads) {
    Build(false);
    for (int i = 0; i < 20; ++i) world.Frame(0.02f);
    EXPECT_EQ(world.scenes.activeSceneName(), "Mapa");
}

TEST_F(LoadingScreenTest, percentTruncatesAndStaysWithinZeroToHundred) {
    // Truncation shows in 0.999, which gives 99 and not 100; values outside 0 to 1 are clamped,
    // and NaN counts as 0.
    const std::pair<float, int> cases[] = {{0.0f, 0},   {0.999f, 99}, {0.456f, 45},      {1.0f, 100},
                                           {1.5f, 100}, {-0.2f, 0},   {std::nanf(""), 0}};
    for (auto [progress, want] : cases) EXPECT_EQ(LOAD::Percent(progress), want) << progress;
}

TEST_F(LoadingScreenTest, theDelayedSceneLoadAndTheOverlayWaitTheirTime) {
    world.scenes.Register("Logo", [](Scene&) {});
    Object* overlay = nullptr;
    world.BuildScene("Splash", [&](Scene& s) {
        auto* ls = s.CreateObject("LoadScene")->AddComponent<LoadScene>();
        ls->cena = "Logo";
        ls->time = 1.0f;
        overlay = s.CreateObject("Loading");
        overlay->AddComponent<Loading>()->time = 0.5f;
    });
    while (world.time.time() < 0.45f) world.Frame(0.05f);
    // The checks sit away from the due times of 0.5 s and 1 s, so rounding in the summed 0.05 s
    // frames cannot decide them.
    EXPECT_TRUE(overlay->activeSelf());
    while (world.time.time() < 0.6f) world.Frame(0.05f);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(world.scenes.activeSceneName(), "Splash");
    while (world.time.time() < 1.2f) world.Frame(0.05f);
    EXPECT_EQ(world.scenes.activeSceneName(), "Logo");
}

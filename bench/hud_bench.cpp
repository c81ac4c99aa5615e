// What the HUD costs a frame in the game scene with every screen's widgets built (the riding HUD,
// the phone and its apps, every place's screen, the workshop, dealer, store and ads screens): the
// widgets' own scripts and the layout of every shown widget (the UI's update), the draw list the
// HUD drawer builds with Dear ImGui (no GL: the font atlas is built on the CPU and the draw data is
// never uploaded), and both together. Each runs with every screen closed (arg 0), the phone open
// (1), the gas station's keypad open (2), and the phone over the keypad (3). `frame_share` is the
// wall time of one iteration as a fraction of a 16.7 ms frame.
#include <benchmark/benchmark.h>
#include <imgui.h>
#include "FrameShare.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CanvasMapping.h"
#include "app/GameSession.h"
#include "app/HudDrawer.h"
#include "app/PointerRouter.h"
#include "app/UiLayout.h"
#include "engine/automation/Operations.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;
using quirandel::app::CanvasMapping;
using quirandel::app::GameSession;
using quirandel::app::HudDrawer;
using quirandel::app::UiLayout;
using quirandel::app::UiNode;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kWidth = 1280.0f, kHeight = 720.0f;

// The game scene as a player enters it (saves and settings in a scratch directory) and an ImGui
// context with the HUD's fonts. Built once and shared by every case: the city takes seconds.
struct Game {
    fs::path dir;
    std::unique_ptr<GameSession> session;
    HudDrawer hud;
    quirandel::app::PointerRouter router;
    std::vector<UiNode> nodes;
    std::string problem;

    Game() {
        std::string pattern = (fs::temp_directory_path() / "quirandel-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        quirandel::app::Options opts;
        opts.headless = true;
        opts.contentDir = QUIRANDEL_CONTENT_DIR;
        opts.dataDir = (dir / "data").string();
        opts.configDir = (dir / "config").string();
        session = std::make_unique<GameSession>(opts);
        session->Start(GameSession::kStartInGame);
        Frames(30);
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {kWidth, kHeight};
        if (!hud.LoadFonts(problem)) return;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
    }
    ~Game() {
        ImGui::DestroyContext();
        session.reset();
        fs::remove_all(dir);
    }
    static Game& Get() {
        static Game game;
        return game;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->world.Frame(kDt);
    }
    // Closes every screen, then opens those of `which`; a refused call is the case's error.
    bool Show(int which) {
        auto& ops = session->world.System<engine::Operations>();
        std::string error = ops.Invoke("PainelCelular.Fechar", {}) + ops.Invoke("PostodeGasolina.Sair", {});
        if (which & 1) error += ops.Invoke("PainelCelular.Abrir", {});
        if (which & 2) error += ops.Invoke("PostodeGasolina.Entrar", {});
        Frames(60);  // the phone slides into place
        problem = error;
        return error.empty();
    }
    // Every enabled component on a widget (an object under a canvas): what the widgets' own
    // scripts run each frame.
    std::vector<engine::Component*> WidgetScripts() const {
        std::vector<engine::Component*> out;
        for (engine::Component* c : session->world.components()) {
            if (!c || !c->isActiveAndEnabled()) continue;
            for (const engine::Transform* t = &c->transform(); t; t = t->parent())
                if (t->gameObject().GetComponent<engine::Canvas>()) {
                    out.push_back(c);
                    break;
                }
        }
        return out;
    }
    void Update(const std::vector<engine::Component*>& scripts) {
        for (engine::Component* c : scripts) c->Update();
        for (engine::Component* c : scripts) c->LateUpdate();
        UiLayout::Collect(session->world, nodes);
    }
    // One ImGui frame with the HUD drawn into it; returns the vertices made.
    int Draw() {
        ImGui::NewFrame();
        ImDrawList& dl = *ImGui::GetBackgroundDrawList();
        hud.Draw(nodes, CanvasMapping::ForWindow(kWidth, kHeight), router, dl);
        const int vertices = dl.VtxBuffer.Size;
        ImGui::Render();
        return vertices;
    }
};

Game* Prepared(benchmark::State& state) {
    Game& g = Game::Get();
    if (!g.problem.empty() || !g.Show(static_cast<int>(state.range(0)))) {
        state.SkipWithError(g.problem.c_str());
        return nullptr;
    }
    return &g;
}

// The widgets' scripts and the layout of every shown widget.
void HudUpdate(benchmark::State& state) {
    Game* g = Prepared(state);
    if (!g) return;
    const auto scripts = g->WidgetScripts();
    {
        FrameShare share(state);
        for (auto _ : state) g->Update(scripts);
    }
    state.counters["scripts"] = static_cast<double>(scripts.size());
    state.counters["nodes"] = static_cast<double>(g->nodes.size());
}
BENCHMARK(HudUpdate)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The HUD drawer's draw list of the laid-out widgets, in one ImGui frame.
void HudDrawList(benchmark::State& state) {
    Game* g = Prepared(state);
    if (!g) return;
    UiLayout::Collect(g->session->world, g->nodes);
    int vertices = 0;
    {
        FrameShare share(state);
        for (auto _ : state) vertices = g->Draw();
    }
    state.counters["nodes"] = static_cast<double>(g->nodes.size());
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(HudDrawList)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Both, as the window runs them each frame.
void HudFrame(benchmark::State& state) {
    Game* g = Prepared(state);
    if (!g) return;
    const auto scripts = g->WidgetScripts();
    FrameShare share(state);
    for (auto _ : state) {
        g->Update(scripts);
        benchmark::DoNotOptimize(g->Draw());
    }
}
BENCHMARK(HudFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

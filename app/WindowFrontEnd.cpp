#include "app/WindowFrontEnd.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/Cli.h"
#include "app/DrawListBuilder.h"
#include "app/InputNames.h"
#include "app/Screenshot.h"
#include "bike/BikeController.h"
#include "engine/loop/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/StoragePaths.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "world/FloatingOrigin.h"

namespace quirandel::app {

namespace {
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kMousePointer = -1;  // the mouse's pointer id; fingers use their own
// Mouse movement (pixels) to the look axes, about as the phone's drag gave.
constexpr float kLookPerPixel = 0.1f;

}  // namespace

WindowFrontEnd::WindowFrontEnd(engine::World& world, const Options& opts) : world_(world), opts_(opts) {}

WindowFrontEnd::~WindowFrontEnd() {
    if (imguiReady_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

bool WindowFrontEnd::Open(std::string& reason) {
    const bool fullscreen = opts_.fullscreen && opts_.screenshot.empty();
    if (!window_.Open(kWidth, kHeight, fullscreen, opts_.screenshot.empty())) {
        reason = window_.failure();
        return false;
    }
    std::string error;
    if (!renderer_.Init(error)) {
        reason = "the OpenGL shaders do not build: " + error;
        return false;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written behind the player's back
    io.LogFilename = nullptr;
    if (!hud_.LoadFonts(error)) std::cerr << "quirandel: " << error << "\n";
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_.window(), window_.context());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imguiReady_ = true;

    std::string why;
    if (!audio_.Open(why)) std::cerr << "quirandel: " << why << "; playing without sound\n";

    std::string message;
    const std::string controls = (engine::StoragePaths::ConfigDir() / "controls.json").string();
    bindings_ = InputBindings::LoadOrCreate(controls, message);
    if (!message.empty()) {
        std::cerr << "quirandel: " << message << "\n";
        notice_ = message;
    }
    SDL_StartTextInput();
    return true;
}

engine::Vector2 WindowFrontEnd::CanvasPoint(float x, float y) const {
    // SDL reports window points; the drawable may be larger on high-density screens.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.window(), &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(window_.width()) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(window_.height()) / static_cast<float>(wh) : 1.0f;
    return mapping_.ToCanvas(x * sx, y * sy);
}

void WindowFrontEnd::HandleEvent(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    engine::InputField* field = router_.focusedField();
    if (field && field->destroyed()) field = nullptr;
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                held_.ReleaseAll();
                router_.ReleaseAll();
                cameraDrag_ = false;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (field && down) {
                if (e.key.keysym.sym == SDLK_BACKSPACE && !field->text().empty()) {
                    std::string t = field->text();
                    // Drop the whole last UTF-8 character.
                    size_t cut = t.size() - 1;
                    while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
                    field->SetText(t.substr(0, cut));
                } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_ESCAPE) {
                    router_.Press(kMousePointer, {-1000, -1000}, nodes_);  // a press on nothing ends editing
                    router_.Release(kMousePointer, {-1000, -1000}, nodes_);
                }
                break;  // typing goes to the field, not to the motorcycle (releases still count)
            }
            if (e.key.repeat) break;
            if (down && (e.key.keysym.sym == SDLK_F11 ||
                         (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                window_.ToggleFullscreen();
                break;
            }
            if (down && e.key.keysym.sym == SDLK_ESCAPE) showHelp_ = false;
            std::string name = std::string("key:") + SDL_GetKeyName(e.key.keysym.sym);
            if (down) held_.Press(name);
            else held_.Release(name);
            break;
        }
        case SDL_TEXTINPUT:
            if (field) field->SetText(field->text() + e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
            // A press on the help window is the help window's.
            if (e.type == SDL_MOUSEBUTTONDOWN && showHelp_ && ImGui::GetIO().WantCaptureMouse) break;
            engine::Vector2 p = CanvasPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const char* names[] = {"", "left", "middle", "right", "x1", "x2"};
            std::string src = std::string("mouse:") + names[std::min<int>(e.button.button, 5)];
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                bool onHud = e.button.button == SDL_BUTTON_LEFT && router_.Press(kMousePointer, p, nodes_);
                if (!onHud) {
                    held_.Press(src);
                    cameraDrag_ = true;
                }
            } else {
                if (e.button.button == SDL_BUTTON_LEFT) router_.Release(kMousePointer, p, nodes_);
                held_.Release(src);
                cameraDrag_ = false;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            router_.Move(kMousePointer, CanvasPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), nodes_);
            if (cameraDrag_) {
                mouseDelta_.x += static_cast<float>(e.motion.xrel);
                mouseDelta_.y -= static_cast<float>(e.motion.yrel);
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            engine::Vector2 at = CanvasPoint(static_cast<float>(x), static_cast<float>(y));
            // Over a list the wheel scrolls it; anywhere else it brings the camera nearer or farther.
            if (UiLayout::HitTest(nodes_, at).scroll) router_.Wheel(at, static_cast<float>(e.wheel.y), nodes_);
            else follow_.Zoom(static_cast<float>(e.wheel.y));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_.window(), &ww, &wh);
            engine::Vector2 p = CanvasPoint(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
            int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
            if (e.type == SDL_FINGERDOWN) router_.Press(id, p, nodes_);
            else if (e.type == SDL_FINGERMOTION) router_.Move(id, p, nodes_);
            else router_.Release(id, p, nodes_);
            break;
        }
        default: controllers_.HandleEvent(e, held_.held(), &held_.tapped()); break;
    }
}

void WindowFrontEnd::ClickButtonNamed(const std::string& name) {
    engine::Object* obj = world_.scene().Find(name);
    if (!obj || !obj->activeInHierarchy()) return;
    if (auto* b = obj->GetComponent<engine::Button>()) b->Click();
    else if (auto* t = obj->GetComponent<engine::Toggle>()) t->Click();
}

void WindowFrontEnd::MapInput() {
    RawInput raw;
    raw.held = held_.Frame();
    controllers_.ReadAxes(raw.analog);
    MappedInput mapped = bindings_.Map(raw, previousHeld_);
    previousHeld_ = raw.held;
    InputBindings::Apply(mapped, lastMapped_, world_.input);
    lastMapped_ = mapped;
    for (const std::string& click : mapped.clicks) ClickButtonNamed(click);
    const bool helpHeld = mapped.keys[std::string(names::kHelpKey)];
    if (helpHeld && !helpKeyWasHeld_) showHelp_ = !showHelp_;
    helpKeyWasHeld_ = helpHeld;

    // Until the scene brings its own cameras, the follow camera turns with the camera axis (two
    // degrees a frame at full deflection) and with drags on the open screen.
    follow_.Orbit(2.0f * mapped.axes[std::string(names::kCameraAxis)] + mouseDelta_.x * kLookPerPixel * 2.0f);
    world_.input.SetAxis(names::kMouseXAxis, mouseDelta_.x * kLookPerPixel);
    world_.input.SetAxis(names::kMouseYAxis, mouseDelta_.y * kLookPerPixel);
    mouseDelta_ = {};
    int x = 0, y = 0;
    Uint32 buttons = SDL_GetMouseState(&x, &y);
    world_.input.SetPointer(CanvasPoint(static_cast<float>(x), static_cast<float>(y)), (buttons & SDL_BUTTON_LMASK) != 0);
}

namespace {
// Farther than anything moves in one physics step.
constexpr float kTeleport = 20.0f;
}  // namespace

CameraPose WindowFrontEnd::Camera(float dt) {
    CameraPose pose;
    if (DrawListBuilder::SceneCamera(world_, pose)) {
        follow_.Reset();
        return pose;
    }
    const engine::Transform* target = nullptr;
    if (BikeController::Instance && !BikeController::Instance->destroyed())
        target = &BikeController::Instance->transform();
    else if (engine::Object* moto = world_.FindWithTag("Moto"))
        target = &moto->transform();
    if (!target) return pose;
    // The world moved under the camera: it moves along, so it does not sweep back across the city.
    if (const FloatingOrigin* origin = FloatingOrigin::Instance; origin && origin->shifts != seenShifts_) {
        follow_.Shift(origin->lastShift);
        seenShifts_ = origin->shifts;
    }
    // Follow the pose the motorcycle is drawn at, so the camera does not shake against it.
    engine::Vector3 position = target->position(), forward = target->forward();
    if (const auto* body = target->gameObject().GetComponent<engine::Rigidbody>();
        body && body->interpolation == engine::RigidbodyInterpolation::Interpolate) {
        const float alpha = world_.time.interpolationAlpha();
        // Far from the object, the drawn pose is that of before a move the physics has not taken
        // yet (the floating origin's shift); until the next step the object itself is followed.
        if (engine::Vector3::Distance(body->InterpolatedPosition(alpha), position) < kTeleport) {
            position = body->InterpolatedPosition(alpha);
            forward = body->InterpolatedRotation(alpha) * engine::Vector3::forward();
        }
    }
    CameraPose follow = follow_.Follow(position, forward, dt);
    // Lower graphics quality draws less of the distance.
    if (const auto* q = world_.FindSystem<engine::QualitySettings>()) {
        const float far[] = {400.0f, 800.0f, 1500.0f};
        follow.farClip = far[std::clamp(q->level(), 0, 2)];
    }
    return follow;
}

void WindowFrontEnd::DrawReadout() {
    const BikeController* bike = BikeController::Instance;
    if (!bike || bike->destroyed()) return;
    // With the HUD, under the help window.
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    char line[128];
    std::snprintf(line, sizeof line, "%.0f km/h   marcha %d   %.0f rpm   gasolina %.1f L%s",
                  static_cast<double>(bike->bikeSpeed), bike->CurrentGear + 1, static_cast<double>(std::max(0.0f, bike->EngineRPM)),
                  static_cast<double>(bike->gasolina), bike->ligada ? "" : "   motor desligado");
    const float px = 22.0f * mapping_.scale;
    ImVec2 size = hud_.regular()->CalcTextSizeA(px, FLT_MAX, 0, line);
    engine::Vector2 at = mapping_.ToWindow({640, 32});
    ImVec2 a{at.x - size.x / 2 - 12, at.y - size.y / 2 - 6}, b{at.x + size.x / 2 + 12, at.y + size.y / 2 + 6};
    dl.AddRectFilled(a, b, IM_COL32(0, 0, 0, 150), 8);
    dl.AddText(hud_.regular(), px, ImVec2(a.x + 12, a.y + 6), IM_COL32(255, 255, 255, 255), line);
}

void WindowFrontEnd::DrawHelp() {
    ImGuiIO& io = ImGui::GetIO();
    if (!showHelp_) {
        ImDrawList& dl = *ImGui::GetForegroundDrawList();
        const char* hint = "F1: controles";
        dl.AddText(hud_.regular(), 16.0f * mapping_.scale, ImVec2(io.DisplaySize.x - 140 * mapping_.scale, 8),
                   IM_COL32(255, 255, 255, 160), hint);
        return;
    }
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::PushFont(hud_.regular());
    if (ImGui::Begin("Controles", &showHelp_, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse)) {
        ImGui::SetWindowFontScale(0.55f * mapping_.scale);
        for (const std::string& l : bindings_.HelpLines()) ImGui::TextUnformatted(l.c_str());
        ImGui::Separator();
        ImGui::TextUnformatted("Botões da tela: clique ou toque. Arrastar fora deles gira a câmera.");
        ImGui::TextUnformatted("Roda do mouse: aproximar / afastar a câmera. F11: tela cheia. Esc: fechar.");
        std::string path = (engine::StoragePaths::ConfigDir() / "controls.json").string();
        ImGui::Text("Edite %s para mudar os controles.", path.c_str());
        if (!notice_.empty()) ImGui::TextColored(ImVec4(1, 0.6f, 0.3f, 1), "%s", notice_.c_str());
    }
    ImGui::End();
    ImGui::PopFont();
}

void WindowFrontEnd::DrawHud() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    hud_.Draw(nodes_, mapping_, router_, *ImGui::GetBackgroundDrawList());
    DrawReadout();
    DrawHelp();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

int WindowFrontEnd::Run(long frames, const std::string& screenshot) {
    controllers_.OpenAll();
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const bool fixedFrames = !screenshot.empty() || frames >= 0;
    for (long frame = 0; !quit_ && (frames < 0 || frame < frames); ++frame) {
        const Uint64 start = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(start - last) / freq);
        last = start;
        // A counted run (screenshots, tests) steps like the headless demo, so it is repeatable.
        if (fixedFrames) dt = 1.0f / 60.0f;
        dt = std::clamp(dt, 0.0f, 0.25f);

        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
        MapInput();
        world_.Frame(dt);

        const int w = window_.width(), h = window_.height();
        mapping_ = CanvasMapping::ForWindow(static_cast<float>(w), static_cast<float>(h));
        UiLayout::Collect(world_, nodes_);
        particles_.Step(world_, dt);
        CameraPose pose = Camera(dt);
        DrawListBuilder::Build(world_, pose, h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f, drawList_);
        particles_.AppendQuads(pose.rotation * engine::Vector3::right(), pose.rotation * engine::Vector3::up(), drawList_);
        renderer_.Draw(drawList_, w, h);
        DrawHud();
        audio_.Update(world_);

        const bool lastFrame = frames >= 0 && frame + 1 == frames;
        if (lastFrame && !screenshot.empty()) {
            std::string error;
            if (!Screenshot::Capture(w, h, screenshot, error)) {
                std::cerr << "quirandel: " << error << "\n";
                return 1;
            }
            std::cout << "quirandel: wrote " << screenshot << " (" << w << "x" << h << ")\n";
        }
        window_.Swap();

        // The frame cap of the quality settings (vsync may already hold us back).
        if (!fixedFrames)
            if (const auto* q = world_.FindSystem<engine::QualitySettings>(); q && q->targetFrameRate() > 0) {
                double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / freq;
                double wait = 1.0 / q->targetFrameRate() - spent;
                if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
            }
    }
    return 0;
}

}  // namespace quirandel::app

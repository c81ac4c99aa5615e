/*
 * Turns SDL events into game input and draws the world's frames with OpenGL and ImGui. BeforeFrame
 * hands the waiting events to the handlers, which route pointer events to the widgets at once and
 * gather held sources and mouse movement for MapInput to write to the world's input. After the
 * world's frame, Draw lays out the widgets and renders scene and HUD. The handlers use the nodes_
 * and mapping_ left by the last Draw, so a press is judged against the picture the player sees.
 * Open has to succeed before Run or Capture.
 */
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
#include "app/FrameLoop.h"
#include "app/InputNames.h"
#include "app/Screenshot.h"
#include "app/automation/InputRecording.h"
#include "app/render/RenderQuality.h"
#include "engine/loop/World.h"
#include "engine/platform/StoragePaths.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

namespace quirandel::app {

namespace {
// The size asked for when the window opens. Drawing and pointer mapping read the current size from
// window_, so nothing may assume these two still hold.
constexpr int kWidth = 1280, kHeight = 720;
constexpr int kMousePointer = -1;  // the mouse's pointer id; fingers use their own
// Mouse movement (pixels) to the look axes, about as the phone's drag gave.
constexpr float kLookPerPixel = 0.1f;

}  // namespace

// Keeps references to both arguments, so the world and the options must outlive the front end. The
// window is opened in Open, which can fail with a reason.
WindowFrontEnd::WindowFrontEnd(engine::World& world, const Options& opts) : world_(world), opts_(opts) {}

// imguiReady_ is set once both backends have started, so a front end that was never opened, or
// failed early, skips the shutdown. The body runs before the members are destroyed, so window_
// still has the GL context whose objects the OpenGL backend releases.
WindowFrontEnd::~WindowFrontEnd() {
    if (imguiReady_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
}

bool WindowFrontEnd::Open(std::string& reason) {
    // A screenshot run asks for a plain kWidth by kHeight window even when the fullscreen option
    // is set.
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
    // Fonts go in after the ImGui context exists and before the first new frame, when the OpenGL
    // backend uploads them as a texture. A failure is reported but does not fail Open.
    if (!hud_.LoadFonts(error)) std::cerr << "quirandel: " << error << "\n";
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_.window(), window_.context());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imguiReady_ = true;

    std::string why;
    // Sound is optional: a failure here is printed and Open still succeeds, unlike a missing
    // window or a shader that does not build.
    if (!audio_.Open(why)) std::cerr << "quirandel: " << why << "; playing without sound\n";

    std::string message;
    const std::string controls = (engine::StoragePaths::ConfigDir() / "controls.json").string();
    bindings_ = InputBindings::LoadOrCreate(controls, message);
    if (!message.empty()) {
        std::cerr << "quirandel: " << message << "\n";
        notice_ = message;
    }
    // SDL sends SDL_TEXTINPUT only while text input is on. It stays on from here, and HandleEvent
    // drops the text when no field has the focus.
    SDL_StartTextInput();
    return true;
}

// Scales a window point to drawable pixels, then lets mapping_ turn it into canvas units. With a
// window 1280 points wide and a drawable of 2560 pixels, sx is 2 and x = 100 becomes pixel 200. A
// window size of zero gives the factor 1 rather than a division by zero.
engine::Vector2 WindowFrontEnd::CanvasPoint(float x, float y) const {
    // SDL reports window points; the drawable may be larger on high-density screens.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.window(), &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(window_.width()) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(window_.height()) / static_cast<float>(wh) : 1.0f;
    return mapping_.ToCanvas(x * sx, y * sy);
}

// ImGui sees each event first but does not consume it: the switch runs regardless, so a handler
// that must yield to the help window has to check for that itself. Events without a case go to the
// controllers, which get the same held and tapped sets that keys and mouse buttons feed.
void WindowFrontEnd::HandleEvent(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
        // Only sets flags; BeforeFrame acts on quit_ when the next frame is due, so the frame
        // under way is still finished. A failed screenshot sets quit_ alone, which keeps the two
        // endings apart.
        case SDL_QUIT: quit_ = closedByPlayer_ = true; break;
        case SDL_WINDOWEVENT: HandleWindowEvent(e); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: HandleKey(e); break;
        case SDL_TEXTINPUT:
            if (engine::InputField* field = FocusedField()) SetFieldText(*field, field->text() + e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: HandleMouseButton(e); break;
        case SDL_MOUSEMOTION: HandleMouseMotion(e); break;
        case SDL_MOUSEWHEEL: HandleWheel(e); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: HandleFinger(e); break;
        default: controllers_.HandleEvent(e, held_.held(), &held_.tapped()); break;
    }
}

// The router may still hold a field whose object has been destroyed since; that counts as no
// focus, so callers need only a null check.
engine::InputField* WindowFrontEnd::FocusedField() const {
    engine::InputField* field = router_.focusedField();
    return field && !field->destroyed() ? field : nullptr;
}

// Typed text and backspace both end here, so the recording holds the field's whole new text after
// each change rather than the keystroke. AutomationSession::FieldText plays it back.
void WindowFrontEnd::SetFieldText(engine::InputField& field, const std::string& text) {
    field.SetText(text);
    if (recorder_) recorder_->Command({{"cmd", "field_text"}, {"text", text}});
}

// Records the event before routing it, so in the recording it stands ahead of whatever the widget
// sets off. `onHud`, when given, receives whether the router took the event.
void WindowFrontEnd::Pointer(PointerPhase phase, int id, engine::Vector2 at, bool* onHud) {
    if (recorder_) recorder_->Pointer(phase, id, at);
    bool took = false;
    switch (phase) {
        case PointerPhase::Down: took = router_.Press(id, at, nodes_); break;
        case PointerPhase::Move: took = router_.Move(id, at, nodes_); break;
        case PointerPhase::Up: took = router_.Release(id, at, nodes_); break;
    }
    if (onHud) *onHud = took;
}

// Once the focus is gone, the releases of held keys and buttons may never arrive, and they would
// stay held. So sources, pointers and the camera drag are all let go here.
void WindowFrontEnd::HandleWindowEvent(const SDL_Event& e) {
    if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
    held_.ReleaseAll();
    if (recorder_) recorder_->Command({{"cmd", "release_pointers"}});
    router_.ReleaseAll();
    cameraDrag_ = false;
}

void WindowFrontEnd::HandleFieldKey(engine::InputField& field, const SDL_Event& e) {
    if (e.key.keysym.sym == SDLK_BACKSPACE && !field.text().empty()) {
        // For "aé", the bytes 61 C3 A9, cut starts at 2, finds the continuation byte A9, steps
        // back to the lead byte C3 at 1 and leaves "a".
        const std::string& t = field.text();
        // Drop the whole last UTF-8 character.
        size_t cut = t.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
        SetFieldText(field, t.substr(0, cut));
    } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_ESCAPE) {
        Pointer(PointerPhase::Down, kMousePointer, {-1000, -1000});  // a press on nothing ends editing
        Pointer(PointerPhase::Up, kMousePointer, {-1000, -1000});
    }
}

void WindowFrontEnd::HandleKey(const SDL_Event& e) {
    const bool down = e.type == SDL_KEYDOWN;
    if (engine::InputField* field = FocusedField(); field && down) {
        HandleFieldKey(*field, e);
        return;  // typing goes to the field, not to the motorcycle (releases still count)
    }
    // Repeats are dropped only after a focused field has had the event: holding backspace goes on
    // deleting, while a bound key counts as pressed once.
    if (e.key.repeat) return;
    if (down && (e.key.keysym.sym == SDLK_F11 ||
                 (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
        // The return keeps this press out of held_, so Alt+Enter does not also set off whatever
        // Return is bound to.
        window_.ToggleFullscreen();
        return;
    }
    // Escape and F3 do not return here, so they still reach held_ and can be bound like other
    // keys.
    if (down && e.key.keysym.sym == SDLK_ESCAPE) showHelp_ = false;
    if (down && e.key.keysym.sym == SDLK_F3) showFrameStats_ = !showFrameStats_;
    std::string name = std::string("key:") + SDL_GetKeyName(e.key.keysym.sym);
    if (down) held_.Press(name);
    else held_.Release(name);
}

void WindowFrontEnd::HandleMouseButton(const SDL_Event& e) {
    if (e.button.which == SDL_TOUCH_MOUSEID) return;  // fingers come as finger events
    // A press on the help window is the help window's.
    if (e.type == SDL_MOUSEBUTTONDOWN && showHelp_ && ImGui::GetIO().WantCaptureMouse) return;
    engine::Vector2 p = CanvasPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    // SDL counts buttons from 1, hence the empty first name. Numbers past 5 share the last one, so
    // button 8 becomes "mouse:x2".
    const char* names[] = {"", "left", "middle", "right", "x1", "x2"};
    std::string src = std::string("mouse:") + names[std::min<int>(e.button.button, 5)];
    const bool left = e.button.button == SDL_BUTTON_LEFT;
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        bool onHud = false;
        // Only the left button is offered to the widgets. For the others onHud stays false, so
        // they act as bindings and turn the camera even when pressed over a widget.
        if (left) Pointer(PointerPhase::Down, kMousePointer, p, &onHud);
        if (!onHud) {
            held_.Press(src);
            cameraDrag_ = true;
        }
        return;
    }
    // A release goes to both the widgets and held_, wherever it happens, so a button pressed on
    // the open screen and let go over the HUD does not stay held.
    if (left) Pointer(PointerPhase::Up, kMousePointer, p);
    held_.Release(src);
    cameraDrag_ = false;
}

void WindowFrontEnd::HandleMouseMotion(const SDL_Event& e) {
    if (e.motion.which == SDL_TOUCH_MOUSEID) return;
    // Only a held pointer does anything with a move.
    if (router_.Holding(kMousePointer))
        Pointer(PointerPhase::Move, kMousePointer,
                CanvasPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
    // Several motion events can arrive in one frame, so they add up until MapInput takes the sum.
    // SDL's y grows downward; subtracting it makes upward movement positive, so yrel = -5 adds 5.
    if (cameraDrag_) {
        mouseDelta_.x += static_cast<float>(e.motion.xrel);
        mouseDelta_.y -= static_cast<float>(e.motion.yrel);
    }
}

void WindowFrontEnd::HandleWheel(const SDL_Event& e) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    engine::Vector2 at = CanvasPoint(static_cast<float>(x), static_cast<float>(y));
    // Over a list the wheel scrolls it; anywhere else it brings the camera nearer or farther.
    if (!UiLayout::HitTest(nodes_, at).scroll) {
        // Zoom steps are not recorded as a command, since they reach the world as an axis value in
        // MapInput.
        zoomSteps_ += static_cast<float>(e.wheel.y);
        return;
    }
    if (recorder_)
        recorder_->Command(
            {{"cmd", "wheel"}, {"at", {at.x, at.y}}, {"steps", static_cast<float>(e.wheel.y)}});
    router_.Wheel(at, static_cast<float>(e.wheel.y), nodes_);
}

void WindowFrontEnd::HandleFinger(const SDL_Event& e) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.window(), &ww, &wh);
    // SDL gives finger positions as fractions of the window, so 0.5 across a window of 1280 points
    // becomes 640, the unit CanvasPoint expects.
    engine::Vector2 p =
        CanvasPoint(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
    // Keeping the low 30 bits makes the id fit an int and never negative, so a finger cannot share
    // an id with kMousePointer.
    int id = static_cast<int>(e.tfinger.fingerId & 0x3fffffff);
    const PointerPhase phase = e.type == SDL_FINGERDOWN     ? PointerPhase::Down
                               : e.type == SDL_FINGERMOTION ? PointerPhase::Move
                                                            : PointerPhase::Up;
    Pointer(phase, id, p);
}

// Carries out a click that an input binding asks for. A hidden or absent object is passed over and
// not recorded, and an object with both components is clicked as a button.
void WindowFrontEnd::ClickButtonNamed(const std::string& name) {
    engine::Object* obj = world_.scene().Find(name);
    if (!obj || !obj->activeInHierarchy()) return;
    if (recorder_) recorder_->Command({{"cmd", "click"}, {"name", name}});
    if (auto* b = obj->GetComponent<engine::Button>()) b->Click();
    else if (auto* t = obj->GetComponent<engine::Toggle>()) t->Click();
}

// Turns this frame's sources into axes, keys and clicks. Map needs last frame's held set and Apply
// last frame's result, so previousHeld_ and lastMapped_ are replaced only after the call that
// reads them.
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
    // Acts on the change from up to held, so keeping the key down switches the help window once
    // and not in every frame.
    if (helpHeld && !helpKeyWasHeld_) showHelp_ = !showHelp_;
    helpKeyWasHeld_ = helpHeld;

    // Written every frame, also when zero, so the view stops turning when the mouse rests. A drag
    // of 30 pixels gives 30 * 0.1 = 3. The sums are cleared afterwards so no movement counts
    // twice.
    world_.input.SetAxis(names::kMouseXAxis, mouseDelta_.x * kLookPerPixel);
    world_.input.SetAxis(names::kMouseYAxis, mouseDelta_.y * kLookPerPixel);
    world_.input.SetAxis(names::kZoomAxis, zoomSteps_);
    mouseDelta_ = {};
    zoomSteps_ = 0.0f;
    int x = 0, y = 0;
    // The pointer state is polled here, apart from the press and move events that Pointer routes
    // to the widgets.
    Uint32 buttons = SDL_GetMouseState(&x, &y);
    world_.input.SetPointer(CanvasPoint(static_cast<float>(x), static_cast<float>(y)),
                            (buttons & SDL_BUTTON_LMASK) != 0);
}

// The scene's current camera; without one, the default view.
CameraPose WindowFrontEnd::Camera() const {
    CameraPose pose;
    DrawListBuilder::SceneCamera(world_, pose);
    // The renderer draws no farther than the graphics quality affords.
    if (const auto* q = world_.FindSystem<engine::QualitySettings>())
        pose.farClip = std::min(pose.farClip, RenderQuality::ForLevel(q->level()).drawDistance);
    return pose;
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
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::PushFont(hud_.regular());
    // ImGui clears showHelp_ through the pointer when the player uses the window's close button.
    if (ImGui::Begin("Controles", &showHelp_,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse)) {
        ImGui::SetWindowFontScale(0.55f * mapping_.scale);
        for (const std::string& l : bindings_.HelpLines()) ImGui::TextUnformatted(l.c_str());
        ImGui::Separator();
        ImGui::TextUnformatted("Botões da tela: clique ou toque. Arrastar fora deles gira a câmera.");
        ImGui::TextUnformatted("Roda do mouse: aproximar / afastar a câmera. F11: tela cheia. Esc: fechar.");
        std::string path = (engine::StoragePaths::ConfigDir() / "controls.json").string();
        ImGui::Text("Edite %s para mudar os controles.", path.c_str());
        // The message is passed as an argument, not as the format, so a percent sign in it is
        // printed as it stands.
        if (!notice_.empty()) ImGui::TextColored(ImVec4(1, 0.6f, 0.3f, 1), "%s", notice_.c_str());
    }
    // ImGui wants End after every Begin, even one that returned false, so it stands outside the
    // if.
    ImGui::End();
    ImGui::PopFont();
}

void WindowFrontEnd::DrawFrameStats() {
    if (!showFrameStats_) return;
    const SceneRenderer::Stats& s = renderer_.stats();
    char gpu[32] = "n/d";
    // A negative gpuMs leaves the text at "n/d".
    if (s.gpuMs >= 0) std::snprintf(gpu, sizeof gpu, "%.1f ms", s.gpuMs);
    char text[192];
    std::snprintf(text, sizeof text,
                  "%.0f fps   %d chamadas   %ld triângulos\nCPU %.1f ms   GPU %s   sombras %d",
                  static_cast<double>(ImGui::GetIO().Framerate), s.drawCalls, s.triangles, s.cpuMs, gpu,
                  s.shadowCasters);
    ImDrawList& dl = *ImGui::GetForegroundDrawList();
    const float px = 16.0f * mapping_.scale;
    const ImVec2 size = hud_.regular()->CalcTextSizeA(px, FLT_MAX, 0, text);
    // Under the scene's own frame-time line in the corner.
    const float top = 34.0f * mapping_.scale;
    // The box runs from 8 to 16 + size.x and the text starts at 12, which leaves 4 pixels on
    // either side; the height is padded the same way.
    dl.AddRectFilled(ImVec2(8, top), ImVec2(16 + size.x, top + 8 + size.y), IM_COL32(0, 0, 0, 160), 4);
    dl.AddText(hud_.regular(), px, ImVec2(12, top + 4), IM_COL32(255, 255, 255, 255), text);
}

void WindowFrontEnd::DrawHud() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // The background list lies beneath ImGui's windows, so the help window covers the HUD, while
    // the hint and the statistics use the foreground list.
    hud_.Draw(nodes_, mapping_, router_, *ImGui::GetBackgroundDrawList());
    DrawHelp();
    DrawFrameStats();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

int WindowFrontEnd::Run(long frames, const std::string& screenshot, InputRecording* recorder) {
    controllers_.OpenAll();
    frames_ = frames;
    screenshot_ = screenshot;
    recorder_ = recorder;
    // A counted or recorded run (screenshots, tests, replays) steps fixed frames, so it repeats.
    fixedFrames_ = !screenshot.empty() || frames >= 0 || recorder;
    freq_ = static_cast<double>(SDL_GetPerformanceFrequency());
    // Taken right before the loop, so the time spent loading does not count toward the first
    // frame.
    last_ = SDL_GetPerformanceCounter();
    FrameLoop loop(world_);
    loop.SetDrainOneShots(false);  // the sound mirror takes them
    if (recorder_) recorder_->Attach(world_.input, loop);
    loop.Run(*this, frames);
    framesRun_ = loop.frame();
    if (recorder_) recorder_->Detach(world_.input);
    return exitCode_;
}

// Starts a frame, or ends the run by returning false. frameStart_ is taken before the events are
// handled, as FrameSeconds and CapFrameRate both measure from it.
bool WindowFrontEnd::BeforeFrame(FrameLoop&) {
    if (quit_) return false;
    frameStart_ = SDL_GetPerformanceCounter();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    MapInput();
    return true;
}

// Measures from one frame's start to the next, so drawing, swapping and waiting are included. The
// clamp keeps a stall from becoming one huge step: after 2 seconds the world still gets 0.25.
float WindowFrontEnd::FrameSeconds(FrameLoop&) {
    float dt = static_cast<float>(static_cast<double>(frameStart_ - last_) / freq_);
    last_ = frameStart_;
    if (fixedFrames_) dt = FrameLoop::kFrameSeconds;
    return std::clamp(dt, 0.0f, 0.25f);
}

void WindowFrontEnd::AfterFrame(FrameLoop& loop, float dt) {
    Draw(dt);
    audio_.Update(world_);
    const int w = window_.width(), h = window_.height();

    // The picture is read before Swap, because the back buffer's contents are undefined
    // afterwards.
    if (frames_ >= 0 && loop.frame() == frames_ && !screenshot_.empty()) TakeScreenshot(w, h);
    window_.Swap();
    // A recorded game plays its fixed frames at no more than 60 a second, so it keeps to real time
    // on a fast screen; a counted run (tests, screenshots) goes as fast as it can.
    if (!fixedFrames_ || (recorder_ && frames_ < 0)) CapFrameRate(recorder_ ? 60 : 0);
}

void WindowFrontEnd::TakeScreenshot(int w, int h) {
    std::string error;
    if (!Screenshot::Capture(w, h, screenshot_, error)) {
        std::cerr << "quirandel: " << error << "\n";
        exitCode_ = 1;
        quit_ = true;
        return;
    }
    std::cout << "quirandel: wrote " << screenshot_ << " (" << w << "x" << h << ")\n";
}

void WindowFrontEnd::CapFrameRate(int highest) {
    // The frame cap of the quality settings (vsync may already hold us back), or `highest` when lower.
    const auto* q = world_.FindSystem<engine::QualitySettings>();
    // A rate of 0 means no cap. With `highest` at 60, a setting of 120 gives 60, a setting of 30
    // stays 30 and no setting gives 60.
    int rate = q && q->targetFrameRate() > 0 ? q->targetFrameRate() : 0;
    if (highest > 0 && (rate <= 0 || rate > highest)) rate = highest;
    if (rate <= 0) return;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / freq_;
    // At 60 a second with 10 ms spent, wait is 16.7 - 10 = 6.7 ms and SDL_Delay gets 6. Rounding
    // down, and skipping waits of a millisecond or less, avoids overshooting the frame.
    double wait = 1.0 / rate - spent;
    if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

// Refreshes mapping_ and nodes_ first, since DrawHud and the next frame's events depend on them.
// Particles move on by dt before their quads are built along the camera's right and up axes, which
// turns them to face it. The HUD comes last, over the scene.
void WindowFrontEnd::Draw(float dt) {
    const int w = window_.width(), h = window_.height();
    mapping_ = CanvasMapping::ForWindow(static_cast<float>(w), static_cast<float>(h));
    UiLayout::Collect(world_, nodes_);
    particles_.Step(world_, dt);
    CameraPose pose = Camera();
    DrawListBuilder::Build(world_, pose, h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f,
                           drawList_);
    particles_.AppendQuads(pose.rotation * engine::Vector3::right(), pose.rotation * engine::Vector3::up(),
                           drawList_);
    renderer_.Draw(drawList_, w, h);
    DrawHud();
}

bool WindowFrontEnd::Capture(const std::string& file, std::string& error) {
    // A step of 0 leaves the particles' time where it is, so taking a picture does not move them
    // on.
    Draw(0.0f);
    const bool ok = Screenshot::Capture(window_.width(), window_.height(), file, error);
    window_.Swap();
    return ok;
}

}  // namespace quirandel::app

#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/PointerRouter.h"
#include "app/UiLayout.h"
#include "app/automation/InputRecording.h"

namespace engine {
class World;
class Object;
}  // namespace engine

namespace quirandel::app {

class FrameLoop;
class WindowFrontEnd;
struct Options;

// Carries out the automation commands on a running game: input, widget presses, operations, the
// state and the texts on screen, checks. The drivers (the automate command reading standard input,
// the replay reading a recording) run the frames a step asks for through the shared frame loop.
class AutomationSession {
public:
    // What one command came to.
    struct Answer {
        nlohmann::json json;  // the answer line (a step's is completed once its frames ran)
        long stepFrames = 0;  // frames to run before answering
        bool quit = false;
        bool malformed = false;  // the command itself is wrong (exit status 2)
        bool failedExpect = false;
    };

    AutomationSession(engine::World& world, FrameLoop& loop, const Options& opts);
    ~AutomationSession();

    Answer ExecuteLine(std::string_view line);
    Answer Execute(const nlohmann::json& command);
    // After each frame: lets go of the keys a tap pressed.
    void AfterFrame();
    // The answer of a step once its frames ran.
    nlohmann::json StepAnswer() const;
    void SetRecorder(InputRecording* recorder) { recorder_ = recorder; }

    // Every axis and key name a script may set.
    static const std::vector<std::string>& AxisNames();
    static const std::vector<std::string>& KeyNames();

private:
    nlohmann::json Dispatch(const std::string& cmd, const nlohmann::json& c, Answer& answer);
    nlohmann::json Step(const nlohmann::json& c, Answer& answer);
    nlohmann::json Axis(const nlohmann::json& c);
    nlohmann::json Key(const nlohmann::json& c, bool tap);
    nlohmann::json Press(const nlohmann::json& c);
    nlohmann::json PressObject(engine::Object& target, const engine::Object* widget);
    nlohmann::json Invoke(const nlohmann::json& c);
    nlohmann::json Record();
    nlohmann::json Settings();
    nlohmann::json Type(const nlohmann::json& c);
    nlohmann::json Slide(const nlohmann::json& c);
    nlohmann::json Toggle(const nlohmann::json& c);
    nlohmann::json Texts();
    nlohmann::json Teleport(const nlohmann::json& c);
    nlohmann::json Expect(const nlohmann::json& c, Answer& answer);
    nlohmann::json Screenshot(const nlohmann::json& c);
    // The commands a recording holds beyond the script's own.
    nlohmann::json PointerEvent(const nlohmann::json& c);
    nlohmann::json PointerAt(const nlohmann::json& c);
    nlohmann::json Click(const nlohmann::json& c);
    nlohmann::json FieldText(const nlohmann::json& c);

    // The widget a command names by "widget" (a registry path), ready for input.
    engine::Object* Widget(const nlohmann::json& c, std::string& error);
    const std::vector<UiNode>& Nodes();

    engine::World& world_;
    FrameLoop& loop_;
    const Options& opts_;
    PointerRouter router_;
    std::vector<UiNode> nodes_;
    std::vector<std::string> tapped_;  // keys to let go after the next frame
    InputRecording* recorder_ = nullptr;
    std::unique_ptr<WindowFrontEnd> window_;  // made on the first screenshot
};

}  // namespace quirandel::app

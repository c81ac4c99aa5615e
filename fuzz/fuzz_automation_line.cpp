// The automation protocol's lines on any bytes: every line gets one answer that is a JSON object
// saying ok or not, and the session never crashes or hangs, whatever the command asks for.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/Cli.h"
#include "app/FrameLoop.h"
#include "app/GameSession.h"
#include "app/automation/AutomationSession.h"
#include "content/GameScene.h"
#include "content/bike/MotoModel.h"
#include "content/city/TestTrack.h"
#include "engine/loop/World.h"

namespace {

// One session on the test track for the whole run: building the city for every input would make
// the fuzzer crawl, and the commands reach the same code on the track.
struct Fixture {
    quirandel::app::Options opts;
    std::unique_ptr<quirandel::app::GameSession> session;
    std::unique_ptr<quirandel::app::FrameLoop> loop;
    std::unique_ptr<quirandel::app::AutomationSession> commands;

    Fixture() {
        opts.headless = true;
        // Saves and settings an operation writes go to a scratch folder, never the user's.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quirandel-fuzz-automate-XXXXXX").string();
        const std::filesystem::path scratch(mkdtemp(pattern.data()));
        opts.dataDir = (scratch / "data").string();
        opts.configDir = (scratch / "config").string();
        session = std::make_unique<quirandel::app::GameSession>(opts);
        session->world.BuildScene("fuzz", [](engine::Scene& s) {
            quirandel::content::BuildTestTrack(s);
            quirandel::content::MotoModel model;
            std::string problems;
            if (quirandel::content::LoadMotoModel(QUIRANDEL_CONTENT_DIR, Save::Motos::Fan125, model,
                                                  problems))
                quirandel::content::BuildRidingRig(s, model, quirandel::content::kTestTrackStart, true);
        });
        loop = std::make_unique<quirandel::app::FrameLoop>(session->world);
        commands = std::make_unique<quirandel::app::AutomationSession>(session->world, *loop, opts);
    }
};

constexpr long kMostFramesAnInputRuns = 5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        quirandel::app::AutomationSession::Answer a = f.commands->ExecuteLine(line);
        for (long i = 0; i < std::min(a.stepFrames, kMostFramesAnInputRuns); ++i) {
            f.loop->Step(quirandel::app::FrameLoop::kFrameSeconds);
            f.commands->AfterFrame();
        }
        const nlohmann::json& answer = a.stepFrames > 0 ? f.commands->StepAnswer() : a.json;
        if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean()) std::abort();
        if (!answer["ok"].get<bool>() && !answer.contains("error")) std::abort();
    }
    return 0;
}

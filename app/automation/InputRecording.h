#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"

namespace quirandel::app {

class FrameLoop;

enum class PointerPhase { Down, Move, Up };

// An input recording: a header line (version, content fingerprint, seed, start), then one JSON line
// per input change, each an automation command with the frame it came before ("f"), then the
// final state snapshot. Replaying the commands at their frames gives the same run.
class InputRecording : public engine::Input::Listener {
public:
    static constexpr int kFormat = 1;

    // Creates `path` and writes the header. False with the reason when the file can't be made.
    bool Open(const std::string& path, const nlohmann::json& header, std::string& error);
    // Listens to every write into `input`, timed by `loop`'s frame count.
    void Attach(engine::Input& input, const FrameLoop& loop);
    void Detach(engine::Input& input);

    // A change that doesn't go through the named input (a widget press, a typed text ...).
    void Command(nlohmann::json command);
    void Pointer(PointerPhase phase, int id, engine::Vector2 at);
    // The last line: the state the run ended in (after Detach, at the frame the loop ended on).
    void Finish(const nlohmann::json& state);
    bool open() const { return out_.is_open(); }

    // A fingerprint of every file under `dir` (paths and bytes), so a replay on other content says so.
    static std::string ContentFingerprint(const std::string& dir);
    // The files directly in `dir` (the save or the settings a run starts from), by name, their bytes
    // in hex, so a replay starts from the same ones wherever it runs.
    static nlohmann::json DirectoryFiles(const std::filesystem::path& dir);
    // Writes such files into `dir`; false with the reason for a malformed list or a failed write.
    static bool WriteDirectoryFiles(const nlohmann::json& files, const std::filesystem::path& dir,
                                    std::string& error);

    void AxisWritten(std::string_view name, float value) override;
    void KeyWritten(std::string_view name, bool held) override;
    void PointerWritten(engine::Vector2 position, bool held) override;
    void AllReleased() override;

private:
    void Write(const nlohmann::json& line);

    std::ofstream out_;
    const FrameLoop* loop_ = nullptr;
    long lastFrame_ = 0;
};

}  // namespace quirandel::app

// What an input recording hears: every write that changes what the next latch reads, once, and
// nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace {

class Log : public engine::Input::Listener {
public:
    void AxisWritten(std::string_view name, float value) override {
        lines.push_back("axis " + std::string(name) + "=" + std::to_string(value));
    }
    void KeyWritten(std::string_view name, bool held) override {
        lines.push_back("key " + std::string(name) + (held ? " down" : " up"));
    }
    void PointerWritten(engine::Vector2 p, bool held) override {
        lines.push_back("pointer " + std::to_string(static_cast<int>(p.x)) + "," +
                        std::to_string(static_cast<int>(p.y)) + (held ? " held" : ""));
    }
    void AllReleased() override { lines.push_back("release all"); }
    std::vector<std::string> lines;
};

TEST(InputListener, hearsEachChangeOnceAndNoRepeats) {
    engine::Input input;
    Log log;
    input.SetListener(&log);
    input.SetAxis("FIXO", 1.0f);
    input.SetAxis("FIXO", 1.0f);  // no change
    input.SetKey("R", true);
    input.SetKey("R", true);   // no change
    input.SetKey("R", false);  // a tap inside one frame: both writes count
    input.SetPointer({10, 20}, false);
    input.SetPointer({10, 20}, false);
    input.SetPointer({10, 20}, true);
    input.Latch();
    input.ReleaseAll();
    input.SetListener(nullptr);
    input.SetAxis("FIXO", 0.5f);  // nobody listens
    EXPECT_EQ(log.lines, (std::vector<std::string>{"axis FIXO=1.000000", "key R down", "key R up",
                                                   "pointer 10,20", "pointer 10,20 held", "release all"}));
}

TEST(InputListener, aFirstWriteOfZeroStillCounts) {
    // A replay must set an axis the recording saw written, even to the value it reads anyway.
    engine::Input input;
    Log log;
    input.SetListener(&log);
    input.SetAxis("Embreagem", 0.0f);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"axis Embreagem=0.000000"}));
}

}  // namespace

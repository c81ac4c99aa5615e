#pragma once
#include <functional>
#include <string_view>

namespace engine {

// The diagnostic log: plain lines, no levels. Lines go to standard error unless a sink is set
// (the tests capture them there).
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void Line(std::string_view line);
    // Replaces the sink; an empty sink restores standard error. Returns the previous one.
    static Sink SetSink(Sink sink);
};

}  // namespace engine

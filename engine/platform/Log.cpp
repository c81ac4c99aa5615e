/*
 * Passes each line to the installed sink, or to stderr when there is none, with one mutex guarding
 * both output and sink changes.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

namespace engine {

namespace {

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

}  // namespace

void Log::Line(std::string_view line) {
    std::lock_guard lock(SinkMutex());
    if (const Sink& sink = CurrentSink()) {
        // Runs with the mutex held, so a sink must not call Line or SetSink itself.
        sink(line);
        return;
    }
    std::string out(line);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    return std::exchange(CurrentSink(), std::move(sink));
}

}  // namespace engine

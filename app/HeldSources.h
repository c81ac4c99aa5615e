#pragma once
#include <set>
#include <string>

namespace quirandel::app {

// The input sources (keys, mouse and controller buttons) held down, as the front end reads them
// once a frame. A source pressed and let go between two frames still counts as held in the next
// one, so a quick tap is never lost.
class HeldSources {
public:
    void Press(const std::string& source) {
        held_.insert(source);
        tapped_.insert(source);
    }
    void Release(const std::string& source) { held_.erase(source); }
    // Lets go of every source whose name starts with `prefix` ("pad:" when a controller goes).
    void ReleaseAll(const std::string& prefix = "");
    // What counts as held this frame; forgets the taps.
    std::set<std::string> Frame();

    // For code that keeps its own set (controllers): what was held and what was pressed.
    std::set<std::string>& held() { return held_; }
    std::set<std::string>& tapped() { return tapped_; }

private:
    std::set<std::string> held_, tapped_;
};

}  // namespace quirandel::app

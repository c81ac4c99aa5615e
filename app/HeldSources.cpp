/*
 * Drops input sources by name prefix and merges held sources with pending taps for the frame.
 */
#include "app/HeldSources.h"

#include <algorithm>

namespace quirandel::app {

void HeldSources::ReleaseAll(const std::string& prefix) {
    auto starts = [&](const std::string& s) { return s.rfind(prefix, 0) == 0; };
    std::erase_if(held_, starts);
    // Pending taps go too, or the next Frame would still report them.
    std::erase_if(tapped_, starts);
}

std::set<std::string> HeldSources::Frame() {
    std::set<std::string> now = held_;
    now.insert(tapped_.begin(), tapped_.end());
    tapped_.clear();
    return now;
}

}  // namespace quirandel::app

#pragma once
#include <string>

namespace quirandel::app {

// Writes the picture in the back buffer (read before the swap) as a PNG.
class Screenshot {
public:
    static bool Capture(int width, int height, const std::string& path, std::string& error);
};

}  // namespace quirandel::app

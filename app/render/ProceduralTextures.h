#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quirandel::app {

// The surfaces' pictures, painted by code when the renderer starts (no image files ship). Each is
// an RGBA image that tiles in both directions: RGB multiplies the surface's own colour, alpha marks
// what glows when the material's emission is on (the windows of a facade at night).
class ProceduralTextures {
public:
    enum class Kind { Asphalt, Sidewalk, Kerb, Grass, Facade, Roof, Clouds };
    struct Image {
        int size = 0;  // square
        std::vector<uint8_t> rgba;
        uint8_t r(int x, int y) const { return rgba[Index(x, y)]; }
        uint8_t a(int x, int y) const { return rgba[Index(x, y) + 3]; }
        size_t Index(int x, int y) const {
            return (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
        }
    };

    // The picture a material names (its mainTexture), or false for a name with none.
    static bool KindOf(const std::string& name, Kind& kind);
    static Image Paint(Kind kind);
    // Metres of surface one repeat of the picture covers.
    static float MetresPerRepeat(Kind kind);
};

}  // namespace quirandel::app

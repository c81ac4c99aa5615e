/*
 * Paints square RGBA tiles from hashed noise and simple geometry. Paint picks a painter by kind;
 * each painter gives Fill a function that is called once per pixel and writes its colour through
 * Put. Nothing depends on a clock or random state, so a kind gives the same picture every time.
 * The counts of slabs, stones and windows in the painters go with the sizes in MetresPerRepeat,
 * and the two must change together.
 */
#include "app/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>

namespace quirandel::app {

namespace {

using Kind = ProceduralTextures::Kind;
using Image = ProceduralTextures::Image;

// Pixels a side; the noise and the joint widths are given as fractions of the picture, but the
// thinnest joints are only a pixel or two wide at this size.
constexpr int kSize = 128;

// A repeatable hash of a lattice point, in [0, 1).
float Hash(int x, int y, uint32_t seed) {
    // The arithmetic is unsigned so that overflow wraps in a defined way, and negative coordinates
    // convert cleanly.
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 24 bits, which a float holds exactly, and divides by 2^24, so the result never reaches
    // 1.
    return static_cast<float>((h ^ (h >> 16)) & 0xffffffu) / 16777216.0f;
}

// Smooth value noise with `cells` lattice cells a side, wrapping at the image edge so it tiles.
float Noise(float x, float y, int cells, uint32_t seed) {
    const float fx = x * static_cast<float>(cells), fy = y * static_cast<float>(cells);
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        // The double remainder also brings negative indices into range: with 4 cells, 4 becomes 0
        // and -1 becomes 3. The right edge thus blends towards the same values the left edge
        // starts from.
        return Hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
    };
    // The smoothstep curve is flat at both ends, which hides creases along the cell borders.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Adds three layers of noise, each twice as fine as the last. The weights sum to 1, so the result
// stays in the range of Noise, and whole-number cell counts keep the sum tiling.
float Fractal(float x, float y, int cells, uint32_t seed) {
    return 0.5f * Noise(x, y, cells, seed) + 0.3f * Noise(x, y, cells * 2, seed + 1) +
           0.2f * Noise(x, y, cells * 4, seed + 2);
}

// Clamps each channel and rounds to the nearest byte, so painters may overshoot 1. Alpha defaults
// to 0, meaning no glow.
void Put(Image& img, int x, int y, float r, float g, float b, float a = 0) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const size_t i = img.Index(x, y);
    img.rgba[i] = byte(r);
    img.rgba[i + 1] = byte(g);
    img.rgba[i + 2] = byte(b);
    img.rgba[i + 3] = byte(a);
}

// v runs up the picture (y = 0 is the bottom row as uploaded: ground level on a wall).
template <class F>
Image Fill(F pixel) {
    // Pixels are sampled at their centres, so u and v run from about 0.004 to 0.996 and never
    // reach 1. Painters rely on this when they cut u * 4 to a whole index.
    Image img;
    img.size = kSize;
    img.rgba.resize(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            pixel(img, x, y, (static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
    return img;
}

Image Asphalt() {
    return Fill([](Image& img, int x, int y, float u, float v) {
        const float grain = Hash(x, y, 11) * 0.12f + Fractal(u, v, 4, 3) * 0.18f;
        // Noise above 0.72 is uncommon, so the repairs come out as scattered blotches with hard
        // edges.
        const float patch = Noise(u, v, 3, 7) > 0.72f ? -0.06f : 0.0f;  // older, darker repairs
        const float g = 0.78f + grain + patch;
        Put(img, x, y, g, g, g * 1.02f);
    });
}

Image Sidewalk() {
    // Square slabs half a metre a side, with darker joints.
    return Fill([](Image& img, int x, int y, float u, float v) {
        // The picture covers 2 m, so four slabs fit across it. A slab is 32 pixels wide and the
        // 0.04 limit takes in one of them.
        const float su = std::fmod(u * 4, 1.0f), sv = std::fmod(v * 4, 1.0f);
        const bool joint = su < 0.04f || sv < 0.04f;
        // Numbers the slabs 0 to 15, so that one hash gives a whole slab its shade: u = 0.6, v =
        // 0.3 gives 2 + 4 * 1 = 6.
        const int slab = static_cast<int>(u * 4) + 4 * static_cast<int>(v * 4);
        const float g = joint ? 0.62f : 0.88f + Hash(slab, 0, 5) * 0.1f + Hash(x, y, 9) * 0.04f;
        Put(img, x, y, g, g, g);
    });
}

Image Kerb() {
    // Painted kerb stones: a light top band over a plain face, a joint every metre.
    return Fill([](Image& img, int x, int y, float u, float v) {
        const bool joint = std::fmod(u * 2, 1.0f) < 0.03f;
        // The joint is tested first, so it cuts through the light band as well as the face.
        const float g = joint ? 0.55f : (v > 0.8f ? 1.0f : 0.8f + Hash(x, y, 4) * 0.06f);
        Put(img, x, y, g, g, g);
    });
}

Image Grass() {
    return Fill([](Image& img, int x, int y, float u, float v) {
        const float n = Fractal(u, v, 4, 21), blade = Hash(x, y, 23);
        const float g = 0.72f + n * 0.3f + blade * 0.1f;
        // Red and blue sit a little under green, giving a slight green tint on top of the
        // material's colour.
        Put(img, x, y, g * 0.95f, g, g * 0.9f);
    });
}

// One storey of one bay, three metres square: plastered wall, a window with frame and sill in
// the middle. The glass is marked to glow at night.
Image Facade() {
    return Fill([](Image& img, int x, int y, float u, float v) {
        const float wall = 0.88f + Fractal(u, v, 8, 31) * 0.1f;
        // Fractions of the 3 m bay: the opening is 1.38 m wide and 1.5 m high, starting about 1 m
        // up, with a frame 7.5 cm thick. The last frame test adds an upright bar in the middle.
        const float left = 0.27f, right = 0.73f, bottom = 0.33f, top = 0.83f, frame = 0.025f;
        const bool inWindow = u > left && u < right && v > bottom && v < top;
        const bool inFrame = inWindow && (u < left + frame || u > right - frame || v < bottom + frame ||
                                          v > top - frame || std::fabs(u - 0.5f) < frame * 0.5f);
        const bool sill = u > left - 0.03f && u < right + 0.03f && v > bottom - 0.04f && v <= bottom;
        const bool band = v < 0.03f;  // the floor line between storeys
        // The order matters: the frame lies inside the window area, so it has to be taken out
        // before the glass is painted.
        if (inFrame) Put(img, x, y, 0.95f, 0.95f, 0.93f);
        else if (inWindow) {
            const float sky = 0.25f + 0.25f * (v - bottom) / (top - bottom);  // the sky's reflection
            // Only the glass gets alpha 1. Halfway up the window sky is 0.375, which gives a
            // bluish 0.30, 0.36, 0.49.
            Put(img, x, y, sky * 0.8f, sky * 0.95f, sky * 1.3f, 1.0f);
        } else if (sill || band) Put(img, x, y, 0.7f, 0.7f, 0.7f);
        else Put(img, x, y, wall, wall, wall);
    });
}

Image Roof() {
    return Fill([](Image& img, int x, int y, float u, float v) {
        const float g = 0.6f + Fractal(u, v, 8, 41) * 0.2f + Hash(x, y, 43) * 0.12f;
        Put(img, x, y, g, g, g);
    });
}

// White cloud cover in alpha over a clear sky: soft heaps with gaps.
Image Clouds() {
    return Fill([](Image& img, int x, int y, float u, float v) {
        const float n = Fractal(u, v, 4, 51);
        // Noise up to 0.48 is clear sky and from 0.73 full cloud; 0.6 gives a cover of 0.48. Here
        // alpha means cover, not glow.
        const float cover = std::clamp((n - 0.48f) * 4.0f, 0.0f, 1.0f);
        const float shade = 0.85f + 0.15f * Noise(u, v, 8, 53);
        Put(img, x, y, shade, shade, shade, cover);
    });
}

}  // namespace

// Matches the whole name exactly, case included. When nothing matches, kind is left untouched.
bool ProceduralTextures::KindOf(const std::string& name, Kind& kind) {
    static const std::pair<const char*, Kind> kNames[] = {
        {"asfalto", Kind::Asphalt}, {"calcada", Kind::Sidewalk}, {"meio-fio", Kind::Kerb},
        {"grama", Kind::Grass},     {"fachada", Kind::Facade},   {"telhado", Kind::Roof},
        {"nuvens", Kind::Clouds}};
    for (const auto& [n, k] : kNames)
        if (name == n) {
            kind = k;
            return true;
        }
    return false;
}

ProceduralTextures::Image ProceduralTextures::Paint(Kind kind) {
    switch (kind) {
        case Kind::Asphalt: return Asphalt();
        case Kind::Sidewalk: return Sidewalk();
        case Kind::Kerb: return Kerb();
        case Kind::Grass: return Grass();
        case Kind::Facade: return Facade();
        case Kind::Roof: return Roof();
        case Kind::Clouds: return Clouds();
    }
    // Reached only for a value outside the enum.
    return Asphalt();
}

float ProceduralTextures::MetresPerRepeat(Kind kind) {
    switch (kind) {
        case Kind::Asphalt: return 6.0f;
        case Kind::Sidewalk: return 2.0f;
        case Kind::Kerb: return 2.0f;
        case Kind::Grass: return 5.0f;
        // One repeat is one storey of one bay, so walls should measure in multiples of 3 m to
        // avoid cut windows.
        case Kind::Facade: return 3.0f;
        case Kind::Roof: return 4.0f;
        case Kind::Clouds: return 1.0f;
    }
    return 1.0f;
}

}  // namespace quirandel::app

/*
 * Draws a scene from above on the CPU and paints map marks over it. Draw chooses the ground
 * rectangle and scale, Faces turns the scene's meshes into shaded world-space triangles, and a
 * Canvas rasterises them with a height buffer that keeps the highest surface. Contours, arrows,
 * waypoints and place discs come afterwards and ignore that buffer, so the triangles must go first
 * and later discs cover earlier ones. Ground points are (x, z) with north up, while picture rows
 * grow downwards; Canvas converts between the two.
 */
#include "content/city/CityMap.h"

#include <algorithm>
#include <cmath>

#include "content/city/CityBlocks.h"
#include "content/city/CityTerrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

namespace quirandel::content {

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Pairs the picture with the height of the surface painted at each pixel. Put and Darken ignore
// coordinates outside the picture, so Disc and Line may run over its edges without clipping.
class Canvas {
public:
    Canvas(Vector2 lo, Vector2 hi, float mpp) : lo_(lo), hi_(hi), mpp_(mpp) {
        // Rounded up so a partial pixel at the far edge is still covered: 100.5 m at 1 m per pixel
        // gives 101 columns. `mpp` must be above zero.
        image.width = static_cast<int>(std::ceil((hi.x - lo.x) / mpp));
        image.height = static_cast<int>(std::ceil((hi.y - lo.y) / mpp));
        image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3, 0);
        // Starting at minus infinity lets the first triangle on a pixel win at any height,
        // including ground below zero.
        heights_.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), -INFINITY);
        // Needs the image sized above. This green stays visible wherever no triangle lands.
        Fill({0.25f, 0.45f, 0.22f});
    }

    // Pixel coordinates of a ground point (x right, north up).
    Vector2 Pixel(float x, float z) const { return {(x - lo_.x) / mpp_, (hi_.y - z) / mpp_}; }

    void Fill(Color c) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) Put(x, y, c);
    }

    // Darkens the pixel by `f` (0..1).
    void Darken(int x, int y, float f) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        // Rows follow one another with three bytes per pixel: x = 2, y = 1 in a picture 100 wide
        // starts at (100 + 2) * 3 = 306.
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
        for (int k = 0; k < 3; ++k)
            image.pixels[i + static_cast<size_t>(k)] =
                static_cast<uint8_t>(image.pixels[i + static_cast<size_t>(k)] * (1 - f));
    }
    // The ground point at the centre of a pixel.
    Vector2 Ground(int x, int y) const {
        return {lo_.x + (static_cast<float>(x) + 0.5f) * mpp_, hi_.y - (static_cast<float>(y) + 0.5f) * mpp_};
    }

    void Put(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
        // Clamped first, because shading can push a channel above 1 and converting a float beyond
        // the byte's range is undefined. Adding 0.5 rounds to nearest, so 0.5 becomes 128.
        image.pixels[i] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
        image.pixels[i + 1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
        image.pixels[i + 2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    }

    // A triangle seen from above: a pixel is painted where the triangle is the highest thing yet.
    void Triangle(Vector2 a, Vector2 b, Vector2 c, float ya, float yb, float yc, Color color) {
        // Twice the signed area. Dividing the weights by it cancels the sign, so triangles of
        // either winding are filled.
        float area = Edge(a, b, c);
        // A triangle seen edge-on has almost no area, and dividing by it would give meaningless
        // weights.
        if (std::abs(area) < 1e-6f) return;
        // The box is cut to the picture because heights_ is indexed below without a bounds test. A
        // triangle wholly outside leaves an empty range.
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(image.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(image.height - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                float w0 = Edge(b, c, p) / area, w1 = Edge(c, a, p) / area, w2 = Edge(a, b, p) / area;
                // A pixel centre exactly on an edge has a zero weight and passes, so triangles
                // sharing an edge leave no gap.
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                float height = w0 * ya + w1 * yb + w2 * yc;
                float& top = heights_[static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                                      static_cast<size_t>(x)];
                // Equal heights do not skip, so among surfaces at the same level the one drawn
                // last shows.
                if (height < top) continue;
                top = height;
                Put(x, y, color);
            }
        }
    }

    void Disc(Vector2 centre, float radius, Color fill, Color outline) {
        for (int y = static_cast<int>(centre.y - radius - 1); y <= static_cast<int>(centre.y + radius + 1);
             ++y) {
            for (int x = static_cast<int>(centre.x - radius - 1);
                 x <= static_cast<int>(centre.x + radius + 1); ++x) {
                float d =
                    Vector2::Distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, centre);
                // The outer 1.2 pixels form the rim: a radius of 4.5 is filled up to 3.3 and
                // outlined from there. Radii are in pixels, so discs keep their size at any scale.
                if (d <= radius - 1.2f) Put(x, y, fill);
                else if (d <= radius) Put(x, y, outline);
            }
        }
    }

    void Line(Vector2 a, Vector2 b, float width, Color c) {
        float len = Vector2::Distance(a, b);
        // Two stamps per pixel of length leave no holes. At least one step keeps the division
        // below valid when both ends coincide.
        int steps = std::max(1, static_cast<int>(len * 2));
        for (int i = 0; i <= steps; ++i) {
            Vector2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
            for (int y = static_cast<int>(p.y - width); y <= static_cast<int>(p.y + width); ++y)
                for (int x = static_cast<int>(p.x - width); x <= static_cast<int>(p.x + width); ++x)
                    if (Vector2::Distance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, p) <=
                        width / 2 + 0.3f)
                        Put(x, y, c);
        }
    }

    float scale() const { return 1.0f / mpp_; }
    RgbImage image;

private:
    // Positive on one side of the line a-b, negative on the other and zero on it; the size is
    // twice the area of the triangle a, b, p.
    static float Edge(Vector2 a, Vector2 b, Vector2 p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    }
    Vector2 lo_, hi_;
    float mpp_;
    std::vector<float> heights_;
};

struct Face {
    Vector3 a, b, c;
    Color color;
};

// Every renderer's triangles in world space, lit from above and from the north-west.
std::vector<Face> Faces(const engine::Scene& scene) {
    std::vector<Face> faces;
    const Vector3 light = Vector3{-0.4f, 1.0f, 0.5f}.normalized();
    for (const auto& obj : scene.objects()) {
        if (obj->destroyed() || !obj->activeInHierarchy()) continue;
        auto* r = obj->GetComponent<engine::MeshRenderer>();
        if (!r || !r->enabled() || !r->mesh) continue;
        const engine::Mesh& m = *r->mesh;
        Color base = r->sharedMaterial() ? r->sharedMaterial()->color : Color::white();
        const engine::Transform& t = obj->transform();
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            uint32_t ia = m.indices[i], ib = m.indices[i + 1], ic = m.indices[i + 2];
            // Drops a triangle with a bad index before any corner is read; the rest of the mesh is
            // still drawn.
            if (ia >= m.positions.size() || ib >= m.positions.size() || ic >= m.positions.size()) continue;
            Face f{t.TransformPoint(m.positions[ia]), t.TransformPoint(m.positions[ib]),
                   t.TransformPoint(m.positions[ic]), base};
            Vector3 n = Vector3::Cross(f.b - f.a, f.c - f.a).normalized();
            // Cuts faces steeper than about 78 degrees, since the normal's y is the cosine of the
            // slope.
            if (std::abs(n.y) < 0.2f) continue;  // walls are edges seen from above
            // The first corner's colour stands for the whole triangle, as a Face carries one flat
            // colour.
            Color vc = ia < m.colors.size() ? m.colors[ia] : Color::white();
            // Lit faces brighter, and taller roofs brighter still, so height reads from above.
            float roof = std::clamp((f.a.y + f.b.y + f.c.y) / 3.0f / 40.0f, 0.0f, 1.0f);
            // The absolute value lights both windings alike. The height factor runs from 0.85 at
            // ground level through 1.0 at 20 m to 1.15 from 40 m up.
            float shade = (0.7f + 0.2f * std::abs(Vector3::Dot(n, light))) * (0.85f + 0.3f * roof);
            f.color = Color{base.r * vc.r * shade, base.g * vc.g * shade, base.b * vc.b * shade};
            faces.push_back(f);
        }
    }
    return faces;
}

// `dir` must be a unit vector in picture space. `size` is half the shaft, as the arrow reaches
// that far both ways from `at`.
void Arrow(Canvas& canvas, Vector2 at, Vector2 dir, float size, Color c) {
    Vector2 right{dir.y, -dir.x};
    Vector2 tip = at + dir * size, back = at - dir * size;
    canvas.Line(back, tip, 1.5f, c);
    canvas.Line(tip, tip - dir * (size * 0.8f) + right * (size * 0.6f), 1.5f, c);
    canvas.Line(tip, tip - dir * (size * 0.8f) - right * (size * 0.6f), 1.5f, c);
}

}  // namespace

RgbImage CityMap::Draw(const engine::Scene& scene, const CityObjects& city, const CityData& data,
                       float metresPerPixel, Vector2 regionMin, Vector2 regionMax) {
    CityBlocks blocks(data.layout);
    float reach = data.layout.margin + 15.0f;
    Vector2 lo = blocks.streetsMin - Vector2{reach, reach}, hi = blocks.streetsMax + Vector2{reach, reach};
    // Both sides must be positive for the region to count, so the default arguments select the
    // whole city.
    if (regionMax.x > regionMin.x && regionMax.y > regionMin.y) {
        lo = regionMin;
        hi = regionMax;
    }
    // Gives a city without extent a 200 m square, so the canvas never has a zero or negative size.
    if (hi.x <= lo.x || hi.y <= lo.y) {
        lo = {-100, -100};
        hi = {100, 100};
    }
    // At most 8192 pixels a side, whatever scale was asked for.
    float mpp = std::max({metresPerPixel, 0.05f, (hi.x - lo.x) / 8192.0f, (hi.y - lo.y) / 8192.0f});
    Canvas canvas(lo, hi, mpp);
    auto px = [&](Vector3 p) { return canvas.Pixel(p.x, p.z); };

    for (const Face& f : Faces(scene))
        canvas.Triangle(px(f.a), px(f.b), px(f.c), f.a.y, f.b.y, f.c.y, f.color);

    // The hills as contour lines every 3 m.
    CityTerrain terrain(data.layout);
    const int w = canvas.image.width, h = canvas.image.height;
    // One contour step number per pixel. Rounding down, not towards zero, matters below zero: -1 m
    // falls in step -1, apart from the 0 to 3 m step.
    std::vector<int> band(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            band[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<int>(std::floor(terrain.Ground(canvas.Ground(x, y)) / 3.0f));
    // Both loops stop one short so that the right and lower neighbours exist.
    for (int y = 0; y + 1 < h; ++y) {
        for (int x = 0; x + 1 < w; ++x) {
            size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            if (band[i] != band[i + 1] || band[i] != band[i + static_cast<size_t>(w)])
                canvas.Darken(x, y, 0.45f);
        }
    }

    // One-way streets: yellow arrows in the direction of travel, every 60 m.
    for (const StreetData& s : data.layout.streets) {
        if (!s.oneWay) continue;
        float len = Vector2::Distance(s.from, s.to);
        if (len <= 0) continue;
        Vector2 dir = (s.to - s.from) / len;
        Vector2 pdir{dir.x, -dir.y};  // picture rows grow southwards
        // Starts 30 m in, so a 100 m street gets arrows at 30 and 90, and one of 30 m or less gets
        // none.
        for (float d = 30; d < len; d += 60) {
            Vector2 p = s.from + dir * d;
            Arrow(canvas, canvas.Pixel(p.x, p.y), pdir, 4.0f * canvas.scale(), {1.0f, 0.85f, 0.1f});
        }
    }
    // Waypoints: small cyan dots, weighted ones larger and orange.
    for (const Point& p : data.waypoints) {
        if (p.weight > 0) canvas.Disc(px(p.position), 4.5f, {1.0f, 0.5f, 0.0f}, {0, 0, 0});
        else canvas.Disc(px(p.position), 1.8f, {0.3f, 0.9f, 1.0f}, {0.3f, 0.9f, 1.0f});
    }
    auto places = [&](const std::vector<engine::Ref<engine::Transform>>& list, Color c, float r) {
        for (const auto& t : list)
            if (t) canvas.Disc(px(t->position()), r, c, {0, 0, 0});
    };
    places(city.destinos.pontosDeEntregas, {1, 1, 1}, 4);
    places(city.destinos.ruasDoGrau, {0.6f, 1.0f, 0.2f}, 7);
    places(city.destinos.restaurantes, {0.85f, 0.4f, 0.15f}, 7);
    places(city.destinos.transportadoras, {0.25f, 0.4f, 0.95f}, 7);
    places(city.destinos.barraquinhasDeLanches, {1.0f, 0.8f, 0.1f}, 7);
    places(city.destinos.postosDeGasolinas, {0.95f, 0.1f, 0.1f}, 8);
    places(city.destinos.hospitais, {1, 1, 1}, 8);
    places(city.destinos.oficinas, {0.5f, 0.5f, 0.55f}, 8);
    places(city.destinos.lojasDeRoupas, {0.9f, 0.3f, 0.65f}, 8);
    places(city.destinos.casas, {1.0f, 0.95f, 0.5f}, 9);
    places(city.destinos.garagens, {0.7f, 0.7f, 0.7f}, 5);
    places(city.pontos.pontosDoPlayerAposMorte, {0.6f, 0.0f, 0.8f}, 5);
    if (city.dealer) canvas.Disc(px(city.dealer->position()), 8, {0.1f, 0.65f, 0.95f}, {0, 0, 0});
    for (const auto& t :
         {city.playerStart, city.motoStart, city.pontos.pontoDoReboque, city.pontos.pontoDaMoto})
        if (t) canvas.Disc(px(t->position()), 3, {0, 0, 0}, {0, 0, 0});
    // The image is a member of a local object, which a plain return would copy; the move hands
    // over the pixel buffer, and the canvas is not used again.
    return std::move(canvas.image);
}

}  // namespace quirandel::content

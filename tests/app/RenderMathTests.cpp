#include <gtest/gtest.h>

#include <cmath>

#include "app/render/ProceduralTextures.h"
#include "app/render/SunShadow.h"
#include "content/city/CityMeshBuilder.h"

namespace {

using quirandel::app::ProceduralTextures;
using quirandel::app::SunShadow;
using Kind = ProceduralTextures::Kind;

const engine::Vector3 kSun = engine::Vector3{0.4f, -0.8f, 0.45f}.normalized();

TEST(SunShadow, theCoveredSquareSpansMinusOneToOneRoundItsCentre) {
    const engine::Vector3 centre{120, 3, -40};
    const quirandel::app::Mat4 m = SunShadow::Matrix(centre, kSun, 30, 1 << 20);  // texels too fine to snap
    const engine::Vector3 c = m.TransformPoint(centre);
    EXPECT_NEAR(c.x, 0, 1e-3);
    EXPECT_NEAR(c.y, 0, 1e-3);
    EXPECT_NEAR(c.z, 0, 1e-3);
    // Along the light a point keeps its place on the map and only its depth changes.
    const engine::Vector3 along = m.TransformPoint(centre + kSun * 20);
    EXPECT_NEAR(along.x, 0, 1e-3);
    EXPECT_NEAR(along.y, 0, 1e-3);
    EXPECT_GT(along.z, c.z);
    // Across it, the reach lands on the edge.
    const engine::Vector3 right = engine::Vector3::Cross(engine::Vector3{0, 1, 0}, kSun).normalized();
    EXPECT_NEAR(std::fabs(m.TransformPoint(centre + right * 30).x), 1.0f, 1e-3);
}

TEST(SunShadow, movesInWholeTexelsSoEdgesKeepStill) {
    const int size = 1024;
    const float reach = 32, texel = 2 * reach / size;
    const engine::Vector3 a{10, 0, 10};
    const quirandel::app::Mat4 m0 = SunShadow::Matrix(a, kSun, reach, size);
    const engine::Vector3 p{13, 1, 7};
    // Gliding a texel's width in tenths, the map jumps once at most and holds still otherwise.
    int jumps = 0;
    float last = m0.TransformPoint(p).x;
    for (int i = 1; i <= 10; ++i) {
        const float x = SunShadow::Matrix(a + engine::Vector3{texel * 0.1f * i, 0, 0}, kSun, reach, size)
                            .TransformPoint(p)
                            .x;
        if (std::fabs(x - last) > 1e-5f) ++jumps;
        last = x;
    }
    EXPECT_LE(jumps, 1);
    // A longer move shifts a fixed point by a whole number of texels.
    const quirandel::app::Mat4 m2 = SunShadow::Matrix(a + engine::Vector3{3.3f, 0, -1.7f}, kSun, reach, size);
    for (float d :
         {m2.TransformPoint(p).x - m0.TransformPoint(p).x, m2.TransformPoint(p).y - m0.TransformPoint(p).y}) {
        const float texels = d * size / 2;
        EXPECT_NEAR(texels, std::round(texels), 1e-2) << d;
    }
}

TEST(ProceduralTextures, everyPictureTilesWithoutASeam) {
    // The last column runs on into the first as smoothly as neighbouring columns inside do.
    for (Kind kind : {Kind::Asphalt, Kind::Grass, Kind::Roof, Kind::Clouds}) {
        const ProceduralTextures::Image img = ProceduralTextures::Paint(kind);
        ASSERT_EQ(img.rgba.size(), static_cast<size_t>(img.size * img.size * 4));
        double seam = 0, inside = 0;
        for (int y = 0; y < img.size; ++y) {
            seam += std::abs(img.r(img.size - 1, y) - img.r(0, y));
            inside += std::abs(img.r(img.size / 2, y) - img.r(img.size / 2 + 1, y));
        }
        EXPECT_LT(seam, inside * 2 + img.size * 4) << static_cast<int>(kind);
    }
}

TEST(ProceduralTextures, onlyAFacadesWindowsGlow) {
    const ProceduralTextures::Image img = ProceduralTextures::Paint(Kind::Facade);
    const int s = img.size;
    EXPECT_EQ(img.a(s / 4, s / 2), 0);            // wall beside the window
    EXPECT_EQ(img.a(s / 2 - s / 8, s / 2), 255);  // glass
    EXPECT_EQ(img.a(s / 2, 2), 0);                // the floor line
    // Glass is darker than the wall round it by day.
    EXPECT_LT(img.r(s / 2 - s / 8, s / 2), img.r(s / 8, s / 2));
    for (Kind kind : {Kind::Asphalt, Kind::Sidewalk, Kind::Grass, Kind::Roof}) {
        const ProceduralTextures::Image plain = ProceduralTextures::Paint(kind);
        for (size_t i = 3; i < plain.rgba.size(); i += 4)
            ASSERT_EQ(plain.rgba[i], 0) << static_cast<int>(kind);
    }
}

TEST(ProceduralTextures, materialsNameTheirPictures) {
    struct Case {
        const char* name;
        bool known;
        Kind kind;
    };
    const Case cases[] = {{"asfalto", true, Kind::Asphalt},  {"fachada", true, Kind::Facade},
                          {"meio-fio", true, Kind::Kerb},    {"grama", true, Kind::Grass},
                          {"Fachada", false, Kind::Asphalt}, {"", false, Kind::Asphalt}};
    for (const Case& c : cases) {
        Kind kind = Kind::Asphalt;
        EXPECT_EQ(ProceduralTextures::KindOf(c.name, kind), c.known) << c.name;
        if (c.known) {
            EXPECT_EQ(kind, c.kind) << c.name;
        }
    }
}

TEST(CityMeshBuilder, aBuildingsTopIsItsRoofAndItsSidesItsFacades) {
    using Surface = quirandel::content::CityMeshBuilder::Surface;
    quirandel::content::CityMeshBuilder mesh("block");
    mesh.AddBox({0, 0.5f, 0}, {1, 1, 1}, engine::Color::white());  // a pole: plain
    mesh.SetSurface(Surface::Building);
    mesh.AddBox({5, 5, 5}, {4, 10, 4}, engine::Color::white());
    mesh.SetSurface(Surface::Plain);
    EXPECT_EQ(mesh.render()->triangleCount(), 12);
    ASSERT_TRUE(mesh.surface(Surface::Roof));
    EXPECT_EQ(mesh.surface(Surface::Roof)->triangleCount(), 2);
    EXPECT_EQ(mesh.surface(Surface::Building)->triangleCount(), 10);
    EXPECT_FALSE(mesh.surface(Surface::Asphalt));
    // Both boxes collide, whatever they are drawn as.
    EXPECT_FALSE(mesh.empty());
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "content/city/CityMeshBuilder.h"

namespace quirandel::content {
namespace {

using engine::Color;
using engine::Vector3;
using Surface = CityMeshBuilder::Surface;

// Two quads of asphalt and one of paint, 100 m apart along x; the picker sends faces west of
// x = 50 to `west` and those past x = 150 nowhere, so they stay.
struct Streets {
    CityMeshBuilder source{"Ruas"}, west{"Ruas"};
    Streets() {
        source.SetSurface(Surface::Asphalt);
        for (float x : {0.0f, 100.0f, 200.0f})
            source.AddTop({x, 0, 10}, {x + 10, 0, 10}, {x + 10, 0, 0}, {x, 0, 0}, Color::white());
        source.SetSurface(Surface::Plain);
        source.AddTop({0, 0.1f, 4}, {10, 0.1f, 4}, {10, 0.1f, 3}, {0, 0.1f, 3}, Color::white(), false);
        source.HandOverFaces([&](Vector3 c) -> CityMeshBuilder* {
            if (c.x < 50) return &west;
            return c.x > 150 ? nullptr : &east;
        });
    }
    CityMeshBuilder east{"Ruas"};
};

size_t Triangles(const std::shared_ptr<engine::Mesh>& m) { return m ? m->indices.size() / 3 : 0; }

TEST(CityMeshBuilderHandOver, eachFaceGoesWhereItsCentreLiesWithItsSurfaceAndPosition) {
    Streets s;
    struct Case {
        const char* name;
        const CityMeshBuilder& builder;
        size_t asphalt, plain;
        float minX, maxX;
    };
    for (const Case& c : {Case{"west", s.west, 2, 2, 0, 10}, Case{"east", s.east, 2, 0, 100, 110},
                          Case{"kept", s.source, 2, 0, 200, 210}}) {
        EXPECT_EQ(Triangles(c.builder.surface(Surface::Asphalt)), c.asphalt) << c.name;
        EXPECT_EQ(Triangles(c.builder.render()), c.plain) << c.name;
        const auto& asphalt = *c.builder.surface(Surface::Asphalt);
        EXPECT_FLOAT_EQ(asphalt.boundsMin().x, c.minX) << c.name;
        EXPECT_FLOAT_EQ(asphalt.boundsMax().x, c.maxX) << c.name;
        // A quad keeps its four shared corners, with their normals, rather than six loose ones.
        EXPECT_EQ(asphalt.positions.size(), 4u) << c.name;
        ASSERT_EQ(asphalt.normals.size(), 4u) << c.name;
        EXPECT_FLOAT_EQ(asphalt.normals[0].y, 1.0f) << c.name;
    }
}

TEST(CityMeshBuilderHandOver, theCollisionStaysWholeWithTheSource) {
    Streets s;
    EXPECT_EQ(s.source.collision()->triangleCount(), 6u);  // the three asphalt quads; paint is drawn only
    EXPECT_TRUE(s.west.collision()->empty());
    EXPECT_TRUE(s.east.collision()->empty());
    EXPECT_FALSE(s.west.empty());
}

}  // namespace
}  // namespace quirandel::content

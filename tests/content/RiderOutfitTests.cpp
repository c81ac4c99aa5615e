/*
 * Tests the clothes laid over the shipped rider bodies: a helmet with its visor, and a jacket in
 * the shirt's shade. A body is a list of shapes tied to bones by name and the outfit is a second
 * such list, so covering is tested by comparing shapes on the same bone. The last test joins both
 * lists, checks them as one body and builds the prefab in a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/rider/RiderBodies.h"
#include "content/rider/RiderOutfit.h"
#include "engine/loop/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"

namespace quirandel::content {
namespace {

using engine::Vector3;
using Shape = RiderBodyData::Shape;

std::vector<RiderBodyData> ShippedBodies() {
    ContentProblems problems;
    return LoadRiderBodies(QUIRANDEL_CONTENT_DIR, problems);
}

// Compares the shapes as boxes, from centre minus half the size to centre plus half the size, on
// x, y and z in turn. A centre of 0.1 with size 0.4 spans -0.1 to 0.3. The 1e-4 margin lets faces
// that coincide pass despite rounding.
bool Inside(const Shape& inner, const Shape& outer) {
    for (int axis = 0; axis < 3; ++axis) {
        auto get = [axis](Vector3 v) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
        if (get(inner.at) - get(inner.size) / 2 < get(outer.at) - get(outer.size) / 2 - 1e-4f) return false;
        if (get(inner.at) + get(inner.size) / 2 > get(outer.at) + get(outer.size) / 2 + 1e-4f) return false;
    }
    return true;
}

TEST(RiderOutfit, theHelmetCoversTheFaceAndHairWithAVisorInFront) {
    for (const RiderBodyData& body : ShippedBodies()) {
        const auto outfit = RiderOutfit::Helmet(RiderOutfit::HeadOf(body), "Fechado",
                                                {0.9f, 0.9f, 0.9f, 1.0f}, {0.06f, 0.07f, 0.09f, 1.0f});
        const Shape *helmet = nullptr, *visor = nullptr;
        // A sphere on the head is taken as the shell and another kind of shape as the visor. Both
        // pointers lead into outfit, which must stay unchanged while they are used.
        for (const Shape& s : outfit)
            if (s.bone == "Head") (s.shape == engine::PrimitiveType::Sphere ? helmet : visor) = &s;
        ASSERT_TRUE(helmet && visor) << body.name;
        for (const Shape& s : body.shapes)
            if (s.bone == "Head") {
                EXPECT_TRUE(Inside(s, *helmet)) << body.name << ": a head shape shows through";
            }
        // The visor stands out of the shell's front (+z, where the toes point), dark.
        EXPECT_GT(visor->at.z + visor->size.z / 2, helmet->at.z + helmet->size.z / 2) << body.name;
        EXPECT_LT(visor->color.r + visor->color.g + visor->color.b, 0.5f) << body.name;
    }
}

TEST(RiderOutfit, theJacketSleevesCoverTheBareArmsInTheShirtsShade) {
    for (const RiderBodyData& body : ShippedBodies()) {
        const auto outfit = RiderOutfit::Shapes(body);
        engine::Color shirt;
        for (const Shape& s : body.shapes)
            if (s.bone == "Chest") shirt = s.color;
        auto nearShirt = [&](engine::Color c) {
            return std::abs(c.r - shirt.r) < 0.2f && std::abs(c.g - shirt.g) < 0.2f &&
                   std::abs(c.b - shirt.b) < 0.2f;
        };
        for (const char* bone : {"LeftLowerArm", "RightLowerArm", "Chest"}) {
            const Shape* bare = nullptr;
            for (const Shape& s : body.shapes)
                if (s.bone == bone) bare = &s;
            ASSERT_TRUE(bare) << body.name << " " << bone;
            bool covered = false;
            // A sleeve of exactly the arm's width would pass Inside, so it must also be wider in
            // x.
            for (const Shape& s : outfit)
                if (s.bone == bone && Inside(*bare, s) && s.size.x > bare->size.x && nearShirt(s.color))
                    covered = true;
            EXPECT_TRUE(covered) << body.name << " " << bone;
        }
    }
}

TEST(RiderOutfit, thePlacedBodyIsDrawnDressedOnKnownBones) {
    for (const RiderBodyData& body : ShippedBodies()) {
        RiderBodyData dressed = body;
        const auto outfit = RiderOutfit::Shapes(body);
        dressed.shapes.insert(dressed.shapes.end(), outfit.begin(), outfit.end());
        ContentProblems problems;
        // The dressed body is checked beside a second one: body 0 with the second shipped body,
        // the others with the first.
        CheckRiderBodies({dressed, body.id == 0 ? ShippedBodies()[1] : ShippedBodies()[0]}, problems);
        EXPECT_TRUE(problems.empty()) << body.name << ": " << (problems.empty() ? "" : problems[0].message);

        engine::World world;
        engine::Object* root = nullptr;
        world.BuildScene("Corpo", [&](engine::Scene& s) { root = RiderBodyPrefab(body).build(s, nullptr); });
        ASSERT_TRUE(root);
        // The prefab was given the undressed body, so this count shows that the build adds the
        // outfit itself, with one renderer for each shape.
        EXPECT_EQ(root->GetComponentsInChildren<engine::MeshRenderer>(true).size(),
                  body.shapes.size() + outfit.size())
            << body.name;
    }
}

}  // namespace
}  // namespace quirandel::content

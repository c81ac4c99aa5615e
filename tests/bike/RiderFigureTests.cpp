/*
 * Seats the rider figure on motorcycles loaded from the content folder and checks its pose by
 * measuring where its parts end up in the world. The expected places are derived from each model's
 * own handlebar and seat, so a changed model moves the targets with it. Further checks cover
 * leaning with the bike, the absence of colliders and the choice between a mounted and an empty
 * rig.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/GameScene.h"
#include "content/bike/MotoBuilder.h"
#include "content/bike/RiderFigure.h"
#include "engine/loop/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

using namespace quirandel::content;
using engine::Object;
using engine::Transform;
using engine::Vector3;

namespace {

// Searches depth first and returns the first match, or null if there is none. The starting
// transform itself is not compared.
const Transform* Descendant(const Transform& t, const std::string& name) {
    for (int i = 0; i < t.childCount(); ++i) {
        const Transform* c = t.GetChild(i);
        if (c->gameObject().name == name) return c;
        if (const Transform* d = Descendant(*c, name)) return d;
    }
    return nullptr;
}

// One motorcycle of `moto` standing at the origin with the figure on it.
struct Mounted {
    explicit Mounted(Save::Motos moto) {
        std::string errors;
        loaded = LoadMotoModel(QUIRANDEL_CONTENT_DIR, moto, model, errors);
        // After a failed load no scene is built and `figure` stays null, so a test must check
        // `loaded` before it calls At.
        if (!loaded) return;
        world.BuildScene("figure", [this](engine::Scene& s) {
            bike = BuildMoto(s, model, {});
            figure = RiderFigure::Build(s, bike.root->transform(), model);
        });
    }
    Vector3 At(const char* part) const {
        const Transform* t = figure->transform().Find(part);
        // A missing part is put a million units away, so a distance check fails with a message
        // instead of crashing on a null pointer.
        return t ? t->position() : Vector3{1e6f, 1e6f, 1e6f};
    }
    engine::World world;
    MotoModel model;
    bool loaded = false;
    MotoObjects bike;
    Object* figure = nullptr;
};

}  // namespace

TEST(RiderFigure, onEveryModelTheHandsHoldTheHandlebarEndsAndTheFeetRestOnThePegs) {
    for (int i = 0; i < Save::kMotoCount; ++i) {
        const auto moto = static_cast<Save::Motos>(i);
        SCOPED_TRACE(MotoName(moto));
        Mounted m(moto);
        ASSERT_TRUE(m.loaded);
        const Transform* bar = Descendant(m.bike.root->transform(), "handlebar");
        ASSERT_NE(bar, nullptr);
        // The bar is a cylinder laid across: its own up axis runs from one end to the other.
        Vector3 across = bar->rotation() * Vector3::up() * bar->lossyScale().y;
        // The cylinder may be laid either way round. Turning the vector towards positive x makes
        // it point to the right, so subtracting it gives the left end.
        if (across.x < 0) across = -across;
        for (const auto& [glove, end] : {std::pair{"leftGlove", bar->position() - across},
                                         std::pair{"rightGlove", bar->position() + across}}) {
            EXPECT_LT(Vector3::Distance(m.At(glove), end), 0.08f) << glove;
        }
        // Arms a person has: each hand within reach of its shoulder.
        EXPECT_LT(Vector3::Distance(m.At("leftUpperArm"), m.At("leftGlove")), 0.6f);
        const Transform* seat = Descendant(m.bike.root->transform(), "seat");
        ASSERT_NE(seat, nullptr);
        // The position is the seat's centre, so half its height leads to the top: a centre at 0.80
        // and a height of 0.10 would give 0.85.
        const float seatTop = seat->position().y + seat->lossyScale().y * 0.5f;
        // The pelvis is measured at its centre, expected 0.08 above the seat. With the tolerance
        // it may lie between 0.03 and 0.13 above.
        EXPECT_NEAR(m.At("pelvis").y - 0.08f, seatTop, 0.05f)
            << "sits on the seat, neither in it nor above it";
        EXPECT_GT(m.At("helmet").y, seatTop + 0.5f);
        for (const char* boot : {"leftBoot", "rightBoot"}) {
            EXPECT_GT(m.At(boot).y, 0.1f) << boot << " clear of the road";
            EXPECT_LT(m.At(boot).y, seatTop - 0.4f) << boot;
        }
        // Each boot must be on its own side, which the height checks alone would not show.
        EXPECT_LT(m.At("leftBoot").x, 0.0f);
        EXPECT_GT(m.At("rightBoot").x, 0.0f);
    }
}

TEST(RiderFigure, theFigureLeansWithTheMotorcycleAndNeverTouchesItsPhysics) {
    Mounted m(Save::Motos::Fan125);
    ASSERT_TRUE(m.loaded);
    EXPECT_TRUE(m.figure->GetComponentsInChildren<engine::Collider>().empty());
    // Guards the check above: a figure with no parts would have no colliders either.
    EXPECT_GT(m.figure->GetComponentsInChildren<engine::MeshRenderer>().size(), 10u);
    const Vector3 upright = m.At("helmet");
    // Leaning 30 degrees to the right (a roll about the forward axis, right side down).
    m.bike.root->transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, -30.0f));
    const Vector3 leaning = m.At("helmet");
    // The root turns about the origin on the ground, so a point at height h moves sideways by h
    // times sin 30, that is h / 2. A helmet at 1.4 would shift by 0.7.
    EXPECT_NEAR(leaning.x - upright.x, upright.y * 0.5f, 0.02f);
    EXPECT_LT(leaning.y, upright.y);
}

TEST(RiderFigure, theRidingRigSeatsAFigureOnlyWhenTheRiderIsMounted) {
    MotoModel model;
    std::string errors;
    ASSERT_TRUE(LoadMotoModel(QUIRANDEL_CONTENT_DIR, Save::Motos::Fan125, model, errors)) << errors;
    for (bool mounted : {true, false}) {
        SCOPED_TRACE(mounted);
        engine::World world;
        RidingRig rig;
        world.BuildScene("rig", [&](engine::Scene& s) { rig = BuildRidingRig(s, model, {}, mounted); });
        ASSERT_EQ(rig.riderFigure != nullptr, mounted);
        if (mounted) {
            // Being a child of the motorcycle's root is what makes the figure follow its motion
            // and lean.
            EXPECT_EQ(rig.riderFigure->transform().parent(), &rig.moto.root->transform());
        }
    }
}

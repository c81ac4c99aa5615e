/*
 * Checks rotations and parent-child placement in Transform. Euler angles go to a quaternion and
 * back and are compared with the expected reading; a parent that is moved, turned and scaled is
 * used to check both ways of attaching a child. The last test writes into a three-level chain
 * after placements were read and compares the leaf with a chain built fresh, so an outdated
 * remembered placement would show as a difference.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/loop/World.h"

using namespace engine;

namespace {

// Compares component by component, since rotation maths leaves small rounding errors that an exact
// comparison would reject.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct EulerCase {
    Vector3 given;
    Vector3 reading;  // the same rotation as read back, each angle in [0, 360)
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as EulerCase.
void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << "(" << c.given.x << ", " << c.given.y << ", " << c.given.z << ")";
}

}  // namespace

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, readsBackTheSameRotationWithAnglesInZeroTo360) {
    const EulerCase c = GetParam();
    const Quaternion q = Quaternion::Euler(c.given);
    const Vector3 e = q.eulerAngles();
    for (float a : {e.x, e.y, e.z}) {
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
    }
    // Readings near 360 are the same angle as readings near 0.
    auto wrapped = [](float a) { return a > 359.99f ? a - 360.0f : a; };
    // A reading of 359.995 becomes -0.005 and so matches an expected 0, while a true 350 is left
    // alone.
    ExpectNear({wrapped(e.x), wrapped(e.y), wrapped(e.z)}, c.reading, 0.01f);
    // Compares the rotations themselves, so the angles read back must rebuild q and not merely
    // look like the expected triple.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), q), 0.01f);
}

// Negative angles gain a full turn, so (-30, -90, -10) reads as (330, 270, 350), and 720 is two
// whole turns and reads as 0. An x of 120 is past the pole at 90: it folds back to 180 - 120 = 60
// while y and z each turn by 180. An x of 275 is the same as -85, short of the pole, and stays as
// it is.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerRoundTrip,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{30, 45, 60}, {30, 45, 60}},
                      EulerCase{{10, 350, 5}, {10, 350, 5}}, EulerCase{{-30, -90, -10}, {330, 270, 350}},
                      EulerCase{{0, 720, 0}, {0, 0, 0}}, EulerCase{{89, 10, 20}, {89, 10, 20}},
                      EulerCase{{275, 180, 90}, {275, 180, 90}},
                      // Past the pole the reading flips to the equivalent triple.
                      EulerCase{{120, 0, 0}, {60, 180, 180}}, EulerCase{{180, 0, 0}, {0, 180, 180}}));

class ParentingTest : public ::testing::Test {
protected:
    ParentingTest() {
        world.BuildScene("s", nullptr);
        parent = &world.CreateObject("parent")->transform();
        // Offset, turn and scale are all different from the defaults, so leaving any one of them
        // out of the conversion changes the child's numbers.
        parent->SetPosition({10, 0, 0});
        parent->SetEulerAngles({0, 90, 0});
        parent->SetLocalScale({2, 2, 2});
        child = &world.CreateObject("child")->transform();
        child->SetPosition({1, 2, 3});
    }
    World world;
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(ParentingTest, keepingWorldPlacementLeavesTheChildWhereItWas) {
    // Keeping the world placement rewrites the local values. The offset from the parent is (-9, 2,
    // 3); turned back by 90 degrees it is (-3, 2, -9), and halved for the scale it gives a local
    // position of (-1.5, 1, -4.5). The local y angle is 0 - 90 = -90, read as 270.
    child->SetParent(parent, true);
    ExpectNear(child->position(), {1, 2, 3});
    ExpectNear(child->eulerAngles(), {0, 0, 0});
    // Local values are expressed in the parent's rotated, scaled frame.
    ExpectNear(child->localPosition(), parent->InverseTransformPoint({1, 2, 3}));
    ExpectNear(child->localEulerAngles(), {0, 270, 0});
    // Moving the parent carries the child.
    parent->Translate({0, 5, 0}, Space::World);
    ExpectNear(child->position(), {1, 7, 3});
}

TEST_F(ParentingTest, keepingLocalValuesMovesTheChildWithTheParentsPlacement) {
    child->SetParent(parent, false);
    ExpectNear(child->localPosition(), {1, 2, 3});
    // (1, 2, 3) scaled by 2 and turned 90 degrees about y is (6, 4, -2), from the parent at x = 10.
    ExpectNear(child->position(), {16, 4, -2});
    ExpectNear(child->eulerAngles(), {0, 90, 0});
}

TEST_F(ParentingTest, unparentingKeepsTheWorldPlacement) {
    child->SetParent(parent, false);
    const Vector3 before = child->position();
    // Without a parent, local and world values are the same, so both must equal the position noted
    // before, (16, 4, -2).
    child->SetParent(nullptr, true);
    ExpectNear(child->position(), before);
    ExpectNear(child->localPosition(), before);
    EXPECT_EQ(parent->childCount(), 0);
}

TEST(WorldPlacement, readsFollowEveryWriteAboveThemWhateverWasReadInBetween) {
    // Each case reads some placements (so they are remembered), writes one transform and reads the
    // leaf: it must match a chain of the same local values built fresh.
    struct Case {
        const char* what;
        // The second flag also writes the middle before reading it. That brings the middle up to
        // date while the leaf may still hold an older answer, and a later write to the root must
        // reach the leaf all the same.
        bool readLeafFirst, readMiddleBetween;
        int written;  // 0 root, 1 middle, 2 leaf
    };
    const Case cases[] = {
        {"root written after the leaf was read", true, false, 0},
        {"middle written, middle read, then root written", true, true, 0},
        {"middle written", true, false, 1},
        {"leaf written", true, false, 2},
        {"nothing read before", false, false, 0},
    };
    auto build = [](World& w, Object*& root, Object*& middle, Object*& leaf) {
        root = w.CreateObject("root");
        middle = w.CreateObject("middle", &root->transform());
        leaf = w.CreateObject("leaf", &middle->transform());
        root->transform().SetLocalPosition({1, 2, 3});
        root->transform().SetLocalEulerAngles({0, 90, 0});
        middle->transform().SetLocalPosition({0, 0, 2});
        middle->transform().SetLocalScale({2, 2, 2});
        leaf->transform().SetLocalPosition({1, 0, 0});
    };
    // Changes both position and angles by amounts that depend on k: with k = 2 the x position
    // grows by 2 and the angles become (0, 60, 20). The different k for the early and the final
    // write keeps the two apart.
    auto write = [](Object* o, float k) {
        o->transform().SetLocalPosition(o->transform().localPosition() + Vector3{k, 0, 0});
        o->transform().SetLocalEulerAngles({0, 30 * k, 10 * k});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Object *root, *middle, *leaf;
        build(w, root, middle, leaf);
        if (c.readLeafFirst) (void)leaf->transform().position();
        if (c.readMiddleBetween) {
            write(middle, 1);
            (void)middle->transform().position();
        }
        Object* target = c.written == 0 ? root : (c.written == 1 ? middle : leaf);
        write(target, 2);

        // Repeats the same writes in a world where nothing is read until the end, so no earlier
        // answer can be reused there. Both chains hold the same local values, which is why exact
        // equality is expected instead of a tolerance.
        World fresh;
        Object *r2, *m2, *l2;
        build(fresh, r2, m2, l2);
        if (c.readMiddleBetween) write(m2, 1);
        write(c.written == 0 ? r2 : (c.written == 1 ? m2 : l2), 2);
        EXPECT_EQ(leaf->transform().position(), l2->transform().position());
        EXPECT_EQ(leaf->transform().rotation(), l2->transform().rotation());
        EXPECT_EQ(leaf->transform().lossyScale(), l2->transform().lossyScale());
    }
}

/*
 * Checks the geometry of a route made of straight legs: projecting a position onto it, walking a
 * distance along it, and the signed turn towards a target. The route tests share one L-shaped
 * route of 150 m with its corner at 100 m.
 */
#include <gtest/gtest.h>

#include "app/DemoRoute.h"

using engine::Vector2;
using quirandel::app::DemoRoute;

namespace {

// North 100 m, then east 50 m.
DemoRoute Corner() { return DemoRoute({{0, 0}, {0, 100}, {50, 100}}); }

}  // namespace

// The point (20, 96) lies 4 m from the second leg and 20 m from the first, so it projects to (20,
// 100): 100 + 20 = 120.
TEST(DemoRoute, progressIsTheDistanceAlongTheRouteOfTheNearestPointOnIt) {
    const DemoRoute r = Corner();
    EXPECT_FLOAT_EQ(r.length(), 150);
    EXPECT_FLOAT_EQ(r.CornerAt(1), 100);
    const struct {
        Vector2 p;
        float s;
    } cases[] = {
        {{0, 0}, 0},     {{3, 40}, 40},     // beside the first leg
        {{0, -20}, 0},   {{60, 100}, 150},  // beyond either end
        {{20, 96}, 120}, {{20, 130}, 120},  // beside the second leg, from either side
    };
    for (const auto& c : cases) EXPECT_NEAR(r.Progress(c.p), c.s, 1e-3f) << c.p.x << "," << c.p.y;
}

// A distance of 110 is 10 m into the second leg; -5 and 400 are clamped to the ends.
TEST(DemoRoute, aPointAlongTheRouteFollowsItsLegsAndStopsAtItsEnds) {
    const DemoRoute r = Corner();
    const struct {
        float s;
        Vector2 p;
    } cases[] = {{-5, {0, 0}}, {30, {0, 30}}, {100, {0, 100}}, {110, {10, 100}}, {400, {50, 100}}};
    for (const auto& c : cases) {
        const Vector2 p = r.PointAt(c.s);
        EXPECT_NEAR(p.x, c.p.x, 1e-3f) << c.s;
        EXPECT_NEAR(p.y, c.p.y, 1e-3f) << c.s;
    }
}

// From yaw 350 to a bearing of 5.71 the plain difference is -344.29, which wraps to 15.71. A
// target straight behind gives +180, not -180.
TEST(DemoRoute, theHeadingErrorIsPositiveToTheRightAndTakesTheShortWayRound) {
    const struct {
        float yaw;
        Vector2 to;
        float error;
    } cases[] = {
        {0, {0, 10}, 0},       {0, {10, 0}, 90},       {0, {-10, 0}, -90},
        {90, {0, 10}, -90},    {350, {1, 10}, 15.71f},  // across north
        {-170, {0, -10}, -10}, {0, {0, -10}, 180},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DemoRoute::HeadingError(c.yaw, {0, 0}, c.to), c.error, 0.01f) << c.yaw << " " << c.to.x;
}

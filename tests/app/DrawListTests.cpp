/*
 * Builds small scenes in an engine world, turns them into plain draw data and checks the numbers,
 * with no window opened. Most tests follow one path: BuildScene fills the world, a CameraPose is
 * set, DrawListBuilder::Build writes into a DrawList, and the items, lights, triangles or matrices
 * are read back. Interpolation tests also run frames of physics first, since the drawn pose then
 * depends on how far the clock stands between two steps. The particle test steps its simulator
 * directly, and the rich text test needs no world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/DrawListBuilder.h"
#include "app/ParticleSimulator.h"
#include "app/RichText.h"
#include "engine/loop/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

using namespace quirandel::app;

namespace {

// The position is local, so with a parent it is an offset in the parent's frame. The returned
// pointer belongs to an object of the scene and is good only while the world lives. Each call
// creates a material of its own, so changing one box's shared material does not recolour another
// box.
engine::MeshRenderer* Box(engine::Scene& s, const char* name, engine::Vector3 at, engine::Color color,
                          engine::Transform* parent = nullptr) {
    engine::Object* o = s.CreateObject(name, parent);
    o->transform().SetLocalPosition(at);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Box);
    r->SetSharedMaterial(engine::Material::Create(name, color));
    return r;
}

// The tolerance is absolute and applies to each axis separately, which suits the coordinates used
// here, of a few tens of units at most.
void ExpectNear(engine::Vector3 a, engine::Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(DrawListBuilder, drawsEveryShownRendererWithItsWorldPlaceColourAndEmission) {
    engine::World world;
    engine::MeshRenderer *body = nullptr, *lamp = nullptr, *hidden = nullptr, *off = nullptr;
    world.BuildScene("s", [&](engine::Scene& s) {
        body = Box(s, "body", {0, 1, 5}, engine::Color::red());
        // A quarter turn about y carries local +z to world +x. The lamp's local (0, 0, 1)
        // therefore becomes (1, 0, 0) and, added to the body's (0, 1, 5), gives (1, 1, 5).
        body->transform().SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
        lamp = Box(s, "lamp", {0, 0, 1}, engine::Color::white(), &body->transform());
        lamp->material().emissionEnabled = true;
        lamp->material().emissionColor = engine::Color::yellow();
        // This box and the next cover the two separate ways of not being shown: an inactive
        // object, and a disabled renderer on an active object.
        hidden = Box(s, "hidden", {3, 0, 0}, engine::Color::blue());
        hidden->gameObject().SetActive(false);
        off = Box(s, "off", {4, 0, 0}, engine::Color::green());
        off->SetEnabled(false);
    });
    DrawList list;
    DrawListBuilder::Build(world, CameraPose{}, 16.0f / 9.0f, list);
    // Four boxes were built and two must drop out. The count is asserted because the lines below
    // index the list, and they rely on items coming in creation order: body, then lamp.
    ASSERT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.items[0].mesh, body->mesh);
    EXPECT_FLOAT_EQ(list.items[0].color.r, 1);
    EXPECT_FLOAT_EQ(list.items[0].emission.r, 0);  // no emission unless switched on
    // The child sits one unit ahead of its parent, which faces +x.
    ExpectNear(list.items[1].model.TransformPoint({0, 0, 0}), {1, 1, 5});
    EXPECT_FLOAT_EQ(list.items[1].emission.g, engine::Color::yellow().g);
    // Changing the lamp's own material left the body's shared one alone.
    EXPECT_FALSE(body->sharedMaterial()->emissionEnabled);
}

TEST(DrawListBuilder, leavesOutWhatLiesWhollyOutsideTheViewAndKeepsWhatReachesIntoIt) {
    engine::World world;
    world.BuildScene("s", [&](engine::Scene& s) {
        Box(s, "ahead", {0, 0, 20}, engine::Color::red());
        Box(s, "behind", {0, 0, -20}, engine::Color::red());
        // At 20 ahead the view reaches only about 11.5 to the side, so -200 is far outside it.
        Box(s, "far left", {-200, 0, 20}, engine::Color::red());
        Box(s, "beyond the far plane", {0, 0, 3000}, engine::Color::red());
        // Centred behind the camera, but so large that it reaches in front of it.
        Box(s, "wall", {0, 0, -30}, engine::Color::red())->transform().SetLocalScale({10, 10, 100});
        // The position given to Box is replaced at once by the chained call. Half the view's width
        // at depth 20 is 20 * tan(30°) = 11.547, so the centre at 11.6 lies just outside. A box
        // one unit wide starts at x = 11.1, so part of it is inside, and a test of the centre
        // alone would wrongly drop it.
        Box(s, "just off the edge", {0, 0, 20}, engine::Color::red())
            ->transform()
            .SetLocalPosition({11.6f, 0, 20});
    });
    DrawList list;
    CameraPose cam;
    cam.position = {0, 0, 0};
    cam.fieldOfView = 60;  // at 20 m ahead the view is about 11.5 m to either side at aspect 1
    DrawListBuilder::Build(world, cam, 1.0f, list);
    std::vector<float> zs;
    // Each model matrix applied to the box's own origin gives its world centre, whose z is enough
    // to match the items to the expected order.
    for (const auto& item : list.items) zs.push_back(item.model.TransformPoint({0, 0, 0}).z);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_FLOAT_EQ(zs[0], 20);   // ahead
    EXPECT_FLOAT_EQ(zs[1], -30);  // the wall
    EXPECT_FLOAT_EQ(zs[2], 20);   // its corner still shows
}

TEST(DrawListBuilder, theViewPutsWhatIsAheadOfTheCameraInFrontOfIt) {
    engine::World world;
    // The scene is empty on purpose: the view and projection must be filled from the camera pose
    // even when there is nothing to draw.
    world.BuildScene("s", [](engine::Scene&) {});
    CameraPose cam;
    cam.position = {0, 2, -10};
    cam.rotation = engine::Quaternion::Euler(0, 90, 0);  // looking along +x
    DrawList list;
    DrawListBuilder::Build(world, cam, 1.0f, list);
    // OpenGL's eye space looks down -z, with the engine's right still to the right.
    ExpectNear(list.view.TransformPoint({5, 2, -10}), {0, 0, -5});
    // Facing +x with y up, the camera's right is world -z. The point is one unit towards -z from
    // the camera, so it lands at eye x = 1 with no depth.
    ExpectNear(list.view.TransformPoint({0, 2, -11}), {1, 0, 0});
    // The view is applied first, then the projection. The bounds are those of normalised device
    // coordinates, so this relies on TransformPoint dividing by w. A point 50 ahead must fall
    // between the near and far planes.
    engine::Vector3 ndc = (list.projection * list.view).TransformPoint({50, 2, -10});
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
}

TEST(DrawListBuilder, lightsCarryTheirIntensityAndLinesBecomeCameraFacingStrips) {
    engine::World world;
    world.BuildScene("s", [](engine::Scene& s) {
        auto* sun = s.CreateObject("sun")->AddComponent<engine::Light>();
        sun->type = engine::Light::Type::Directional;
        sun->intensity = 0.5f;
        // A pitch of 60 degrees points the light's forward axis down with y = -sin(60°) = -0.87.
        // The direction in the list is the way the light travels, not the way towards the sun.
        sun->transform().SetLocalEulerAngles({60, 0, 0});  // high in the sky, shining down
        // A sun that has set, shining up from under the ground, lights nothing.
        auto* set = s.CreateObject("set sun")->AddComponent<engine::Light>();
        set->type = engine::Light::Type::Directional;
        // The opposite pitch gives y = +sin(30°) = 0.5, a light travelling upwards.
        set->transform().SetLocalEulerAngles({-30, 0, 0});
        auto* line = s.CreateObject("route")->AddComponent<engine::LineRenderer>();
        line->SetPositions({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
        line->SetWidth(2);
        auto* single = s.CreateObject("dot")->AddComponent<engine::LineRenderer>();
        // One point makes no segment, so this line must add no vertices to the count below.
        single->SetPositions({{0, 0, 0}});
    });
    world.System<engine::RenderSettings>().ambientIntensity = 0.25f;
    CameraPose cam;
    // The eye is straight above the line's first point, so a strip facing it there lies flat, and
    // its width runs along x for the segment along z.
    cam.position = {0, 50, 0};
    DrawList list;
    DrawListBuilder::Build(world, cam, 1.0f, list);
    // The set sun keeps its entry and only its colour goes to black, so both lights can be found
    // by index.
    ASSERT_EQ(list.lights.size(), 2u);
    EXPECT_EQ(list.lights[0].type, 0);
    ASSERT_LT(list.lights[0].direction.y, -0.5f);
    EXPECT_FLOAT_EQ(list.lights[0].color.r, 0.5f);
    ASSERT_GT(list.lights[1].direction.y, 0.3f);
    EXPECT_FLOAT_EQ(list.lights[1].color.r, 0.0f);
    // The ambient colour arrives already multiplied by its intensity: 0.5 * 0.25 = 0.125.
    // Triangles are counted in vertices, three each, so two segments give 2 * 2 * 3 = 12.
    EXPECT_FLOAT_EQ(list.ambient.r, 0.5f * 0.25f);
    // Two segments of two triangles; a single point draws nothing.
    ASSERT_EQ(list.triangles.size(), 12u);
    // Seen from above, the first segment (along z) is widened along x by half the width.
    EXPECT_NEAR(std::fabs(list.triangles[0].position.x), 1.0f, 1e-4f);
    EXPECT_NEAR(list.triangles[0].position.y, 0.0f, 1e-4f);
}

// A line that lies in its object's plane (a route painted on the street) stays flat on the ground
// whatever the eye, widened across each segment; a camera-facing one stands up towards a low eye.
TEST(DrawListBuilder, aLineInItsObjectsPlaneLiesFlatWhereACameraFacingOneStandsUp) {
    // Both alignments go through the same line and the same eye, each in a fresh world, so the
    // alignment is the only thing that differs.
    for (const auto alignment :
         {engine::LineRenderer::Alignment::TransformZ, engine::LineRenderer::Alignment::View}) {
        engine::World world;
        world.BuildScene("s", [alignment](engine::Scene& s) {
            auto* line = s.CreateObject("route")->AddComponent<engine::LineRenderer>();
            line->SetPositions({{0, 0, 0}, {0, 0, 10}});
            line->SetWidth(2);
            line->alignment = alignment;
        });
        CameraPose cam;
        // From the line the eye is 5 to the side and 1 up. A strip of half width 1 turned square
        // to that direction rises to about 5 / sqrt(26) = 0.98, well over the 0.1 asked for below.
        cam.position = {5, 1, 5};  // low, beside the line
        DrawList list;
        DrawListBuilder::Build(world, cam, 1.0f, list);
        // Without this check an empty list would leave the highest value at 0 and pass as flat.
        ASSERT_EQ(list.triangles.size(), 6u);
        float highest = 0, widest = 0;
        for (const DrawList::Vertex& v : list.triangles) {
            highest = std::max(highest, std::fabs(v.position.y));
            widest = std::max(widest, std::fabs(v.position.x));
        }
        if (alignment == engine::LineRenderer::Alignment::TransformZ) {
            EXPECT_NEAR(highest, 0.0f, 1e-5f);
            EXPECT_NEAR(widest, 1.0f, 1e-5f);
        } else {
            EXPECT_GT(highest, 0.1f);
        }
    }
}

TEST(ParticleSimulator, playingSystemsEmitAtTheirRateBurstsComeAtOnceAndParticlesDie) {
    engine::World world;
    engine::ParticleSystem* smoke = nullptr;
    world.BuildScene("s", [&](engine::Scene& s) {
        smoke = s.CreateObject("smoke")->AddComponent<engine::ParticleSystem>();
        smoke->emissionRate = 30;
        smoke->startLifetime = 0.5f;
    });
    world.Frame(0.0f);
    ParticleSimulator sim;
    // Fifteen steps of 1/60 s at 30 particles a second make 7.5, so 6 to 8 are accepted. None has
    // died yet, as the lifetime is 0.5 s.
    for (int i = 0; i < 15; ++i) sim.Step(world, 1.0f / 60.0f);  // a quarter second
    EXPECT_NEAR(static_cast<double>(sim.liveCount()), 7.0, 1.0);
    smoke->Stop();
    // Stop ends the steady emission, yet a burst asked for afterwards must still appear at the
    // next step. The count is a lower bound because earlier particles, at most about 0.26 s old,
    // are still alive.
    smoke->Emit(20);
    sim.Step(world, 0.01f);
    EXPECT_GE(sim.liveCount(), 20u);
    // A full second is twice the lifetime, and a stopped system adds nothing, so the count must
    // reach exactly zero.
    for (int i = 0; i < 60; ++i) sim.Step(world, 1.0f / 60.0f);
    EXPECT_EQ(sim.liveCount(), 0u);
    DrawList list;
    sim.AppendQuads({1, 0, 0}, {0, 1, 0}, list);
    EXPECT_TRUE(list.triangles.empty());
}

TEST(RichText, tagsSplitTheLabelIntoStyledRunsAndAnythingElseIsText) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    // A known, well-formed tag disappears and splits the text. An unknown tag or a size that is no
    // number stays in the text as typed, and a tag left open styles everything to the end.
    const std::vector<Case> cases = {
        {"Gasolina: 3,5 L", {"Gasolina: 3,5 L"}},
        {"<b>Nível</b> 3", {"Nível", " 3"}},
        {"<color=#ff0000>Sem dinheiro</color>!", {"Sem dinheiro", "!"}},
        {"a < b e <x> fica", {"a < b e <x> fica"}},
        {"<size=abc>texto", {"<size=abc>texto"}},
        {"sem fechar <b>negrito", {"sem fechar ", "negrito"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<TextRun> runs = RichText::Parse(c.text, engine::Color::white(), 14, false, true);
        // Only the texts are compared here; size and colour are checked on the nested example
        // below.
        std::vector<std::string> texts;
        for (const TextRun& r : runs) texts.push_back(r.text);
        EXPECT_EQ(texts, c.runs);
    }
    std::vector<TextRun> styled =
        RichText::Parse("<size=30><color=#00ff00>ok</color></size>", engine::Color::white(), 14, false, true);
    // The nested tags enclose one piece of text, so they must give one run carrying both styles,
    // with no empty runs around it. Size 30 replaces the base 14, and green replaces the base
    // white, whose red would be 1.
    ASSERT_EQ(styled.size(), 1u);
    EXPECT_FLOAT_EQ(styled[0].size, 30);
    EXPECT_FLOAT_EQ(styled[0].color.g, 1);
    EXPECT_FLOAT_EQ(styled[0].color.r, 0);
    // Without rich text the tags are shown as typed.
    EXPECT_EQ(RichText::Parse("<b>x</b>", engine::Color::white(), 14, false, false)[0].text, "<b>x</b>");
}

TEST(DrawListBuilder, anInterpolatedBodyIsDrawnBetweenItsLastTwoStepsWithItsChildren) {
    engine::World world;
    engine::Rigidbody* body = nullptr;
    world.BuildScene("s", [&](engine::Scene& s) {
        engine::Object* moto = s.CreateObject("moto");
        moto->transform().SetPosition({0, 10, 0});
        moto->AddComponent<engine::BoxCollider>();
        body = moto->AddComponent<engine::Rigidbody>();
        body->interpolation = engine::RigidbodyInterpolation::Interpolate;
        Box(s, "wheel", {0, 0, 1}, engine::Color::black(), &moto->transform());
    });
    // The body has to be moving, or its last two poses would be equal and interpolation could not
    // be seen.
    for (int i = 0; i < 10; ++i) world.Frame(0.02f);  // falling
    world.Frame(0.03f);                               // one more step and half of the next
    const float alpha = world.time.interpolationAlpha();
    // An alpha near 0 or 1 would put the drawn pose almost on one of the two steps. The band
    // around one half keeps it clearly between them and leaves room for rounding.
    ASSERT_GT(alpha, 0.3f);
    ASSERT_LT(alpha, 0.7f);
    DrawList list;
    CameraPose cam;
    cam.position = {0, 9, -10};  // level with the falling body
    DrawListBuilder::Build(world, cam, 1.0f, list);
    ASSERT_EQ(list.items.size(), 1u);
    engine::Vector3 drawn = list.items[0].model.TransformPoint({0, 0, 0});
    // The body is not turned, so the wheel's local offset can simply be added in world axes.
    engine::Vector3 expected = body->InterpolatedPosition(alpha) + engine::Vector3{0, 0, 1};
    ExpectNear(drawn, expected);
    // Drawn behind the body's latest pose, as it is half a step later in real time.
    EXPECT_GT(drawn.y, body->transform().position().y + 1e-4f);

    // The same list is filled again without being cleared here. Build must replace the old items,
    // since a stale first item would still hold the interpolated pose, which was just shown to
    // differ.
    body->interpolation = engine::RigidbodyInterpolation::None;
    DrawListBuilder::Build(world, cam, 1.0f, list);
    ExpectNear(list.items[0].model.TransformPoint({0, 0, 0}),
               body->transform().position() + engine::Vector3{0, 0, 1});
}

TEST(DrawListBuilder, aKinematicBodyCarriedByAnInterpolatedOneIsDrawnWithItsCarrier) {
    engine::World world;
    engine::Rigidbody* body = nullptr;
    world.BuildScene("s", [&](engine::Scene& s) {
        engine::Object* moto = s.CreateObject("moto");
        moto->transform().SetPosition({0, 10, 0});
        moto->AddComponent<engine::BoxCollider>();
        body = moto->AddComponent<engine::Rigidbody>();
        body->interpolation = engine::RigidbodyInterpolation::Interpolate;
        // A rider seated on it, his own body kinematic while he rides.
        engine::Object* rider = s.CreateObject("rider", &moto->transform());
        // This body is not given the carrier's interpolation setting. If its latest pose were
        // drawn as it stands, the rider would run ahead of the motorcycle by part of a step.
        rider->AddComponent<engine::Rigidbody>()->SetKinematic(true);
        // The torso hangs on the rider and the rider on the motorcycle. The rider has no offset of
        // his own, so the torso's (0, 0, 1) is the whole distance from the carrier's interpolated
        // position.
        Box(s, "torso", {0, 0, 1}, engine::Color::black(), &rider->transform());
    });
    for (int i = 0; i < 10; ++i) world.Frame(0.02f);
    world.Frame(0.03f);
    const float alpha = world.time.interpolationAlpha();
    DrawList list;
    CameraPose cam;
    cam.position = {0, 9, -10};
    DrawListBuilder::Build(world, cam, 1.0f, list);
    ASSERT_EQ(list.items.size(), 1u);
    ExpectNear(list.items[0].model.TransformPoint({0, 0, 0}),
               body->InterpolatedPosition(alpha) + engine::Vector3{0, 0, 1});
}

/*
 * Drives the pointer router over small scenes built in code and checks what buttons, toggles,
 * sliders and a scrolling list do in return. The fixture collects the laid-out nodes from the
 * world, hands that list to the router with each press, move and release, and collects again after
 * a change so the next gesture meets the current layout. Canvas coordinates run upwards from the
 * bottom left. Two further groups of tests use no router: one maps canvas points to window pixels
 * and back, the other compares the collected rectangles with those the widgets work out for
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/CanvasMapping.h"
#include "app/PointerRouter.h"
#include "app/UiLayout.h"
#include "engine/loop/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace quirandel::app;

namespace {

// A canvas with a button (a label on it), a toggle, a slider and a scrolling list of two buttons.
class HudPointerTest : public ::testing::Test {
protected:
    HudPointerTest() {
        world.BuildScene("hud", [this](engine::Scene& s) {
            engine::Object* canvas = s.CreateObject("canvas");
            canvas->AddComponent<engine::Canvas>();
            button = Widget<engine::Button>(s, canvas, "button", {100, 100}, {200, 80});
            button->onClick.AddListener([this] { ++clicks; });
            engine::Object* label = s.CreateObject("label", &button->transform());
            // Stretched over the whole button, so a press on the button also falls inside the
            // label's rectangle.
            label->AddComponent<engine::RectTransform>()->Stretch();
            label->AddComponent<engine::Text>()->text = "Ligar";
            toggle = Widget<engine::Toggle>(s, canvas, "toggle", {400, 100}, {80, 80});
            slider = Widget<engine::Slider>(s, canvas, "slider", {600, 100}, {400, 40});

            engine::Object* view = s.CreateObject("list", &canvas->transform());
            auto* vr = view->AddComponent<engine::RectTransform>();
            vr->anchorMin = vr->anchorMax = vr->pivot = {0, 0};
            vr->anchoredPosition = {100, 300};
            vr->sizeDelta = {300, 200};
            view->AddComponent<engine::Image>();
            scroll = view->AddComponent<engine::ScrollRect>();
            engine::Object* content = s.CreateObject("content", &view->transform());
            auto* cr = content->AddComponent<engine::RectTransform>();
            // Hangs from the view's top edge and takes its full width. The view covers y 300..500,
            // so 600 of content reaches down to y -100 and 400 of it overflows.
            cr->anchorMin = {0, 1};
            cr->anchorMax = {1, 1};
            cr->pivot = {0.5f, 1};
            cr->sizeDelta = {0, 600};
            scroll->content = cr;
            // Anchored to the content's top left, so -150 puts the bottom edge one entry height
            // below the top: y 350..500 before any scrolling.
            entry = Widget<engine::Button>(s, content, "entry", {0, -150}, {300, 150}, {0, 1});
            entry->onClick.AddListener([this] { ++entryClicks; });
        });
        UiLayout::Collect(world, nodes);
    }
    // With the pivot at the bottom left, `at` is the offset of the widget's lower left corner from
    // the anchor. Under the default anchor the button at {100, 100} sized {200, 80} covers x
    // 100..300 and y 100..180.
    template <class W>
    W* Widget(engine::Scene& s, engine::Object* parent, const char* name, engine::Vector2 at,
              engine::Vector2 size, engine::Vector2 anchor = {0, 0}) {
        engine::Object* o = s.CreateObject(name, &parent->transform());
        auto* r = o->AddComponent<engine::RectTransform>();
        r->anchorMin = r->anchorMax = anchor;
        r->pivot = {0, 0};
        r->anchoredPosition = at;
        r->sizeDelta = size;
        return o->AddComponent<W>();
    }
    // A whole gesture with one pointer. All three calls see the nodes collected before it; the
    // layout is collected again at the end because the gesture may have scrolled the list.
    void Tap(engine::Vector2 down, engine::Vector2 up, int pointer = 0) {
        router.Press(pointer, down, nodes);
        router.Move(pointer, up, nodes);
        router.Release(pointer, up, nodes);
        UiLayout::Collect(world, nodes);
    }

    engine::World world;
    std::vector<UiNode> nodes;
    PointerRouter router;
    // The pointers below refer to components that live in the world, and stop being valid once
    // their object is removed from it.
    engine::Button* button = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Slider* slider = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::Button* entry = nullptr;
    int clicks = 0, entryClicks = 0;
};

}  // namespace

TEST_F(HudPointerTest, aButtonClicksOnlyWhenTheReleaseIsOverIt) {
    struct Case {
        const char* what;
        engine::Vector2 down, up;
        int clicks;
    };
    // A click needs both ends of the gesture on the button: {700, 600} is empty canvas, and a
    // release at {150, 140} counts for nothing when the press was at {50, 50}.
    const std::vector<Case> cases = {
        {"press and release on it", {150, 140}, {160, 130}, 1},
        {"the label on it passes the press to the button", {200, 140}, {200, 140}, 1},
        {"slid off before letting go", {150, 140}, {700, 600}, 0},
        {"pressed beside it", {50, 50}, {150, 140}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the count starts over for each.
        clicks = 0;
        Tap(c.down, c.up);
        EXPECT_EQ(clicks, c.clicks);
        // Holds after the slide-off too: a release elsewhere must not leave the button looking
        // held.
        EXPECT_FALSE(button->pressed());
    }
}

TEST_F(HudPointerTest, aButtonThatIsNotInteractableIgnoresThePointer) {
    button->interactable = false;
    UiLayout::Collect(world, nodes);
    Tap({150, 140}, {150, 140});
    EXPECT_EQ(clicks, 0);
}

TEST_F(HudPointerTest, aToggleFlipsOnEachTapAndASliderFollowsTheDrag) {
    Tap({440, 140}, {440, 140});
    EXPECT_TRUE(toggle->isOn());
    Tap({440, 140}, {440, 140});
    EXPECT_FALSE(toggle->isOn());

    router.Press(0, {650, 120}, nodes);
    router.Move(0, {900, 120}, nodes);
    // The slider spans x 600..1000, so x 900 is (900 - 600) / 400 = 0.75.
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    router.Move(0, {2000, 120}, nodes);  // past the end stays at the end
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    router.Release(0, {2000, 120}, nodes);
}

TEST_F(HudPointerTest, twoFingersHoldTwoWidgetsAtOnce) {
    router.Press(1, {150, 140}, nodes);
    router.Press(2, {650, 120}, nodes);
    EXPECT_TRUE(button->pressed());
    EXPECT_TRUE(slider->pressed());
    // Letting go with one finger must end only that finger's hold; the button stays pressed until
    // pointer 1 is released.
    router.Release(2, {650, 120}, nodes);
    EXPECT_TRUE(button->pressed());
    EXPECT_FALSE(slider->pressed());
    router.Release(1, {150, 140}, nodes);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HudPointerTest, draggingAListScrollsItInsteadOfClickingTheEntry) {
    // The list's top entry sits at the top of the 200-high view (y 350..500).
    Tap({200, 450}, {200, 450});
    EXPECT_EQ(entryClicks, 1);
    // Starts on the entry and ends at y 650, above the view's top edge at 500. The count stays at
    // the 1 left by the tap before.
    Tap({200, 450}, {200, 650});
    EXPECT_EQ(entryClicks, 1);
    // Dragged up by 200 of the 400 that overflow: half way down the list.
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(UiLayout::ScrollShift(*scroll).y, 200.0f, 1e-3f);
}

TEST_F(HudPointerTest, entriesScrolledOutOfTheViewAreClippedAndCannotBePressed) {
    // Vertical position 0 is the bottom of the list. The content moves up by the full 400, which
    // takes the entry to y 750..900, outside the view.
    scroll->SetNormalizedPosition({0, 0});
    UiLayout::Collect(world, nodes);
    Tap({200, 450}, {200, 450});
    EXPECT_EQ(entryClicks, 0);
}

TEST_F(HudPointerTest, aWidgetDestroyedWhileHeldIsLetGoWithoutBeingTouchedAgain) {
    router.Press(0, {150, 140}, nodes);
    router.Press(1, {650, 120}, nodes);
    // Pointer 0 holds the button and pointer 1 the slider when both go, so a click and a drag are
    // each cut short.
    world.Destroy(&button->gameObject());
    world.Destroy(&slider->gameObject());
    world.Frame(0.016f);  // both are removed at the end of the frame
    // The old nodes still point at the removed objects, so they must be replaced before the router
    // sees the list again.
    UiLayout::Collect(world, nodes);
    router.Move(1, {900, 120}, nodes);
    router.Release(0, {150, 140}, nodes);
    router.Release(1, {900, 120}, nodes);
    router.ReleaseAll();
    // Only the counter and the router are read here, since `button` and `slider` now dangle.
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(router.Holding(0));
}

TEST(CanvasMapping, theReferenceCanvasFitsTheWindowCentredAndUpright) {
    struct Case {
        float w, h;
        engine::Vector2 canvas;
        // Window pixels count down from the top, so canvas y 0 lands on the bottom row.
        engine::Vector2 pixel;
    };
    const std::vector<Case> cases = {
        {1280, 720, {0, 0}, {0, 720}},      {1280, 720, {1280, 720}, {1280, 0}},
        {640, 360, {640, 360}, {320, 180}}, {1280, 1024, {0, 720}, {0, 152}},  // bands above and below
        {2000, 720, {0, 0}, {360, 720}},                                       // bands left and right
    };
    for (const Case& c : cases) {
        // The smaller of the two ratios sets the scale and the rest is split evenly. A 1280x1024
        // window keeps scale 1 with bands of (1024 - 720) / 2 = 152; a 2000x720 one has (2000 -
        // 1280) / 2 = 360 on each side.
        CanvasMapping m = CanvasMapping::ForWindow(c.w, c.h);
        engine::Vector2 p = m.ToWindow(c.canvas);
        EXPECT_NEAR(p.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(p.y, c.pixel.y, 1e-3f);
        engine::Vector2 back = m.ToCanvas(p.x, p.y);
        EXPECT_NEAR(back.x, c.canvas.x, 1e-3f);
        EXPECT_NEAR(back.y, c.canvas.y, 1e-3f);
    }
}

// The layout hands each widget its parent's rectangle instead of asking every widget for its own
// chain of parents: the result must be each widget's own ScreenRect, through a plain object without
// a rectangle (children placed on the whole canvas) and a canvas inside another (the whole canvas).
TEST(UiLayoutTest, everyWidgetIsPlacedWhereItsOwnRectangleSays) {
    engine::World world;
    std::vector<engine::RectTransform*> rects;
    world.BuildScene("hud", [&](engine::Scene& s) {
        engine::Object* canvas = s.CreateObject("canvas");
        canvas->AddComponent<engine::Canvas>();
        auto add = [&](const char* name, engine::Object* parent, engine::Vector2 aMin, engine::Vector2 aMax,
                       engine::Vector2 at, engine::Vector2 size) {
            engine::Object* o = s.CreateObject(name, &parent->transform());
            auto* r = o->AddComponent<engine::RectTransform>();
            r->anchorMin = aMin;
            r->anchorMax = aMax;
            r->anchoredPosition = at;
            r->sizeDelta = size;
            rects.push_back(r);
            return o;
        };
        engine::Object* panel = add("panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {600, 400});
        // Between spread anchors the size is added to the parent's share: 600 - 20 = 580 wide,
        // while the height is just 80.
        engine::Object* row = add("row", panel, {0, 1}, {1, 1}, {0, -40}, {-20, 80});
        add("cell", row, {0.25f, 0}, {0.75f, 1}, {10, 5}, {0, -10});
        // Has no rectangle, so it isn't in `rects`; only its child is checked.
        engine::Object* plain = s.CreateObject("plain", &panel->transform());
        add("underPlain", plain, {1, 1}, {1, 1}, {-50, -50}, {100, 100});
        engine::Object* inner = add("innerCanvas", row, {0, 0}, {0.5f, 0.5f}, {30, 30}, {10, 10});
        inner->AddComponent<engine::Canvas>();
        // Measured against the whole canvas, its width is 0.1 * 1280 + 20 = 148; against the inner
        // canvas's own 300 it would be 50.
        add("inInner", inner, {0, 0}, {0.1f, 0.1f}, {5, 5}, {20, 20});
    });
    std::vector<UiNode> nodes;
    UiLayout::Collect(world, nodes);
    for (engine::RectTransform* r : rects) {
        // Matched by object, so the order of the nodes doesn't matter.
        auto it = std::find_if(nodes.begin(), nodes.end(),
                               [&](const UiNode& n) { return n.object == &r->gameObject(); });
        // Ends the test before a missing node's iterator is dereferenced below.
        ASSERT_NE(it, nodes.end()) << r->gameObject().name;
        const engine::Rect want = r->ScreenRect();
        EXPECT_FLOAT_EQ(it->rect.x, want.x) << r->gameObject().name;
        EXPECT_FLOAT_EQ(it->rect.y, want.y) << r->gameObject().name;
        EXPECT_FLOAT_EQ(it->rect.width, want.width) << r->gameObject().name;
        EXPECT_FLOAT_EQ(it->rect.height, want.height) << r->gameObject().name;
    }
}

/*
 * Checks the HUD by the vertices it sends to ImGui rather than by pixels, so no window or graphics
 * device is needed. The fixture's Widget builds a canvas with one widget, the test adjusts that
 * widget, and Draw lays the world out, draws it and returns the box round the new vertices.
 * Rectangles are given in canvas units with y going up, while the measured bounds are in window
 * pixels with y going down. The window and canvas are both 1280x720, so window y is 720 minus
 * canvas y.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <vector>

#include "app/HudDrawer.h"
#include "app/PointerRouter.h"
#include "app/UiLayout.h"
#include "engine/loop/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace quirandel::app;

namespace {

// It starts inside out, so the first vertex sets all four sides. If nothing is drawn it stays that
// way, and x1 still being -FLT_MAX is how a test recognises an empty drawing.
struct Bounds {
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
};

// Draws one widget on a 1280x720 canvas into ImGui's draw list (no window needed) and measures
// the vertices it made.
class HudDrawTest : public ::testing::Test {
protected:
    // The context must exist before the fonts are loaded, as ImGui keeps them in the context's IO.
    // The result of loading is stored for the tests to assert, because GoogleTest's fatal
    // assertions cannot be used in a constructor.
    HudDrawTest() {
        ImGui::CreateContext();
        std::string error;
        fontsOk = hud.LoadFonts(error);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {1280, 720};
        // With no file name ImGui does not read or write its settings file, so runs leave nothing
        // behind.
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // The pixels are not used: asking for them builds the font atlas, which has to be done
        // before the first NewFrame. The texture id is a mere placeholder, as nothing is rendered.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
    }
    ~HudDrawTest() override { ImGui::DestroyContext(); }

    // The scene owns the returned widget. Tests that loop call this once per case and measure a
    // single widget, so they rely on BuildScene replacing the scene before; do not keep a pointer
    // from an earlier call.
    template <class W>
    W* Widget(engine::Rect r) {
        W* w = nullptr;
        world.BuildScene("hud", [&](engine::Scene& s) {
            engine::Object* canvas = s.CreateObject("canvas");
            canvas->AddComponent<engine::Canvas>();
            engine::Object* o = s.CreateObject("w", &canvas->transform());
            auto* rt = o->AddComponent<engine::RectTransform>();
            // With both anchors on one point, sizeDelta is the size itself, and with anchor and
            // pivot at the lower left, anchoredPosition is the rectangle's lower left corner.
            rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
            rt->anchoredPosition = {r.x, r.y};
            rt->sizeDelta = {r.width, r.height};
            w = o->AddComponent<W>();
        });
        return w;
    }
    Bounds Draw() {
        ImGui::NewFrame();
        std::vector<UiNode> nodes;
        // The layout is collected anew on each call, so changes a test makes after Widget returns
        // are seen.
        UiLayout::Collect(world, nodes);
        ImDrawList& dl = *ImGui::GetBackgroundDrawList();
        // Only vertices added after this point are measured, so anything already in the background
        // list does not count.
        const int before = dl.VtxBuffer.Size;
        hud.Draw(nodes, CanvasMapping::ForWindow(1280, 720), router, dl);
        Bounds b;
        for (int i = before; i < dl.VtxBuffer.Size; ++i) {
            b.x0 = std::min(b.x0, dl.VtxBuffer[i].pos.x);
            b.x1 = std::max(b.x1, dl.VtxBuffer[i].pos.x);
            b.y0 = std::min(b.y0, dl.VtxBuffer[i].pos.y);
            b.y1 = std::max(b.y1, dl.VtxBuffer[i].pos.y);
        }
        // Closes the frame opened above. Tests call Draw repeatedly, and ImGui expects each frame
        // to end before the next begins.
        ImGui::EndFrame();
        return b;
    }

    bool fontsOk = false;
    HudDrawer hud;
    PointerRouter router;
    engine::World world;
};

}  // namespace

TEST_F(HudDrawTest, labelsSitWhereTheirAlignmentPutsThemInTheirRectangle) {
    ASSERT_TRUE(fontsOk);
    // The rectangle spans x 100..500 and window y 720-300 = 420 up to 320.
    struct Case {
        engine::TextAnchor anchor;
        float expectLeft, expectCentreX, expectRight;  // one of them checked (-1: not)
    };
    // The expected values are the rectangle's left edge, its middle (100 + 500) / 2 = 300, and its
    // right edge.
    const Case cases[] = {
        {engine::TextAnchor::UpperLeft, 100, -1, -1},
        {engine::TextAnchor::MiddleCenter, -1, 300, -1},
        {engine::TextAnchor::LowerRight, -1, -1, 500},
    };
    for (const Case& c : cases) {
        auto* t = Widget<engine::Text>({100, 300, 400, 100});
        t->text = "Ação";
        t->fontSize = 24;
        t->alignment = c.anchor;
        Bounds b = Draw();
        // Real coordinates here are positive, so a negative value can mark a side that is not
        // checked. The slack of 3 pixels allows for the blank space at the sides of glyphs.
        if (c.expectLeft >= 0) {
            EXPECT_NEAR(b.x0, c.expectLeft, 3);
        }
        if (c.expectCentreX >= 0) {
            EXPECT_NEAR((b.x0 + b.x1) / 2, c.expectCentreX, 3);
        }
        if (c.expectRight >= 0) {
            EXPECT_NEAR(b.x1, c.expectRight, 3);
        }
        EXPECT_GE(b.y0, 320 - 1);
        EXPECT_LE(b.y1, 420 + 1);
        // Staying inside the rectangle does not prove the vertical alignment, so the top label
        // must also start within 10 pixels of the upper edge, and the bottom one end within 10 of
        // the lower edge.
        if (c.anchor == engine::TextAnchor::UpperLeft) {
            EXPECT_LT(b.y0, 330);
        }
        if (c.anchor == engine::TextAnchor::LowerRight) {
            EXPECT_GT(b.y1, 410);
        }
    }
}

TEST_F(HudDrawTest, aLabelTooLongForItsWidthWrapsOntoMoreLinesInsteadOfSpillingOut) {
    ASSERT_TRUE(fontsOk);
    auto* t = Widget<engine::Text>({100, 300, 200, 200});
    t->text = "Você não tem dinheiro suficiente para isso";
    t->fontSize = 20;
    Bounds b = Draw();
    // The rectangle starts at 100 and is 200 wide, so its right edge is 300.
    EXPECT_LE(b.x1, 300 + 1);
    EXPECT_GT(b.y1 - b.y0, 2 * 20);  // at least three lines
}

TEST_F(HudDrawTest, aFilledImageDrawsOnlyItsFilledPartFromItsOrigin) {
    struct Case {
        engine::Image::FillMethod method;
        int origin;
        float amount;
        Bounds expected;
    };
    // The image spans x 100..300 and window y 520..620 (canvas y 100..200).
    const Case cases[] = {
        {engine::Image::FillMethod::Horizontal, engine::Image::Left, 0.25f, {100, 520, 150, 620}},
        {engine::Image::FillMethod::Horizontal, engine::Image::Right, 0.25f, {250, 520, 300, 620}},
        {engine::Image::FillMethod::Vertical, engine::Image::Bottom, 0.5f, {100, 570, 300, 620}},
        {engine::Image::FillMethod::Vertical, engine::Image::Top, 0.5f, {100, 520, 300, 570}},
    };
    // A quarter of the width is 200 * 0.25 = 50, giving 100..150 from the left or 250..300 from
    // the right. Half the height is also 50, and the bottom half is window y 570..620 because y
    // grows downwards there.
    for (const Case& c : cases) {
        auto* img = Widget<engine::Image>({100, 100, 200, 100});
        img->type = engine::Image::Type::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->SetFillAmount(c.amount);
        Bounds b = Draw();
        EXPECT_NEAR(b.x0, c.expected.x0, 0.6f);
        EXPECT_NEAR(b.x1, c.expected.x1, 0.6f);
        EXPECT_NEAR(b.y0, c.expected.y0, 0.6f);
        EXPECT_NEAR(b.y1, c.expected.y1, 0.6f);
    }
    auto* empty = Widget<engine::Image>({100, 100, 200, 100});
    empty->type = engine::Image::Type::Filled;
    empty->SetFillAmount(0);
    EXPECT_EQ(Draw().x1, -FLT_MAX);  // nothing at all
}

TEST_F(HudDrawTest, aTurnedImageTurnsAboutItsPivot) {
    // A bar over x 100..300 and canvas y 100..120 (window y 600..620), pivot at its middle (200, 610).
    struct Case {
        float degrees;
        Bounds expected;
    } cases[] = {
        {0, {100, 600, 300, 620}},
        {90, {190, 510, 210, 710}},
        {180, {100, 600, 300, 620}},
    };
    // At 90 degrees the half sizes 100 and 10 change places about the centre (200, 610), which
    // gives x 190..210 and y 510..710.
    for (const Case& c : cases) {
        auto* img = Widget<engine::Image>({100, 100, 200, 20});
        auto* rt = img->gameObject().GetComponent<engine::RectTransform>();
        // Moving the pivot to the middle changes what anchoredPosition refers to, so the position
        // is set again to the bar's centre, or the bar would shift.
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {200, 110};
        img->transform().SetLocalEulerAngles({0, 0, c.degrees});
        Bounds b = Draw();
        EXPECT_NEAR(b.x0, c.expected.x0, 1.0f) << c.degrees;  // with its anti-aliased fringe
        EXPECT_NEAR(b.y0, c.expected.y0, 1.0f) << c.degrees;  // with its anti-aliased fringe
        EXPECT_NEAR(b.x1, c.expected.x1, 1.0f) << c.degrees;  // with its anti-aliased fringe
        EXPECT_NEAR(b.y1, c.expected.y1, 1.0f) << c.degrees;  // with its anti-aliased fringe
    }
}

TEST_F(HudDrawTest, aWidgetOnATurnedWheelIsCarriedRoundItsPivotAndStaysUpright) {
    // A wheel centred at canvas (300, 300) turned a quarter counter-clockwise carries a marker set
    // 100 above its centre to 100 left of it.
    auto* wheel = Widget<engine::Image>({250, 250, 100, 100});
    auto* wheelRect = wheel->gameObject().GetComponent<engine::RectTransform>();
    wheelRect->pivot = {0.5f, 0.5f};
    wheelRect->anchoredPosition = {300, 300};
    wheel->transform().SetLocalEulerAngles({0, 0, 90});
    engine::Object* marker = world.scene().CreateObject("marker", &wheel->transform());
    auto* rt = marker->AddComponent<engine::RectTransform>();
    // Anchored to the wheel's middle, the marker's position is counted from the centre the wheel
    // turns about.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 100};
    rt->sizeDelta = {20, 10};
    // Only the image component is switched off; the wheel's object stays active, so its child is
    // still laid out and drawn.
    wheel->SetEnabled(false);  // only the marker's vertices count below
    marker->AddComponent<engine::Image>();
    Bounds b = Draw();
    // Canvas (200, 300) is window (200, 420): the marker keeps its 20 x 10 size.
    EXPECT_NEAR(b.x0, 190, 1.0f);
    // Had the marker turned with the wheel, it would be 10 wide and 20 high, spanning x 195..205
    // and y 410..430.
    EXPECT_NEAR(b.x1, 210, 1.0f);
    EXPECT_NEAR(b.y0, 415, 1.0f);
    EXPECT_NEAR(b.y1, 425, 1.0f);
}

/*
 * Drives UI widgets directly, without drawing or real input, and checks the values they keep, the
 * events they raise and the rectangles they compute. The fixture supplies a canvas and a helper
 * that creates each widget under it. Listeners add to local variables, so a test can check how
 * many events came, in what order and with which values. Layout tests set anchors, pivot and size
 * and then compare the resulting screen rectangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/loop/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;

namespace {

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        world.BuildScene("s", nullptr);
        canvas = world.CreateObject("canvas");
        canvas->AddComponent<Canvas>();
    }
    template <class T>
    T* Widget(const char* name, Object* parent = nullptr) {
        Object* o = world.CreateObject(name, &(parent ? parent : canvas)->transform());
        auto* rect = o->AddComponent<RectTransform>();
        if constexpr (std::is_same_v<T, RectTransform>) return rect;
        else return o->AddComponent<T>();
    }
    World world;
    Object* canvas = nullptr;
};

}  // namespace

TEST_F(UiTest, fillAmountStaysBetweenZeroAndOne) {
    auto* img = Widget<Image>("bar");
    struct Case {
        float given, kept;
    };
    for (Case c : {Case{0.25f, 0.25f}, Case{-3.0f, 0.0f}, Case{7.0f, 1.0f}, Case{1.0f, 1.0f}}) {
        img->SetFillAmount(c.given);
        EXPECT_EQ(img->fillAmount(), c.kept) << c.given;
    }
    // The last value set was 1, so a fill of 1 here means the call was ignored.
    img->SetFillAmount(std::nanf(""));
    EXPECT_EQ(img->fillAmount(), 1.0f) << "not-a-number leaves the fill as it was";
}

TEST_F(UiTest, sliderValueIsClampedRoundedAndNotifiedOnlyOnChange) {
    auto* s = Widget<Slider>("s");
    s->SetMinValue(-10.0f);
    s->SetMaxValue(10.0f);
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    struct Case {
        float given, kept;
    };
    // The values span -10 to 10. 25 is given twice and clamps to 10 both times, so four calls
    // raise only three events.
    for (Case c : {Case{3.5f, 3.5f}, Case{25.0f, 10.0f}, Case{25.0f, 10.0f}, Case{-99.0f, -10.0f}}) {
        s->SetValue(c.given);
        EXPECT_EQ(s->value(), c.kept) << c.given;
    }
    EXPECT_EQ(seen, (std::vector<float>{3.5f, 10.0f, -10.0f}))
        << "setting the same clamped value again is silent";
    s->SetWholeNumbers(true);
    // With whole numbers on, 2.6 is rounded to 3, not cut to 2.
    s->SetValue(2.6f);
    EXPECT_EQ(s->value(), 3.0f);
    // Narrowing the range pulls the value in.
    s->SetMaxValue(1.0f);
    EXPECT_EQ(s->value(), 1.0f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 1.0f);
    // The value changes to -5 but no event is added, so the last one seen is still the 1 from
    // narrowing the range.
    s->SetValueWithoutNotify(-5.0f);
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(s->value(), -5.0f);
}

TEST_F(UiTest, colorPickerRaisesItsEventOnlyWhenTheColourChanges) {
    auto* picker = Widget<ColorPicker>("picker");
    std::vector<Color> seen;
    picker->onColorChanged.AddListener([&](Color c) { seen.push_back(c); });
    picker->SetCurrentColor(Color::white());  // already white
    picker->SetCurrentColor(Color::red());
    picker->SetCurrentColor(Color::red());
    // Same red with a different alpha, which counts as a change. Of the four calls only two raise
    // the event, since white was the starting colour and the second red repeats the first.
    picker->SetCurrentColor(Color{1, 0, 0, 0.5f});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], Color::red());
    EXPECT_EQ(seen[1], (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(picker->CurrentColor(), (Color{1, 0, 0, 0.5f}));
}

TEST_F(UiTest, togglesOfAGroupKeepOneOn) {
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* low = Widget<Toggle>("low");
    Toggle* mid = Widget<Toggle>("mid");
    Toggle* high = Widget<Toggle>("high");
    std::vector<int> changes;
    int i = 0;
    for (Toggle* t : {low, mid, high}) {
        t->SetGroup(group);
        // On is logged as i and off as -1 - i, so index 0 has distinct marks: 0 for on, -1 for
        // off. The index is captured by value because the loop goes on changing it.
        t->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back(on ? i : -1 - i); });
        ++i;
    }
    low->SetIsOn(true);
    // The group turns the old toggle off before the new one reports on, so listeners do not hear
    // of two toggles being on at once.
    mid->SetIsOn(true);
    EXPECT_FALSE(low->isOn());
    EXPECT_TRUE(mid->isOn());
    EXPECT_EQ(changes, (std::vector<int>{0, -1, 1})) << "low on, low off, mid on";
    // Clicking the toggle that is on keeps it on; clicking another moves the choice.
    mid->Click();
    EXPECT_TRUE(mid->isOn());
    high->Click();
    EXPECT_TRUE(high->isOn());
    EXPECT_FALSE(mid->isOn());
    // Without notification nobody hears of it, but the group still holds.
    changes.clear();
    low->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(high->isOn());
}

TEST_F(UiTest, aButtonClicksOnlyWhileInteractableAndShown) {
    auto* b = Widget<Button>("b");
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // This is the one click that counts. The next two are blocked by the interactable flag and by
    // the hidden object, and the last finds the button usable again but without listeners.
    b->Click();
    b->interactable = false;
    b->Click();
    b->interactable = true;
    b->gameObject().SetActive(false);
    b->Click();
    b->gameObject().SetActive(true);
    b->onClick.RemoveAllListeners();
    b->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, aListenerThatAddsListenersDuringAClickDoesNotRunThemThatClick) {
    auto* b = Widget<Button>("b");
    int inner = 0;
    // Each click registers one more inner listener while the listeners are being run. Those added
    // during a click wait for the next one, so the second click runs exactly the one added by the
    // first.
    b->onClick.AddListener([&] { b->onClick.AddListener([&] { ++inner; }); });
    b->Click();
    EXPECT_EQ(inner, 0);
    b->Click();
    EXPECT_EQ(inner, 1);
}

TEST_F(UiTest, aPedalHiddenWhileHeldIsReleased) {
    auto* pedal = Widget<Button>("throttle");
    float axis = 0.0f;
    pedal->onPointerDown.AddListener([&] { axis = 1.0f; });
    pedal->onPointerUp.AddListener([&] { axis = 0.0f; });
    pedal->PointerDown();
    EXPECT_TRUE(pedal->pressed());
    EXPECT_EQ(axis, 1.0f);
    // Hiding an ancestor must also raise onPointerUp, not just clear the pressed state; otherwise
    // axis would stay at 1 with no visible pedal left to release.
    canvas->SetActive(false);  // the riding controls are hidden while the pedal is down
    EXPECT_FALSE(pedal->pressed());
    EXPECT_EQ(axis, 0.0f);
    canvas->SetActive(true);
    pedal->PointerUp();  // the late release changes nothing
    EXPECT_EQ(axis, 0.0f);
}

TEST_F(UiTest, anInputFieldKeepsAtMostItsLimitOfCharactersAndOneLine) {
    auto* field = Widget<InputField>("name");
    field->characterLimit = 5;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    field->SetText("Jo\xC3\xA3o Silva");  // "João Silva": the limit counts characters, not bytes
    // Five characters are kept, the last being the space, although they take six bytes. Cutting by
    // bytes would have lost the space.
    EXPECT_EQ(field->text(), "Jo\xC3\xA3o ");
    // The literal is split because a hex escape takes in every hex digit that follows, and C is
    // one.
    field->SetText(
        "A\nB\xFF"
        "C");  // a line break and a stray byte are dropped
    EXPECT_EQ(field->text(), "ABC");
    field->EndEdit();
    EXPECT_EQ(ended, (std::vector<std::string>{"ABC"}));
}

TEST_F(UiTest, rectanglesFollowAnchorsPivotAndTheParentChain) {
    auto* panel = Widget<RectTransform>("panel");
    panel->anchorMin = {0.5f, 0.5f};
    panel->anchorMax = {0.5f, 0.5f};
    panel->sizeDelta = {400, 200};
    panel->anchoredPosition = {100, 0};
    // The panel's centre lies 100 to the right of the canvas centre (640, 360), at (740, 360).
    // Taking off half the size, 200 and 100, gives the corner (540, 260).
    EXPECT_EQ(panel->ScreenRect(), (Rect{540, 260, 400, 200}));

    auto* corner = Widget<RectTransform>("corner", &panel->gameObject());
    corner->anchorMin = corner->anchorMax = {1, 1};
    corner->pivot = {1, 1};
    corner->sizeDelta = {50, 20};
    // The panel's top-right corner is (540 + 400, 260 + 200) = (940, 460). With the pivot at (1,
    // 1) the rectangle reaches back from there by its whole size, to (890, 440).
    EXPECT_EQ(corner->ScreenRect(), (Rect{890, 440, 50, 20})) << "top-right corner of the panel";

    auto* fill = Widget<RectTransform>("fill", &panel->gameObject());
    fill->Stretch();
    // On a stretched rectangle sizeDelta is added to the parent's size: 400 - 20 = 380 and 200 -
    // 20 = 180, with the loss shared evenly between opposite sides.
    fill->sizeDelta = {-20, -20};  // a 10-unit margin on every side
    EXPECT_EQ(fill->ScreenRect(), (Rect{550, 270, 380, 180}));

    // A canvas given layout values of its own still spans the whole screen.
    auto* canvasRect = canvas->AddComponent<RectTransform>();
    canvasRect->sizeDelta = {10, 10};
    EXPECT_EQ(canvasRect->ScreenRect(), RectTransform::CanvasRect());
    EXPECT_EQ(panel->ScreenRect(), (Rect{540, 260, 400, 200}));
}

TEST_F(UiTest, aScrollListStacksEntriesFromATemplateAndClears) {
    auto* list = Widget<ScrollRect>("list");
    Object* contentObj = world.CreateObject("content", &list->transform());
    list->content = contentObj->AddComponent<RectTransform>();
    // The content hangs from the top edge of the list, with its pivot there too, so entries go
    // down with negative y values.
    list->content->anchorMin = {0, 1};
    list->content->anchorMax = {1, 1};
    list->content->pivot = {0.5f, 1};
    list->spacing = 10;
    list->padding = 5;
    // Builds one 40-high entry under the parent it is handed; the list reads that height to place
    // the next entry.
    Prefab entry{"entry", [](Scene& s, Transform* parent) {
                     Object* o = s.CreateObject("entry", parent);
                     o->AddComponent<RectTransform>()->sizeDelta = {200, 40};
                     o->AddComponent<Button>();
                     return o;
                 }};
    Object* first = list->AddFromTemplate(entry);
    Object* second = list->AddFromTemplate(entry);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first entry starts below the padding of 5. The second adds the first one's height and
    // the spacing: 5 + 40 + 10 = 55.
    EXPECT_EQ(first->GetComponent<RectTransform>()->anchoredPosition.y, -5.0f);
    EXPECT_EQ(second->GetComponent<RectTransform>()->anchoredPosition.y, -55.0f);
    EXPECT_EQ(list->content->sizeDelta.y, 100.0f) << "5 + 40 + 10 + 40 + 5";
    // A prefab without a build function yields null instead of an empty entry.
    EXPECT_EQ(list->AddFromTemplate(Prefab{}), nullptr);
    list->Clear();
    // The children are counted only after a frame, so entries need not be gone the moment Clear
    // returns.
    world.Frame(0.02f);
    EXPECT_EQ(list->content->transform().childCount(), 0);
    EXPECT_EQ(list->content->sizeDelta.y, 0.0f);
}

// A script's press takes the pointer path: a widget that doesn't show, is disabled or lies under
// another is not pressed, and the answer says which.
#include <gtest/gtest.h>

#include <string>

#include "app/Cli.h"
#include "app/FrameLoop.h"
#include "app/automation/AutomationSession.h"
#include "engine/loop/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace quirandel::app;

namespace {

// Builds a small screen with a free button, a disabled one, one under a panel and one in a hidden
// group, then presses them by label through AutomationSession. Each button adds its label to
// `clicked`, so a test can compare what the session answered with what was really clicked.
class AutomationPressTest : public testing::Test {
protected:
    AutomationPressTest() {
        world.BuildScene("hud", [this](engine::Scene& s) {
            engine::Object* canvas = s.CreateObject("canvas");
            canvas->AddComponent<engine::Canvas>();
            open = Button(s, canvas, "Abrir", {100, 100});
            locked = Button(s, canvas, "Trancado", {400, 100});
            locked->interactable = false;
            // The button spans 700 to 900 across and 100 to 180 in height. The panel spans 650 to
            // 950 and 50 to 250, so it covers the whole button and leaves no free edge to press.
            covered = Button(s, canvas, "Coberto", {700, 100});
            // A panel drawn after the last button, over it.
            engine::Object* panel = s.CreateObject("painel", &canvas->transform());
            Place(panel, {650, 50}, {300, 200});
            panel->AddComponent<engine::Image>();
            engine::Object* hiddenGroup = s.CreateObject("grupo", &canvas->transform());
            Place(hiddenGroup, {0, 400}, {400, 200});
            Button(s, hiddenGroup, "Escondido", {100, 450});
            // Only the group is switched off; the button in it stays active itself but doesn't
            // show, so its text can't be found.
            hiddenGroup->SetActive(false);
        });
    }
    static void Place(engine::Object* o, engine::Vector2 at, engine::Vector2 size) {
        auto* r = o->AddComponent<engine::RectTransform>();
        // With both anchors and the pivot at (0, 0), `at` is the rectangle's own corner measured
        // from the parent's, and `size` is its full size.
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->anchoredPosition = at;
        r->sizeDelta = size;
    }
    engine::Button* Button(engine::Scene& s, engine::Object* parent, const std::string& label,
                           engine::Vector2 at) {
        engine::Object* o = s.CreateObject("btn" + label, &parent->transform());
        Place(o, at, {200, 80});
        o->AddComponent<engine::Image>();
        auto* b = o->AddComponent<engine::Button>();
        // The label is captured by value, since the click comes long after the reference passed in
        // may have ended.
        b->onClick.AddListener([this, label] { clicked += label + ";"; });
        engine::Object* text = s.CreateObject("label", &o->transform());
        // The text fills the button as a child of it. A press finds the text, but the answer must
        // name the button that takes the click, such as "btnAbrir".
        text->AddComponent<engine::RectTransform>()->Stretch();
        text->AddComponent<engine::Text>()->text = label;
        return b;
    }
    std::string Press(const std::string& label) {
        // The answer is folded into one string: "pressed " and the object's name on success,
        // otherwise the error text. A missing field reads as its default instead of throwing.
        auto a = session.Execute({{"cmd", "press"}, {"label", label}});
        return a.json.value("ok", false) ? "pressed " + a.json.value("pressed", std::string())
                                         : a.json.value("error", std::string());
    }

    // `world` comes first because `loop` and `session` are built from it, and `session` from
    // `loop` and `opts` too.
    engine::World world;
    FrameLoop loop{world};
    Options opts;
    AutomationSession session{world, loop, opts};
    engine::Button *open = nullptr, *locked = nullptr, *covered = nullptr;
    std::string clicked;
};

TEST_F(AutomationPressTest, onlyAWidgetThatShowsAndTakesThePointerIsPressed) {
    struct Case {
        std::string label;
        std::string answer;  // a part of it
    };
    const Case cases[] = {
        {"Abrir", "pressed btnAbrir"},
        {"Trancado", "\"btnTrancado\" is disabled"},
        {"Coberto", "\"btnCoberto\" is covered by \"painel\""},
        {"Escondido", "no visible text \"Escondido\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string answer = Press(c.label);
        EXPECT_NE(answer.find(c.answer), std::string::npos) << answer;
    }
    // The refused presses must not have run a listener either, which their answers alone wouldn't
    // show.
    EXPECT_EQ(clicked, "Abrir;") << "only the shown, enabled, uncovered button was clicked";
}

TEST_F(AutomationPressTest, aTextShownTwiceIsPressedWhereItTakesThePress) {
    // The covered button's text shows again on a free button (as "0" on a display and on a key).
    engine::Object* canvas = world.scene().Find("canvas");
    ASSERT_NE(canvas, nullptr);
    // The copy spans 100 to 300 across and 250 to 330 in height, clear of the panel and the other
    // buttons. The search must go on past the covered match to reach it.
    Button(world.scene(), canvas, "Coberto", {100, 250});
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(Press("Coberto"), "pressed btnCoberto");
    // Both buttons have the same object name, so the answer can't tell them apart; the single
    // entry shows that just one was clicked.
    EXPECT_EQ(clicked, "Coberto;");
    // Shown twice and taken nowhere: the first refusal is told.
    EXPECT_NE(Press("Trancado").find("\"btnTrancado\" is disabled"), std::string::npos);
}

}  // namespace

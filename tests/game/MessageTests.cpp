/*
 * Checks the in-game popup message, the registry's link to the rider model and the frame rate
 * label by running a small world on a controlled clock. The MessageTest fixture wires one popup
 * and its text into Interface, and MensagemUniversal shows and hides them from there. Timed
 * messages are checked by advancing the clock with RunUntil, lasting ones straight after the call.
 * The frame rate test builds a world of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/loop/World.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/FPSDisplay.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"

using namespace engine;

namespace {

// A game scene holding only the registry, the popup and the message component.
class MessageTest : public ::testing::Test {
protected:
    MessageTest() {
        world.BuildScene("game", [this](Scene& s) {
            Object* root = s.CreateObject("Interface");
            ui = root->AddComponent<Interface>();
            msg = root->AddComponent<MensagemUniversal>();
            popup = s.CreateObject("Popup");
            // The text is a child of the popup, so hiding the popup hides it too while its string
            // stays readable.
            text = s.CreateObject("Texto", &popup->transform())->AddComponent<Text>();
            ui->msgUniversalUI.ObjetoMensagem = Ref<Object>(popup);
            ui->msgUniversalUI.TextoMensagem = Ref<Text>(text);
        });
        // A frame of zero length gives the components their first update with the clock still at
        // 0, so times in the tests count from there.
        world.Frame(0.0f);
    }
    // Runs frames of 0.05 s until the game clock reaches `t`.
    void RunUntil(float t) {
        while (world.time.time() < t - 1e-4f) world.Frame(0.05f);
    }
    bool shown() const { return popup->activeSelf(); }

    World world;
    Interface* ui = nullptr;
    MensagemUniversal* msg = nullptr;
    Object* popup = nullptr;
    Text* text = nullptr;
};

}  // namespace

TEST_F(MessageTest, aSecondMessageReplacesTheFirstAndTheFirstTimerHidesIt) {
    msg->Mensagem("A", 3.0f);
    RunUntil(2.0f);
    EXPECT_TRUE(shown());
    EXPECT_EQ(text->text, "A");

    // Sent at 2 s, this message has its own timer due at 5 s, while the one from "A" is still due
    // at 3 s.
    msg->Mensagem("B", 3.0f);
    EXPECT_EQ(text->text, "B");
    RunUntil(2.9f);
    EXPECT_TRUE(shown());
    RunUntil(3.05f);
    EXPECT_FALSE(shown()) << "the first message's timer is not cancelled";
    EXPECT_EQ(text->text, "B");

    // The second timer still runs, and hides a lasting message shown meanwhile.
    msg->MensagemEstatica(true, "fixa");
    // The lasting message went up at about 3.05 s, and the timer of "B" takes it down at 5 s
    // although it belongs to another message.
    RunUntil(4.9f);
    EXPECT_TRUE(shown());
    RunUntil(5.05f);
    EXPECT_FALSE(shown());
}

// MensagemEstatica writes the text only together with a change of visibility. Asking to show "X"
// over a popup already shown leaves "Y" in place, while hiding a shown popup does write the empty
// text.
TEST_F(MessageTest, aLastingMessageChangesThePopupOnlyWhenItsVisibilityChanges) {
    struct Case {
        const char* name;
        bool shownBefore;
        bool exibir;
        const char* msg;
        bool shownAfter;
        const char* textAfter;
    };
    const Case cases[] = {
        {"show over hidden", false, true, "X", true, "X"},
        {"show over shown keeps the text", true, true, "X", true, "Y"},
        {"hide over shown sets the text", true, false, "", false, ""},
        {"hide over hidden changes nothing", false, false, "", false, "Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting state is set directly and not through the message component, so no row
        // depends on the one before.
        popup->SetActive(c.shownBefore);
        text->text = std::string(1, 'Y');  // not = "Y": g++ 12 at -O3 warns falsely (-Wrestrict) on that
        msg->MensagemEstatica(c.exibir, c.msg);
        EXPECT_EQ(shown(), c.shownAfter);
        EXPECT_EQ(text->text, c.textAfter);
    }
}

TEST_F(MessageTest, theRegistryFindsTheNewRiderModelTheFrameAfterTheOldOneIsDestroyed) {
    Object* first = world.CreateObject("rider");
    first->tag = "Person";
    world.Frame(0.02f);
    ASSERT_EQ(ui->componentes.malhaPersonagem.get(), &first->transform());

    world.Destroy(first);
    Object* second = world.CreateObject("rider2");
    second->tag = "Person";
    world.Frame(0.02f);  // the old model goes at the end of this frame
    world.Frame(0.02f);
    EXPECT_EQ(ui->componentes.malhaPersonagem.get(), &second->transform());
}

TEST(FPSDisplayTest, readsSixtyFramesPerSecondAfterALongRunOfSixtiethsOfASecond) {
    World world;
    FPSDisplay* fps = nullptr;
    Text* label = nullptr;
    world.BuildScene("game", [&](Scene& s) {
        Object* o = s.CreateObject("FPS");
        fps = o->AddComponent<FPSDisplay>();
        label = o->AddComponent<Text>();
        fps->txtFPS = Ref<Text>(label);
    });
    // 600 frames are ten seconds of game time, by which deltaTime must be within 0.00001 s of the
    // frame length. A sixtieth of a second is 16.67 ms, shown as 16.7.
    for (int i = 0; i < 600; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_NEAR(fps->deltaTime, 1.0f / 60.0f, 1e-5f);
    EXPECT_EQ(label->text, "16.7 ms (60 fps)");
}

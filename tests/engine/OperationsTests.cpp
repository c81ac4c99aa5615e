/*
 * Calls C++ methods by their text names through engine::Operations, using two small components
 * that record what reached them. The fixture builds a scene holding both, then registers their
 * methods and one widget field under names such as "Garagem.Pintar". The tests go through Invoke,
 * FindWidget or List and compare the returned text with the state left in the components; an empty
 * string from Invoke means the call succeeded. Registration takes only a member pointer and a
 * name, so the live target is looked up at the time of the call.
 */
#include <gtest/gtest.h>

#include "engine/automation/Operations.h"
#include "engine/loop/World.h"
#include "engine/scene/Ref.h"

namespace {

using engine::OpValue;

// A manager with a published instance, and a plain component without one.
class Garagem : public engine::SingleInstance<Garagem> {
public:
    void Pintar(float tom, const std::string& cor, bool brilho) {
        // Appends one entry per call, so both the order and the arguments can be checked: tom 3.0,
        // cor "azul" and brilho true give "azul:3+;". The cast drops any fraction of tom.
        calls += cor + ":" + std::to_string(static_cast<int>(tom)) + (brilho ? "+" : "-") + ";";
    }
    void Contar(int n) { count = n; }
    int Contagem() const { return count; }
    std::string Cores() const { return calls; }
    bool Vazia() const { return calls.empty(); }
    std::string calls;
    int count = 0;
    // Registered with AddWidget instead of Add; once the object it refers to is destroyed, a
    // lookup must treat the field as empty.
    engine::Ref<engine::Object> painel;
};

class Buzina : public engine::Component {
public:
    void Tocar() { ++toques; }
    int toques = 0;
};

class OperationsTest : public testing::Test {
protected:
    void SetUp() override {
        world.BuildScene("ops", [&](engine::Scene& s) {
            garagem = s.CreateObject("g")->AddComponent<Garagem>();
            garagem->painel = s.CreateObject("painel");
            buzina = s.CreateObject("b")->AddComponent<Buzina>();
        });
        ops.Add<&Garagem::Pintar>("Garagem.Pintar");
        ops.Add<&Garagem::Contar>("Garagem.Contar");
        ops.Add<&Buzina::Tocar>("Buzina.Tocar");
        ops.AddWidget<&Garagem::painel>("Garagem.painel");
    }
    engine::World world;
    // Initialized from world, which therefore has to stay declared above it: members are built in
    // declaration order.
    engine::Operations& ops = world.System<engine::Operations>();
    // Usable only while the scene objects live, so a test that destroys one must not go through
    // its pointer after the next frame.
    Garagem* garagem = nullptr;
    Buzina* buzina = nullptr;
};

TEST_F(OperationsTest, callsTheLiveInstanceOrTheRegisteredComponentWithConvertedArguments) {
    EXPECT_EQ(ops.Invoke("Garagem.Pintar", {OpValue(3.0), OpValue("azul"), OpValue(true)}), "");
    EXPECT_EQ(garagem->calls, "azul:3+;");
    // The argument is rounded to the nearest whole number, so 2.6 arrives as 3, where a plain cast
    // to int would give 2.
    EXPECT_EQ(ops.Invoke("Garagem.Contar", {OpValue(2.6)}), "");
    EXPECT_EQ(garagem->count, 3) << "a whole-number parameter takes the nearest whole number";
    EXPECT_EQ(ops.Invoke("Buzina.Tocar", {}), "");
    EXPECT_EQ(buzina->toques, 1);
}

// A getter (a const method) is called like any operation and its value is kept until the next call;
// a call of a method without one, or one that fails, leaves no stale value.
TEST_F(OperationsTest, aGetterHandsBackItsValueUntilTheNextCall) {
    ops.Add<&Garagem::Contagem>("Garagem.Contagem");
    ops.Add<&Garagem::Cores>("Garagem.Cores");
    ops.Add<&Garagem::Vazia>("Garagem.Vazia");
    garagem->count = 7;
    garagem->calls = "verde";
    struct Case {
        std::string target;
        OpValue want;
    };
    // One getter for each kind of value: an int comes back as the number 7.0, a string as text, a
    // bool as a flag. The kind is asserted before the switch so that only the accessor that fits
    // it is read.
    for (const Case& c : {Case{"Garagem.Contagem", OpValue(7.0)}, Case{"Garagem.Cores", OpValue("verde")},
                          Case{"Garagem.Vazia", OpValue(false)}}) {
        ASSERT_EQ(ops.Invoke(c.target, {}), "") << c.target;
        ASSERT_TRUE(ops.lastResult()) << c.target;
        ASSERT_EQ(ops.lastResult()->kind(), c.want.kind()) << c.target;
        switch (c.want.kind()) {
            case OpValue::Kind::Number: EXPECT_EQ(ops.lastResult()->number(), c.want.number()); break;
            case OpValue::Kind::Text: EXPECT_EQ(ops.lastResult()->text(), c.want.text()); break;
            case OpValue::Kind::Bool: EXPECT_EQ(ops.lastResult()->flag(), c.want.flag()); break;
        }
    }
    EXPECT_EQ(ops.Invoke("Buzina.Tocar", {}), "");
    EXPECT_FALSE(ops.lastResult()) << "a method without a value";
    // A successful call first puts a value in place, so the refused call after it, with one
    // argument too many, has something to clear.
    ASSERT_EQ(ops.Invoke("Garagem.Contagem", {}), "");
    EXPECT_NE(ops.Invoke("Garagem.Contagem", {OpValue(1.0)}), "");
    EXPECT_FALSE(ops.lastResult()) << "a refused call";
}

TEST_F(OperationsTest, wrongCallsSayWhatIsWrongAndCallNothing) {
    struct Case {
        std::string target;
        std::vector<OpValue> args;
        std::string says;
    };
    // Each text is searched for inside the message, so the wording around it is free. Values do
    // not cross kinds: the text "1" is not parsed as a number, and the number 1.0 is not taken for
    // true. Messages count arguments from 1.
    const std::vector<Case> cases = {
        {"Garagem.Vender", {}, "unknown operation \"Garagem.Vender\""},
        {"Garagem.Pintar", {OpValue(1.0)}, "Garagem.Pintar(number, text, bool) takes 3 argument(s), given 1"},
        {"Garagem.Pintar",
         {OpValue("1"), OpValue("azul"), OpValue(true)},
         "argument 1 must be a number, given a text"},
        {"Garagem.Pintar",
         {OpValue(1.0), OpValue("azul"), OpValue(1.0)},
         "argument 3 must be a bool, given a number"},
        {"Garagem.Contar", {OpValue(std::numeric_limits<double>::infinity())}, "not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The second Invoke belongs to the failure message and is evaluated only when the
        // expectation fails.
        EXPECT_NE(ops.Invoke(c.target, c.args).find(c.says), std::string::npos)
            << ops.Invoke(c.target, c.args);
    }
    EXPECT_EQ(garagem->calls, "");
    EXPECT_EQ(garagem->count, 0);
}

TEST_F(OperationsTest, aDestroyedTargetIsAMissingInstance) {
    // Registration outlasts its target: the names are still known, so the error speaks of a
    // missing instance and not of an unknown operation.
    world.Destroy(&garagem->gameObject());
    world.Destroy(&buzina->gameObject());
    world.Frame(0.02f);
    EXPECT_EQ(ops.Invoke("Garagem.Contar", {OpValue(1.0)}), "Garagem.Contar: no live Garagem in the scene");
    EXPECT_EQ(ops.Invoke("Buzina.Tocar", {}), "Buzina.Tocar: no live Buzina in the scene");
}

TEST_F(OperationsTest, aWidgetFieldIsFoundOnTheLiveInstance) {
    std::string error;
    EXPECT_EQ(ops.FindWidget("Garagem.painel", error), garagem->painel.get());
    world.Destroy(garagem->painel.get());
    world.Frame(0.02f);
    EXPECT_EQ(ops.FindWidget("Garagem.painel", error), nullptr);
    EXPECT_EQ(error, "Garagem.painel holds no live object");
    EXPECT_FALSE(ops.HasWidget("Garagem.outro"));
}

TEST_F(OperationsTest, listsEveryTargetWithItsParameters) {
    // Sorted by name, not by registration, since Pintar was added before Contar. Both float and
    // int read as number, and the widget field is left out.
    EXPECT_EQ(ops.List(), (std::vector<std::string>{"Buzina.Tocar()", "Garagem.Contar(number)",
                                                    "Garagem.Pintar(number, text, bool)"}));
}

}  // namespace

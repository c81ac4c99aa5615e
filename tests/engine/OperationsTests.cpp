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
        calls += cor + ":" + std::to_string(static_cast<int>(tom)) + (brilho ? "+" : "-") + ";";
    }
    void Contar(int n) { count = n; }
    std::string calls;
    int count = 0;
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
    engine::Operations& ops = world.System<engine::Operations>();
    Garagem* garagem = nullptr;
    Buzina* buzina = nullptr;
};

TEST_F(OperationsTest, callsTheLiveInstanceOrTheRegisteredComponentWithConvertedArguments) {
    EXPECT_EQ(ops.Invoke("Garagem.Pintar", {OpValue(3.0), OpValue("azul"), OpValue(true)}), "");
    EXPECT_EQ(garagem->calls, "azul:3+;");
    EXPECT_EQ(ops.Invoke("Garagem.Contar", {OpValue(2.6)}), "");
    EXPECT_EQ(garagem->count, 3) << "a whole-number parameter takes the nearest whole number";
    EXPECT_EQ(ops.Invoke("Buzina.Tocar", {}), "");
    EXPECT_EQ(buzina->toques, 1);
}

TEST_F(OperationsTest, wrongCallsSayWhatIsWrongAndCallNothing) {
    struct Case {
        std::string target;
        std::vector<OpValue> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"Garagem.Vender", {}, "unknown operation \"Garagem.Vender\""},
        {"Garagem.Pintar", {OpValue(1.0)}, "Garagem.Pintar(number, text, bool) takes 3 argument(s), given 1"},
        {"Garagem.Pintar", {OpValue("1"), OpValue("azul"), OpValue(true)}, "argument 1 must be a number, given a text"},
        {"Garagem.Pintar", {OpValue(1.0), OpValue("azul"), OpValue(1.0)}, "argument 3 must be a bool, given a number"},
        {"Garagem.Contar", {OpValue(std::numeric_limits<double>::infinity())}, "not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_NE(ops.Invoke(c.target, c.args).find(c.says), std::string::npos) << ops.Invoke(c.target, c.args);
    }
    EXPECT_EQ(garagem->calls, "");
    EXPECT_EQ(garagem->count, 0);
}

TEST_F(OperationsTest, aDestroyedTargetIsAMissingInstance) {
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
    EXPECT_EQ(ops.List(), (std::vector<std::string>{"Buzina.Tocar()", "Garagem.Contar(number)",
                                                     "Garagem.Pintar(number, text, bool)"}));
}

}  // namespace

/*
 * Builds a whole motorcycle in code and checks how the parts component turns a saved record into
 * shown parts, bought flags, paint, pose and fuel, and how it writes them back. The fixture's
 * Build creates the save store first, fills the Fan125 record if the test gives one, makes the
 * bike and then runs one frame, after which the record has been applied. From there a test edits
 * the component's fields: SetarPadrao brings the scene objects in line with them, SetarDados files
 * them in the record of the bike's own model, and CarregarDados reads a record back in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "engine/loop/World.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "save/CloudVariables.h"

using namespace engine;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// A motorcycle with two items in every category, the wheels under their colliders, one paintable
// tank and both mirror pivots. `moto` names its model.
struct Bike {
    Object* root = nullptr;
    BikeController* controller = nullptr;
    Modificacoes_Bike* parts = nullptr;
    MeshRenderer* tank = nullptr;

    // Nothing here hides a part or paints the tank, so whatever a test later finds hidden or
    // coloured was done by the component. The components are added before their fields are filled,
    // so they must not start up until Make has returned.
    static Bike Make(Scene& s, Save::Motos moto, Vector3 at) {
        Bike b;
        b.root = s.CreateObject("Moto");
        b.root->transform().SetPosition(at);
        b.controller = b.root->AddComponent<BikeController>();
        b.controller->Moto = moto;
        b.controller->gasolina = 12.0f;
        Modificacoes_Bike& p = *(b.parts = b.root->AddComponent<Modificacoes_Bike>());
        // A null parent means the motorcycle's root. The parts are created shown, which makes a
        // hidden one proof that the component chose between the items.
        auto item = [&](const std::string& name, Transform* parent, bool shown) {
            Object* o = s.CreateObject(name, parent ? parent : &b.root->transform());
            o->SetActive(shown);
            return Ref<Object>(o);
        };
        // Exhausts have their own type, so they are filled apart from the other categories. Only
        // the first starts as bought, a difference that the tests on flags read back.
        for (int i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i);
            p.canos.push_back(
                Canos{"Cano " + n, item("cano" + n, nullptr, true), {}, {}, {}, i == 0, 100.0f});
        }
        // Returns the slot's transform, to be used as the parent of a wheel, and hands the
        // collider out through the reference for the controller.
        auto wheelSlot = [&](const char* name, Vector3 pos, WheelCollider*& out) {
            Object* o = s.CreateObject(name, &b.root->transform());
            o->transform().SetLocalPosition(pos);
            out = o->AddComponent<WheelCollider>();
            return &o->transform();
        };
        WheelCollider *front = nullptr, *rear = nullptr;
        Transform* frontSlot = wheelSlot("coll_front_wheel", {0, 0.3f, 0.7f}, front);
        Transform* rearSlot = wheelSlot("coll_rear_wheel", {0, 0.3f, -0.7f}, rear);
        b.controller->coll_frontWheel = Ref<WheelCollider>(front);
        b.controller->coll_rearWheel = Ref<WheelCollider>(rear);
        for (std::vector<Troca>* list :
             {&p.frentes, &p.rabetas, &p.rodasTras, &p.rodasFrente, &p.retrovisoresEsquerdo,
              &p.retrovisoresDireito, &p.paralamas, &p.guidoes, &p.alcinhas, &p.baus, &p.protetores,
              &p.suportes, &p.bancos, &p.tanques, &p.laterais, &p.bacalhaus, &p.amortecedoresDirecao}) {
            // The two wheel lists are recognised by address. Their items start under the collider
            // of their own end, those of the other categories under the root.
            Transform* parent = list == &p.rodasFrente ? frontSlot
                                : list == &p.rodasTras ? rearSlot
                                                       : nullptr;
            for (int i = 0; i < 2; ++i)
                list->push_back(Troca{"Peça " + std::to_string(i), item("peca", parent, true), false, 50.0f});
        }
        // The controller must name the wheel that is mounted, here item 0, because a wheel change
        // swaps this reference and the parents of both wheels. Item 1 goes back under the root,
        // the place of a spare.
        b.controller->meshFrontWheel = p.rodasFrente[0].pecas;
        b.controller->meshRearWheel = p.rodasTras[0].pecas;
        p.rodasFrente[1].pecas->transform().SetParent(&b.root->transform(), true);
        p.rodasTras[1].pecas->transform().SetParent(&b.root->transform(), true);
        // The spare front wheel gets a spot of its own, away from the collider at (0, 0.3, 0.7).
        // If both wheels shared one place, a change that moved them in the world could go
        // unnoticed.
        p.rodasFrente[1].pecas->transform().SetLocalPosition({0.1f, 0.2f, 0.9f});
        Object* tank = s.CreateObject("tanque", &b.root->transform());
        b.tank = tank->AddComponent<MeshRenderer>();
        // The material starts white while the catalogue entry below says red, so a red tank shows
        // that the stored colour was applied.
        b.tank->SetSharedMaterial(Material::Create("paint", Color::white()));
        p.pinturas.push_back(Pintura{"Tanque", Ref<MeshRenderer>(b.tank), Ref<Object>(tank), 300.0f, kRed});
        p.paidosRetrovisoresEsquerdo =
            Ref<Transform>(&s.CreateObject("pivotE", &b.root->transform())->transform());
        p.paidosRetrovisoresDireito =
            Ref<Transform>(&s.CreateObject("pivotD", &b.root->transform())->transform());
        return b;
    }

    // The names of the shown items of a category.
    static std::vector<std::string> Shown(const std::vector<Troca>& list) {
        // Uses the state in the hierarchy, so an item under a hidden parent does not count as
        // shown. Names come in list order, and a category with nothing shown gives an empty list.
        std::vector<std::string> out;
        for (const Troca& t : list)
            if (t.pecas->activeInHierarchy()) out.push_back(t.nomedaPeca);
        return out;
    }
};

class PartsStateTest : public ::testing::Test {
protected:
    // A null `saved` leaves the record as a new store holds it, which is the case of a motorcycle
    // never saved before.
    void Build(const Save::DadosMoto* saved) {
        world.BuildScene("game", [&](Scene& s) {
            cv = s.CreateObject("CloudVariables")->AddComponent<Save::CloudVariables>();
            // The record has to be in place before the frame below, since the parts are set up
            // from it by the end of that frame.
            if (saved) cv->dadosSaves.dadosFan125 = *saved;
            bike = Bike::Make(s, Save::Motos::Fan125, {5, 0, 5});
        });
        world.Frame(0.02f);
    }
    // Gives a reference into the live store, so a later save changes what it refers to. Call it
    // only after Build, because the pointer is dereferenced unchecked.
    Save::DadosMoto& record(Save::Motos m) { return *Save::CloudVariables::GetInformacoesMoto(m); }

    World world;
    Save::CloudVariables* cv = nullptr;
    Bike bike;
};

}  // namespace

// A record still marked as first time carries no pose or fuel worth loading, so the position (5,
// 0, 5) and the 12 litres set by Make must survive the first frame.
TEST_F(PartsStateTest, aFreshRecordWearsTheFirstItemOfEveryCategoryAndKeepsTheScenesPoseAndFuel) {
    Build(nullptr);
    Modificacoes_Bike& p = *bike.parts;
    EXPECT_EQ(p.StrCano, "Cano 0");
    EXPECT_TRUE(p.canos[0].canoObject->activeSelf());
    EXPECT_FALSE(p.canos[1].canoObject->activeSelf());
    for (const std::vector<Troca>* list : {&p.frentes, &p.rabetas, &p.rodasTras, &p.rodasFrente, &p.baus,
                                           &p.bancos, &p.retrovisoresEsquerdo, &p.amortecedoresDirecao})
        EXPECT_EQ(Bike::Shown(*list), std::vector<std::string>{"Peça 0"});
    EXPECT_EQ(p.StrGuidao, "Peça 0");
    EXPECT_TRUE(p.canos[0].comprado);
    EXPECT_FALSE(p.canos[1].comprado);
    EXPECT_EQ(bike.tank->material().color, kRed);
    EXPECT_EQ(bike.root->transform().position(), Vector3(5, 0, 5));
    EXPECT_FLOAT_EQ(bike.controller->gasolina, 12.0f);
    EXPECT_FLOAT_EQ(p.vidaRabeta, 100.0f);
    // The pivots are created unrotated, so the 35 degrees about x come from the component. The
    // stored angles, zero here, fill the other two axes.
    EXPECT_EQ(p.paidosRetrovisoresEsquerdo->localRotation(), Quaternion::Euler(35, 0, 0));
}

// For the exhausts, one saved flag meets two items: item 0 goes from true to false and item 1
// stays false. For the cases, four flags meet two items: both become true and the list keeps its
// size.
TEST_F(PartsStateTest, savedFlagsAreCopiedOnlyOverTheLengthRecordAndCatalogueShare) {
    Save::DadosMoto saved;
    saved.currentCanos = "Cano 1";
    saved.canos = {false};  // shorter: the second keeps its catalogue value
    saved.currentBau = "Peça 1";
    saved.Bau = {true, true, true, true};  // longer: the extra flags are ignored
    saved.currentBanco = "";               // no name: the flags are ignored for this category
    saved.Banco = {true, true};
    Build(&saved);
    Modificacoes_Bike& p = *bike.parts;
    EXPECT_FALSE(p.canos[0].comprado);
    EXPECT_FALSE(p.canos[1].comprado);
    EXPECT_TRUE(p.canos[1].canoObject->activeSelf());
    EXPECT_FALSE(p.canos[0].canoObject->activeSelf());
    EXPECT_TRUE(p.baus[0].comprado && p.baus[1].comprado);
    EXPECT_EQ(p.baus.size(), 2u);
    EXPECT_EQ(Bike::Shown(p.baus), std::vector<std::string>{"Peça 1"});
    // An empty name counts as no choice, so the first item is worn. The saved flags were both
    // true, yet the items keep the false they were built with.
    EXPECT_EQ(p.StrBanco, "Peça 0");
    EXPECT_FALSE(p.bancos[0].comprado || p.bancos[1].comprado);
}

// An unknown name is not the same as an empty one: it is kept as it stands and does not fall back
// to the first item. The side panels show that other categories are unaffected.
TEST_F(PartsStateTest, anUnknownSavedPartNameShowsNothingOfThatCategory) {
    Save::DadosMoto saved;
    saved.currentTanque = "Tanque antigo";
    saved.Tanque = {true};
    Build(&saved);
    EXPECT_EQ(bike.parts->StrTanque, "Tanque antigo");
    EXPECT_TRUE(Bike::Shown(bike.parts->tanques).empty());
    EXPECT_EQ(Bike::Shown(bike.parts->laterais), std::vector<std::string>{"Peça 0"});
}

TEST_F(PartsStateTest, aWheelChangeMovesTheWheelsBetweenBikeAndColliderWithoutMovingThemInTheWorld) {
    Build(nullptr);
    Modificacoes_Bike& p = *bike.parts;
    Object* oldWheel = p.rodasFrente[0].pecas.get();
    Object* newWheel = p.rodasFrente[1].pecas.get();
    // World positions are taken before the change, because new parents give both wheels new local
    // coordinates even when they stay where they are.
    const Vector3 oldAt = oldWheel->transform().position(), newAt = newWheel->transform().position();
    // Naming the part changes nothing in the scene by itself; SetarPadrao does the swap at once,
    // with no frame in between.
    p.StrRodaFrente = "Peça 1";
    p.SetarPadrao();
    EXPECT_EQ(bike.controller->meshFrontWheel.get(), newWheel);
    EXPECT_EQ(newWheel->transform().parent(), &bike.controller->coll_frontWheel->transform());
    EXPECT_EQ(oldWheel->transform().parent(), &bike.root->transform());
    EXPECT_TRUE(newWheel->activeSelf());
    EXPECT_FALSE(oldWheel->activeSelf());
    EXPECT_LT(Vector3::Distance(newWheel->transform().position(), newAt), 1e-5f);
    EXPECT_LT(Vector3::Distance(oldWheel->transform().position(), oldAt), 1e-5f);
}

TEST_F(PartsStateTest, theMirrorPivotsFollowTheStoredAnglesEveryFrame) {
    Build(nullptr);
    // Only the fields are written and SetarPadrao is not called, so the next frame alone must
    // carry the angles to the pivots, each added to the fixed 35 degrees about x.
    bike.parts->esquerdo_rotY = 20.0f;
    bike.parts->direito_rotZ = -15.0f;
    world.Frame(0.02f);
    EXPECT_LT(Quaternion::Angle(bike.parts->paidosRetrovisoresEsquerdo->localRotation(),
                                Quaternion::Euler(35, 20, 0)),
              1e-3f);
    EXPECT_LT(Quaternion::Angle(bike.parts->paidosRetrovisoresDireito->localRotation(),
                                Quaternion::Euler(35, 0, -15)),
              1e-3f);
}

TEST_F(PartsStateTest, savingThenLoadingGivesBackEveryPartFlagColourAngleAndThePose) {
    Build(nullptr);
    Modificacoes_Bike& p = *bike.parts;
    p.StrCano = "Cano 1";
    p.canos[1].comprado = true;
    p.StrRabeta = "Peça 1";
    p.rabetas[1].comprado = true;
    p.pinturas[0].color = kBlue;
    p.esquerdo_rotY = 12.0f;
    p.direito_rotZ = 7.0f;
    p.vidaRabeta = 42.0f;
    bike.controller->gasolina = 3.5f;
    bike.root->transform().SetPosition({100, 2, -30});
    bike.root->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    // Applying comes before saving here, so that the record is taken from a motorcycle whose
    // objects already match the edited fields.
    p.SetarPadrao();
    p.SetarDados();
    // A copy, not a reference, so the values to load stay fixed whatever happens to the store
    // afterwards.
    const Save::DadosMoto saved = record(Save::Motos::Fan125);
    // Saving clears the first-time mark. Without that, the next load would treat the record as new
    // and leave out its pose and fuel.
    EXPECT_FALSE(saved.primeiraVezDaMoto);

    // Everything undone, then loaded back.
    p.StrCano = p.StrRabeta = "";
    // These values differ from the saved ones, so the checks below can pass only if the load
    // really puts them back.
    p.canos[1].comprado = p.rabetas[1].comprado = false;
    p.pinturas[0].color = kRed;
    p.esquerdo_rotY = p.direito_rotZ = 0.0f;
    p.vidaRabeta = 100.0f;
    bike.controller->gasolina = 20.0f;
    bike.root->transform().SetPosition({0, 0, 0});
    p.CarregarDados(saved);
    EXPECT_EQ(p.StrCano, "Cano 1");
    EXPECT_TRUE(p.canos[1].canoObject->activeSelf());
    EXPECT_TRUE(p.canos[1].comprado);
    EXPECT_EQ(Bike::Shown(p.rabetas), std::vector<std::string>{"Peça 1"});
    EXPECT_TRUE(p.rabetas[1].comprado);
    EXPECT_EQ(bike.tank->material().color, kBlue);
    EXPECT_FLOAT_EQ(p.esquerdo_rotY, 12.0f);
    EXPECT_FLOAT_EQ(p.direito_rotZ, 7.0f);
    EXPECT_FLOAT_EQ(p.vidaRabeta, 42.0f);
    EXPECT_FLOAT_EQ(bike.controller->gasolina, 3.5f);
    EXPECT_LT(Vector3::Distance(bike.root->transform().position(), {100, 2, -30}), 1e-4f);
    EXPECT_LT(Quaternion::Angle(bike.root->transform().rotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
    // Collects the state afresh and compares it with the loaded record as a whole, which ties
    // loading and saving together beyond the single checks above.
    EXPECT_EQ(saved, p.Dados());
}

// The tank has two colours: the one on its material, which a preview may change, and the one in
// the paint entry. Saving reads the entry, so red is filed while blue is on view, and SetarPadrao
// then paints the entry's red over the preview.
TEST_F(PartsStateTest, aSaveDuringAPaintPreviewKeepsThePaidColour) {
    Build(nullptr);
    bike.tank->material().color = kBlue;  // the workshop's preview
    bike.parts->SetarDados();
    ASSERT_EQ(record(Save::Motos::Fan125).Pintura.size(), 1u);
    EXPECT_EQ(record(Save::Motos::Fan125).Pintura[0], kRed);
    bike.parts->SetarPadrao();
    EXPECT_EQ(bike.tank->material().color, kRed);
}

TEST_F(PartsStateTest, eachMotorcycleFilesItsStateUnderItsOwnModel) {
    Build(nullptr);
    Bike other;
    // Make fills the model and the part lists after adding the components, so their start-up is
    // held back until the second motorcycle is complete.
    world.BeginDeferredAwake();
    other = Bike::Make(world.scene(), Save::Motos::Hornet2014, {50, 0, 50});
    world.EndDeferredAwake();
    world.Frame(0.02f);
    // The shared instance now points at the second motorcycle. Saving the first must therefore
    // find its record through its own controller; going through the instance would file 10 under
    // the Hornet.
    ASSERT_EQ(BikeController::Instance, other.controller);
    bike.parts->vidaRabeta = 10.0f;
    bike.parts->SetarDados();
    EXPECT_FLOAT_EQ(record(Save::Motos::Fan125).vidaRabeta, 10.0f);
    EXPECT_TRUE(record(Save::Motos::Hornet2014).primeiraVezDaMoto);
}

TEST_F(PartsStateTest, aSavedRotationIsNormalisedAndANullOneIgnored) {
    Save::DadosMoto saved;
    // The pose of a record is used only once the first-time mark is off, so it has to be cleared
    // for the rotation to be read.
    saved.primeiraVezDaMoto = false;
    saved.position = {1, 2, 3};
    saved.rotation = Quaternion(0.0f, -90.0f, 0.0f, 0.0f);  // the default of a record: not unit length
    Build(&saved);
    const Quaternion r = bike.root->transform().rotation();
    EXPECT_NEAR(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w, 1.0f, 1e-4f);
    // The length is 90, so dividing by it turns (0, -90, 0, 0) into (0, -1, 0, 0), whose squares
    // add up to 1.
    EXPECT_LT(Quaternion::Angle(r, Quaternion(0, -1, 0, 0)), 1e-3f);

    // Four zeros have no length to divide by and so give no direction. The load must skip them and
    // leave the 30 degree heading set just before.
    Save::DadosMoto zero = saved;
    zero.rotation = Quaternion(0, 0, 0, 0);
    bike.root->transform().SetRotation(Quaternion::Euler(0, 30, 0));
    bike.parts->CarregarDados(zero);
    EXPECT_LT(Quaternion::Angle(bike.root->transform().rotation(), Quaternion::Euler(0, 30, 0)), 1e-3f);
}

/*
 * Builds the screen where the player names a rider and picks one of two bodies. A small 3D stage
 * with both bodies is set up first, then the canvas with the name field, toggles, message line and
 * confirm button. The widgets are handed to an EscolhaPersonagem component, which the button
 * calls. Saved data, when there is any, chooses the toggle that starts on and fills in the name,
 * unless that name is "Ciclano", which leaves the field empty.
 */
#include "content/scenes/StartScreens.h"
#include "content/ui/ScreenWidgets.h"
#include "engine/loop/World.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/DATA.h"
#include "game/EscolhaPersonagem.h"
#include "save/CloudVariables.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Scene;
using engine::Vector3;
namespace W = ScreenWidgets;

// The longest name the field takes, in characters.
constexpr int kNameLimit = 20;
// Where the two bodies stand, seen from the camera: female on the left, male on the right.
constexpr float kBodyX = 0.75f;

void BuildStage(Scene& s) {
    Object* cam = s.CreateObject("Camera");
    cam->tag = "MainCamera";
    // Stands back on the negative z side, looking along positive z with a slight tilt; the bodies
    // are placed at z 0.
    cam->transform().SetPosition({0.0f, 0.95f, -4.6f});
    cam->transform().SetRotation(engine::Quaternion::Euler(-2.0f, 0.0f, 0.0f));
    auto* c = cam->AddComponent<engine::Camera>();
    c->fieldOfView = 45.0f;
    c->backgroundColor = {0.32f, 0.42f, 0.55f, 1.0f};
    Object* sun = s.CreateObject("Luz");
    sun->transform().SetRotation(engine::Quaternion::Euler(40.0f, 20.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::Light::Type::Directional;
    light->intensity = 0.9f;
    // This is a setting of the whole world and not of an object in the scene, so it applies to
    // everything drawn in it.
    s.world().System<engine::RenderSettings>().ambientIntensity = 0.7f;
    Object* floor = s.CreateObject("Piso");
    floor->transform().SetLocalScale({0.6f, 1.0f, 0.4f});
    auto* r = floor->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Primitive(engine::PrimitiveType::Plane);
    r->SetSharedMaterial(engine::Material::Create("piso", {0.55f, 0.55f, 0.58f, 1.0f}));
}

// The body of `id` from the registry, standing at `x` and facing the camera.
void PlaceBody(Scene& s, int id, float x) {
    // DATA must be set up before this scene is built; without it the stage simply stays empty.
    const Personagem* p = DATA::Instance ? DATA::Instance->Corpo(id) : nullptr;
    // The id is compared again so that an answer with some other body is not shown in the wrong
    // place. In that case the spot is left empty.
    if (!p || !p->modelo || p->id != id) return;
    Object* spot = s.CreateObject(id == 0 ? "Vitrine_Feminino" : "Vitrine_Masculino");
    spot->transform().SetPosition({x, 0.0f, 0.0f});
    // Half a turn, so the body looks towards negative z, where the camera is.
    spot->transform().SetRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    // The prefab tags its root "Person". The tag is replaced here so that a search for the rider
    // by tag does not find a display model.
    if (Object* body = s.Instantiate(p->modelo, &spot->transform())) body->tag = "Untagged";
}

}  // namespace

// An anchor with y 1 hangs a widget from the top edge and one with y 0 from the bottom. The form
// thus stays at the two edges and leaves the middle free for the bodies.
void BuildNewRiderScene(Scene& s) {
    BuildStage(s);
    PlaceBody(s, 0, -kBodyX);
    PlaceBody(s, 1, kBodyX);

    Object* canvas = W::Canvas(s, "Escolha_Personagem");
    Object* title = W::Widget(s, "Titulo", &canvas->transform(), {0.5f, 1.0f}, {0, -44}, {900, 60});
    W::Label(s, title, "Crie seu piloto", 40)->bold = true;
    Object* nameLabel =
        W::Widget(s, "RotuloNome", &canvas->transform(), {0.5f, 1.0f}, {-250, -112}, {160, 52});
    W::Label(s, nameLabel, "Nome:", 26);
    engine::InputField* name =
        W::InputFieldWidget(s, "inputNomedoPersonagem", &canvas->transform(), {0.5f, 1.0f}, {60, -112},
                            {440, 52}, "Digite o nome do piloto");
    name->characterLimit = kNameLimit;

    // One of the two is always on; the saved body decides which starts on.
    Object* groupObj = s.CreateObject("GrupoGenero", &canvas->transform());
    auto* group = groupObj->AddComponent<engine::ToggleGroup>();
    engine::Toggle* female = W::ToggleWidget(s, "toggleFeminino", &canvas->transform(), {0.5f, 0.0f},
                                             {-150, 108}, {200, 52}, "Feminino");
    engine::Toggle* male = W::ToggleWidget(s, "toggleMasculino", &canvas->transform(), {0.5f, 0.0f},
                                           {150, 108}, {200, 52}, "Masculino");
    // Both join the group before either is switched on, so the group knows the pair when the
    // starting choice is made.
    female->SetGroup(group);
    male->SetGroup(group);
    // With no save loaded the male body starts on. With one, IdDefault 1 means male and any other
    // value female. The choice is set without notifying, so no listener takes it for a click by
    // the player.
    const bool startMale = !Save::CloudVariables::Instance ||
                           Save::CloudVariables::Instance->dadosSaves.dadosPlayer.IdDefault == 1;
    (startMale ? male : female)->SetIsOnWithoutNotify(true);

    Object* msg = W::Widget(s, "txtMensagem", &canvas->transform(), {0.5f, 1.0f}, {0, -168}, {700, 40});
    // Starts empty and is handed to the screen component below as its place for messages.
    engine::Text* message = W::Label(s, msg, "", 24);
    message->color = {1.0f, 0.85f, 0.3f, 1.0f};
    engine::Button* confirm =
        W::ButtonWidget(s, "btn", &canvas->transform(), {0.5f, 0.0f}, {0, 42}, {280, 56}, "Confirmar");

    // Added once all the widgets exist, since it is given a reference to each of them.
    auto* screen = canvas->AddComponent<EscolhaPersonagem>();
    screen->inputNomedoPersonagem = engine::Ref<engine::InputField>(name);
    screen->toggleMasculino = engine::Ref<engine::Toggle>(male);
    screen->toggleFeminino = engine::Ref<engine::Toggle>(female);
    screen->txtMensagem = engine::Ref<engine::Text>(message);
    screen->btn = engine::Ref<Object>(&confirm->gameObject());
    // The listener keeps a plain pointer to the screen. The button is a child of the canvas that
    // carries the screen, so the two normally go away together; moving the button elsewhere would
    // break that.
    confirm->onClick.AddListener([screen] { screen->setPrimeiraVez(0); });
    // A second body change of a returning player starts from his name.
    if (Save::CloudVariables* cv = Save::CloudVariables::Instance;
        cv && cv->dadosSaves.dadosPlayer.NomeJogador != "Ciclano")
        name->SetTextWithoutNotify(cv->dadosSaves.dadosPlayer.NomeJogador);
}

}  // namespace quirandel::content

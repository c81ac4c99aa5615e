/*
 * Builds the loading screen from code: a backdrop, a title, a framed progress bar and a caption.
 * The widgets are made first and then handed to a LOAD component on the canvas, together with the
 * name of the game scene.
 */
#include "content/GameScene.h"
#include "content/scenes/StartScreens.h"
#include "content/ui/ScreenWidgets.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/LOAD.h"

namespace quirandel::content {

namespace W = ScreenWidgets;

void BuildLoadingScene(engine::Scene& s) {
    engine::Object* canvas = W::Canvas(s, "CarregamentoGame");
    W::Panel(W::Widget(s, "Fundo", &canvas->transform(), {0.5f, 0.5f}, {0, 0}, {4000, 4000}),
             {0.07f, 0.09f, 0.13f, 1.0f});
    engine::Object* title = W::Widget(s, "Titulo", &canvas->transform(), {0.5f, 0.5f}, {0, 80}, {900, 90});
    W::Label(s, title, "Quirandel", 56)->bold = true;
    engine::Object* frame = W::Widget(s, "Moldura", &canvas->transform(), {0.5f, 0.5f}, {0, -40}, {820, 34});
    W::Panel(frame, {0.2f, 0.2f, 0.24f, 1.0f});
    // The bar is a child of its frame and 8 units smaller each way, which leaves a border of 4 on
    // every side.
    engine::Object* barObj =
        W::Widget(s, "barraDeCarregamento", &frame->transform(), {0.5f, 0.5f}, {0, 0}, {812, 26});
    engine::Image* bar = W::Panel(barObj, {0.2f, 0.75f, 0.35f, 1.0f});
    // The fill amount matters only for a Filled image; it starts empty and grows from the left.
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->fillOrigin = engine::Image::Left;
    bar->SetFillAmount(0.0f);
    engine::Object* label =
        W::Widget(s, "TextoProgresso", &canvas->transform(), {0.5f, 0.5f}, {0, -100}, {600, 44});
    engine::Text* text = W::Label(s, label, "Carregando", 28);

    auto* load = canvas->AddComponent<LOAD>();
    load->cenaACarregar = kGameSceneName;
    load->barraDeCarregamento = engine::Ref<engine::Image>(bar);
    load->TextoProgresso = engine::Ref<engine::Text>(text);
}

}  // namespace quirandel::content

#pragma once
#include <functional>
#include <string>
#include <vector>

#include "bike/Canos.h"
#include "bike/Pintura.h"
#include "bike/Troca.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/UpdateOrder.h"

namespace engine {
class Object;
class RectTransform;
class Slider;
}  // namespace engine

// The workshop view: the bike on its turntable in front of the workshop's camera, the category
// screen, each category's item screen with the buy button, the colour picker for paint and the
// mirror sliders. Buying, wearing and painting are the bike's own operations.
class OficinaBehaviour : public engine::SingleInstance<OficinaBehaviour> {
public:
    static constexpr float kMensagemSegundos = 3.0f;
    static constexpr float kAlturaBotao = 35.0f;  // list height per button

    bool cronometro = false;                       // message timer armed (nothing arms it yet)
    float time = 0.0f;                             // seconds counted by the message timer
    std::string tipo;                              // category text on screen
    std::vector<Pintura*> listaDePintura;          // paintable parts offered (the bike's own items)
    std::vector<Troca*> listaDeTroca;              // items of the category on screen (the bike's own items)
    std::vector<std::string> listaDeModificacoes;  // category texts offered, in button order
    std::string nomePeca;                          // item last tapped
    bool naOficina = false;                        // the view is open

    void EntrarnaOficina();
    void Sair();
    void setTipo(const std::string& tipo);
    void AlterarModificacao(const std::string& tipo);
    void Voltar();
    void Trocar();
    void setNomeDaPeca(const std::string& nomePeca);
    void Comprar();
    void gerar(const std::vector<Troca*>& lista);
    void gerarCanos(const std::vector<Canos>& lista);
    void gerarPinturas(const std::vector<Pintura*>& lista);
    void desativarAll();

    // Puts the slider on a mirror angle (the right side's negated by the caller).
    static void MostrarAngulo(const engine::Ref<engine::Slider>& slider, float angulo);

    void Update() override;
    int UpdateOrder() const override { return UpdateOrder::kWorkshopTimers; }

private:
    void Cronometro();
    void Retrovisores();
    void SliderValues();
    void ShowRiderCamera(bool shown);
    // A list button under `content` captioned `nome`; a tap runs `onTap`.
    void Botao(engine::RectTransform& content, const std::string& nome, std::function<void()> onTap);
    void Limpar(engine::RectTransform* content);
    static void Dimensionar(engine::RectTransform* content, size_t botoes);
};

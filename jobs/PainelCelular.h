#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/UpdateOrder.h"

namespace engine {
class Object;
class RectTransform;
}  // namespace engine

// The phone in the rider's hand: slides up from below when opened, down and out of sight when
// closed, and shows one app screen at a time (the home screen of app icons is "inicio").
class PainelCelular : public engine::SingleInstance<PainelCelular> {
public:
    static constexpr const char* kInicio = "inicio";

    engine::Ref<engine::RectTransform> corpo;  // the phone itself, moved by the slide
    std::vector<std::pair<std::string, engine::Ref<engine::Object>>> telas;  // the app screens by name
    engine::Vector2 posicaoAberto;   // where the phone stands when open
    engine::Vector2 posicaoFechado;  // below the screen's edge
    float velocidade = 2400.0f;      // canvas units per second of the slide
    // The phone button: when the game hides it (riding fast) the phone is put away too.
    engine::Ref<engine::Object> botao;

    void Start() override;
    void Update() override;
    int UpdateOrder() const override { return UpdateOrder::kPhone; }

    void Abrir();
    void Fechar();
    void Alternar();
    // Shows the named screen alone; false (and nothing changes) for a name no screen has.
    bool MostrarTela(const std::string& nome);
    void Voltar() { MostrarTela(kInicio); }

    bool aberto() const { return aberto_; }
    // The slide has reached the open position.
    bool emPosicao() const;
    const std::string& tela() const { return tela_; }

private:
    bool aberto_ = false;
    std::string tela_ = kInicio;
};

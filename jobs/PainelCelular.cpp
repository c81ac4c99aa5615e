/*
 * Slides the phone body between two positions and keeps one named screen active. Abrir and Fechar
 * record the wanted state, and Update carries the body towards it frame by frame, so a change of
 * mind in mid-slide continues from where the body is.
 */
#include "jobs/PainelCelular.h"

#include "engine/loop/World.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

void PainelCelular::Start() {
    if (!corpo) return;
    corpo->anchoredPosition = aberto_ ? posicaoAberto : posicaoFechado;
    corpo->gameObject().SetActive(aberto_);
    MostrarTela(tela_);
}

void PainelCelular::Update() {
    if (!corpo) return;
    // A missing `botao` never closes the phone; one hidden through a parent does.
    if (aberto_ && botao && !botao->activeInHierarchy()) Fechar();
    const engine::Vector2 alvo = aberto_ ? posicaoAberto : posicaoFechado;
    engine::Vector2& p = corpo->anchoredPosition;
    const float passo = velocidade * world().time.deltaTime();
    // MoveTowards stops exactly on the target, which is what lets the code here and emPosicao
    // compare floats with ==.
    p.x = engine::Mathf::MoveTowards(p.x, alvo.x, passo);
    p.y = engine::Mathf::MoveTowards(p.y, alvo.y, passo);
    // Out of sight once it is down: nothing of it catches the pointer.
    if (!aberto_ && p.x == alvo.x && p.y == alvo.y && corpo->gameObject().activeSelf())
        corpo->gameObject().SetActive(false);
}

void PainelCelular::Abrir() {
    aberto_ = true;
    if (corpo && !corpo->gameObject().activeSelf()) corpo->gameObject().SetActive(true);
}

void PainelCelular::Fechar() { aberto_ = false; }

void PainelCelular::Alternar() {
    if (aberto_) Fechar();
    else Abrir();
}

// The name is looked up before a screen is touched, so an unknown one cannot blank the phone.
bool PainelCelular::MostrarTela(const std::string& nome) {
    bool known = false;
    for (const auto& [name, screen] : telas) known = known || name == nome;
    if (!known) return false;
    for (const auto& [name, screen] : telas)
        if (screen && screen->activeSelf() != (name == nome)) screen->SetActive(name == nome);
    tela_ = nome;
    return true;
}

bool PainelCelular::emPosicao() const {
    return corpo && corpo->anchoredPosition.x == posicaoAberto.x &&
           corpo->anchoredPosition.y == posicaoAberto.y;
}

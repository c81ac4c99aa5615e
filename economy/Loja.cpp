#include "economy/Loja.h"

#include "economy/CoinSystem_Save.h"
#include "engine/text/NumberFormat.h"
#include "game/MensagemUniversal.h"
#include "rider/PersonVitalidade.h"

namespace {

// What an item type restores and what the counter says about it.
struct Row {
    const char* tipo;
    float PersonVitalidade::*atual;
    float PersonVitalidade::*cheia;
    const char* recusa;   // the vital is full already
    const char* prefixo;  // before the points restored
};

constexpr Row kRows[] = {
    {"Comida", &PersonVitalidade::FomeAtual, &PersonVitalidade::FomeCheia, "Satisfeito!", "Delicia! +"},
    {"Bebida", &PersonVitalidade::SedeAtual, &PersonVitalidade::SedeCheia, "Satisfeito!", "Super Gelado! +"},
    {"Vida", &PersonVitalidade::VidaAtual, &PersonVitalidade::VidaCheia, "Vida Cheia!", "Ebaa! +"},
    {"Energia", &PersonVitalidade::EnergiaAtual, &PersonVitalidade::EnergiaCheia, "Estou 100%!", "Aaaah! +"},
};

void Say(const std::string& text) {
    if (MensagemUniversal::Instance) MensagemUniversal::Instance->Mensagem(text, Loja::kMessageSeconds);
}

}  // namespace

void Loja::ComprarComCoin() {
    const Row* row = nullptr;
    for (const Row& r : kRows)
        if (TipoDoItem == r.tipo) row = &r;
    PersonVitalidade* v = PersonVitalidade::Instance;
    if (!row || !v || v->destroyed()) return;
    if (!(v->*(row->atual) < v->*(row->cheia))) {
        Say(row->recusa);
        return;
    }
    CoinSystem_Save* wallet = CoinSystem_Save::Instance;
    if (!Cobrar || !wallet) return;
    const float pontos = QuantoRepor * Quantidade;
    // The vitals cap the value at full on their next frame.
    wallet->PayFor(QuantoCobrar, [&] {
        v->*(row->atual) += pontos;
        Say(row->prefixo + engine::NumberFormat::ToString(pontos));
        return true;
    });
}

/*
 * Keeps the catalogue, the saved ownership record and the two on-screen lists in step. Awake loads
 * the record into the catalogue, and ajustar splits the catalogue into owned and unowned models
 * and wires a button for each. A sale button leads through exibirMoto, which sets indice, to
 * comprarMoto, which marks the model owned and schedules a rebuild. A garage button leads to
 * instanciarMoto, which removes the old motorcycle, creates the new one and leaves passengers and
 * bags to a delayed LinkarMoto.
 */
#include "economy/Gerenciador_de_Motos.h"

#include <algorithm>

#include "bike/BikeComponents.h"
#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "bike/Painel.h"
#include "economy/CoinSystem_Save.h"
#include "economy/Componentes.h"
#include "engine/loop/World.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "rider/DriveVehicle.h"
#include "save/CloudVariables.h"

namespace {

constexpr const char* kComprada = "Compra realizada com succeso, sua Moto foi entrega em sua garagem!";
constexpr const char* kSemNivel = "Você não possui nivel suficiente";
// The garage refuses to take the motorcycle away from under a seated rider.
constexpr const char* kDesca = "Desça da moto para trocar de moto.";

// Points into the CloudVariables singleton, so a write through it changes the record itself. Null
// when there is no singleton, which callers check.
Save::DadosPlayer* Player() {
    Save::CloudVariables* cv = Save::CloudVariables::Instance;
    return cv ? &cv->dadosSaves.dadosPlayer : nullptr;
}

void Message(const char* text) {
    if (MensagemUniversal::Instance)
        MensagemUniversal::Instance->Mensagem(text, Gerenciador_de_Motos::kMessageSeconds);
}

engine::Transform* Pivot() {
    Interface* ui = Interface::Instance;
    return ui && ui->componentes.pivoMoto ? ui->componentes.pivoMoto.get() : nullptr;
}

// Without a pivot the object keeps the pose it has.
void PlaceAtPivot(engine::Transform& t) {
    if (engine::Transform* pivot = Pivot()) t.SetPositionAndRotation(pivot->position(), pivot->rotation());
}

}  // namespace

void Gerenciador_de_Motos::Awake() {
    // Saved flags are matched to models by position, so the catalogue needs its final order before
    // a flag is read or written. The stable sort leaves entries that compare equal in the order
    // they were given.
    std::stable_sort(motos.begin(), motos.end());
    engine::Object* made = nullptr;
    if (Save::DadosPlayer* p = Player()) {
        if (!p->MotosCompradas.empty()) {
            // The shorter of the two sizes ends the copy: with 5 models and 3 saved flags, models
            // 0 to 2 take the saved value and models 3 and 4 keep the catalogue's.
            for (size_t i = 0; i < p->MotosCompradas.size() && i < motos.size(); ++i)
                motos[i].comprada = p->MotosCompradas[i];
        } else {
            // A record with no flags yet is filled from the catalogue's own.
            RefillOwnedFlags();
        }
        // A saved id that is not in the catalogue creates nothing and leaves the static id as it
        // was.
        if (Motos* m = Find(p->IdDaMoto)) {
            // The motorcycle in use is in the garage, so the swap panel can always bring it back.
            if (!m->comprada) {
                m->comprada = true;
                RefillOwnedFlags();
            }
            // The scene builder may have made the motorcycle in use already, with the riding rig.
            if (!gameObject().scene().FindWithTag("Moto") && m->modelo) {
                made = world().Instantiate(m->modelo);
                if (made) PlaceAtPivot(made->transform());
            }
            id = m->id;
        }
    }
    // Made while the scene is built, its components publish themselves only after this one's creation.
    if (made && Interface::Instance)
        Interface::Instance->componentes.moto = engine::Ref<engine::Transform>(&made->transform());
    else LinkarMoto();
    // Comes last because the lists are split by the comprada flags settled above.
    ajustar();
}

// The result points into motos, so resizing or sorting that vector makes it invalid or turns it to
// another model.
Motos* Gerenciador_de_Motos::Find(int modelId) {
    auto it = std::find_if(motos.begin(), motos.end(), [modelId](const Motos& m) { return m.id == modelId; });
    return it == motos.end() ? nullptr : &*it;
}

// Writes one flag per model in catalogue order: three models with the second owned give false,
// true, false. The flags carry no id, so their meaning rests on that order.
void Gerenciador_de_Motos::RefillOwnedFlags() {
    Save::DadosPlayer* p = Player();
    if (!p) return;
    p->MotosCompradas.clear();
    for (const Motos& m : motos) p->MotosCompradas.push_back(m.comprada);
}

void Gerenciador_de_Motos::ClearList(engine::RectTransform* content) {
    if (!content) return;
    for (engine::Transform* child : content->transform().children())
        if (!child->gameObject().destroyed()) world().Destroy(&child->gameObject());
}

void Gerenciador_de_Motos::SetHeight(engine::RectTransform* content, float margem, float height, size_t count,
                                     int columns) {
    if (!content || columns <= 0) return;
    content->sizeDelta.y = margem + height * static_cast<float>(count) / static_cast<float>(columns);
}

// Makes a button with the parts both lists share, name and picture; ajustar adds the click handler
// and the sale figures. Returns null when nothing was instantiated.
engine::Object* Gerenciador_de_Motos::AddButton(engine::RectTransform& content, const Motos& m, int position,
                                                float rowHeight, int columns) {
    engine::Object* b = world().Instantiate(botaoModelo, &content.transform());
    if (!b) return nullptr;
    // Laid out as a grid of `columns` per row, from the top left of the list.
    if (auto* r = b->GetComponent<engine::RectTransform>(); r && columns > 0) {
        const float width = content.sizeDelta.x / static_cast<float>(columns);
        // Anchored to the list's top left corner with a centred pivot, so anchoredPosition is the
        // button's centre and lower rows have a more negative y.
        r->anchorMin = r->anchorMax = {0.0f, 1.0f};
        r->pivot = {0.5f, 0.5f};
        // With 2 columns of width 150 and rows of 125, position 3 falls in column 1, row 1: x =
        // 150 * 1.5 = 225 and y = -125 * 1.5 = -187.5.
        r->anchoredPosition = {width * (static_cast<float>(position % columns) + 0.5f),
                               -rowHeight * (static_cast<float>(position / columns) + 0.5f)};
    }
    if (auto* c = b->GetComponent<Componentes>()) {
        if (c->imgMoto) c->imgMoto->sprite = m.spriteDaMoto;
        if (c->txtNomeMoto) c->txtNomeMoto->text = m.nome;
    }
    return b;
}

void Gerenciador_de_Motos::ajustar() {
    // A rebuild starts from empty lists: two purchases within the delay must not list a model twice.
    ClearList(contentPanelTroca.get());
    ClearList(contentPanelCompra.get());
    motosCompradas.clear();
    motosNaoCompradas.clear();
    // Both lists hold copies, so a flag changed in motos reaches them at the next rebuild.
    for (const Motos& m : motos) (m.comprada ? motosCompradas : motosNaoCompradas).push_back(m);

    if (engine::RectTransform* content = contentPanelTroca.get()) {
        for (size_t i = 0; i < motosCompradas.size(); ++i) {
            const int modelId = motosCompradas[i].id;
            engine::Object* b = AddButton(*content, motosCompradas[i], static_cast<int>(i), heightButtonTroca,
                                          quantidadePorColunasTroca);
            if (auto* button = b ? b->GetComponent<engine::Button>() : nullptr) {
                button->onClick.RemoveAllListeners();
                // The handler keeps the model's id, not its place in the list, because places
                // shift when a purchase moves a model from one list to the other.
                button->onClick.AddListener([this, modelId] { instanciarMoto(modelId); });
            }
        }
        SetHeight(content, margemTroca, heightButtonTroca, motosCompradas.size(), quantidadePorColunasTroca);
    }

    // The sale list was emptied above, so with nothing left to sell the notice stands alone and no
    // button is built.
    if (motosNaoCompradas.empty()) {
        if (mensagemPossuiTodasMotos) mensagemPossuiTodasMotos->gameObject().SetActive(true);
        return;
    }
    if (mensagemPossuiTodasMotos) mensagemPossuiTodasMotos->gameObject().SetActive(false);
    engine::RectTransform* content = contentPanelCompra.get();
    if (!content) return;
    for (size_t i = 0; i < motosNaoCompradas.size(); ++i) {
        const Motos& m = motosNaoCompradas[i];
        const int modelId = m.id;
        engine::Object* b =
            AddButton(*content, m, static_cast<int>(i), heightButtonCompra, quantidadePorColunasCompra);
        if (!b) continue;
        if (auto* c = b->GetComponent<Componentes>()) {
            c->cilindrada = static_cast<float>(m.cilindradas);
            c->nivel = static_cast<float>(m.nivel);
            c->valor = m.valor;
        }
        if (auto* button = b->GetComponent<engine::Button>()) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener([this, modelId] { exibirMoto(modelId); });
        }
    }
    SetHeight(content, margemCompra, heightButtonCompra, motosNaoCompradas.size(),
              quantidadePorColunasCompra);
}

void Gerenciador_de_Motos::exibirMoto(int modelId) {
    Motos* m = Find(modelId);
    if (!m) return;
    // Find returns an address inside motos, so subtracting the start gives the position: the third
    // model gives 2.
    indice = static_cast<int>(m - motos.data());
    if (panel) panel->SetActive(true);
    if (img) img->sprite = m->spriteDaMoto;
    if (nome) nome->text = m->nome;
    if (cilindradas) cilindradas->text = std::to_string(m->cilindradas);
    if (nivel) nivel->text = std::to_string(m->nivel);
    if (valor) valor->text = engine::NumberFormat::Format(m->valor, "N");
}

void Gerenciador_de_Motos::comprarMoto() {
    if (indice < 0 || static_cast<size_t>(indice) >= motos.size()) return;
    Motos& m = motos[static_cast<size_t>(indice)];
    Save::DadosPlayer* p = Player();
    CoinSystem_Save* wallet = CoinSystem_Save::Instance;
    // An owned model is not sold again: a second tap on Comprar charges nothing.
    if (m.comprada || !p || !wallet) return;
    // A level equal to the model's is enough: level 5 buys a level 5 model, level 4 gets the
    // message and the wallet is never asked.
    if (p->Nivel < m.nivel) {
        Message(kSemNivel);
        return;
    }
    // The wallet takes the price and delivers as one step, or shows its notice and does neither.
    wallet->PayFor(m.valor, [this, &m] {
        // m refers to the catalogue element, not to a local copy, so the flag lands in motos
        // itself. The catalogue must not be resized or sorted before this runs.
        m.comprada = true;
        // The lists are emptied now instead of at the delayed rebuild, so the old buttons do not
        // linger with the sold model among them.
        ClearList(contentPanelTroca.get());
        ClearList(contentPanelCompra.get());
        motosCompradas.clear();
        motosNaoCompradas.clear();
        Message(kComprada);
        Invoke(&Gerenciador_de_Motos::ajustar, kRebuildDelaySeconds);
        RefillOwnedFlags();
        return true;
    });
}

// Getting on counts as seated too, so a swap cannot begin halfway through mounting.
bool Gerenciador_de_Motos::RiderSeated() const {
    if (const BikeController* bc = BikeController::Instance; bc && !bc->destroyed() && bc->naMoto)
        return true;
    return DriveVehicle::Instance && DriveVehicle::Instance->gettingOnBike;
}

void Gerenciador_de_Motos::instanciarMoto(int idDaMoto) {
    Motos* m = Find(idDaMoto);
    // Only a model of the garage, and never with the rider on the motorcycle it would take away.
    // A swap under way finishes first: its motorcycle has not restored its own state yet.
    if (!m || !m->comprada || !m->modelo || swapping_) return;
    if (RiderSeated()) {
        Message(kDesca);
        return;
    }
    // Runs before the new id is stored, so the save inside it still happens with the old
    // motorcycle's id in the record.
    destroyMotoAtual();
    if (engine::Object* o = world().Instantiate(m->modelo)) PlaceAtPivot(o->transform());
    if (Save::DadosPlayer* p = Player()) p->IdDaMoto = idDaMoto;
    id = idDaMoto;
    swapping_ = true;
    // LinkarMoto reads the BikeController, BikeComponents and Modificacoes_Bike instances, which
    // must be the new motorcycle's by then. Until it has run, swapping_ turns further swaps away.
    Invoke(&Gerenciador_de_Motos::LinkarMoto, kRebuildDelaySeconds);
}

void Gerenciador_de_Motos::LinkarMoto() {
    Interface* ui = Interface::Instance;
    BikeController* bc = BikeController::Instance;
    if (bc && bc->destroyed()) bc = nullptr;
    // With no live motorcycle the registry entry is emptied, so it does not keep pointing at a
    // removed one.
    if (ui) ui->componentes.moto = engine::Ref<engine::Transform>(bc ? &bc->transform() : nullptr);
    // Awake also calls this with no swap pending; then linking the registry is all there is to do.
    if (!swapping_) return;
    swapping_ = false;
    // A passenger carried over sits on the new motorcycle's pillion, as he sat on the old one.
    BikeComponents* seat = BikeComponents::Instance;
    for (Passenger& p : passengers_) {
        // A passenger whose body is gone, or who finds no pillion here, is skipped and stays
        // detached; the list is cleared either way.
        if (!p.body || !seat || seat->destroyed() || !seat->passageiro) continue;
        p.body->SetParent(seat->passageiro.get(), false);
        p.body->SetLocalPosition(p.localPosition);
        p.body->SetLocalRotation(p.localRotation);
    }
    passengers_.clear();
    ColocarMochilas();
    // The model in use only reached the record after the old motorcycle's save: write it down too.
    if (GameManager::Instance) GameManager::Instance->Save();
}

void Gerenciador_de_Motos::destroyMotoAtual() {
    for (engine::Object* o : gameObject().scene().FindObjectsWithTag("Moto")) {
        if (o->destroyed()) continue;
        // A pillion passenger is no part of the motorcycle: he is set down before it goes.
        if (auto* parts = o->GetComponent<BikeComponents>(); parts && parts->passageiro) {
            // Copied first, because SetParent below changes the child list being walked.
            std::vector<engine::Transform*> riders = parts->passageiro->children();
            for (engine::Transform* t : riders) {
                // The pose on the pillion is recorded before detaching, since local values are
                // relative to the parent. LinkarMoto applies it on the new seat.
                passengers_.push_back(
                    {engine::Ref<engine::Transform>(t), t->localPosition(), t->localRotation()});
                t->SetParent(nullptr, true);
            }
        }
        // Bags come off and the motorcycle is parked before the save, so the save runs with it
        // standing at the pivot. Destroying comes last, as the dashboard is still reached through
        // its components.
        TirarMochilas(o->transform());
        PlaceAtPivot(o->transform());
        if (GameManager::Instance) GameManager::Instance->Save();
        // Its dashboard on the HUD belongs to it too.
        if (auto* dash = o->GetComponent<Painel>(); dash && dash->panel_UI)
            world().Destroy(dash->panel_UI.get());
        world().Destroy(o);
    }
}

void Gerenciador_de_Motos::TirarMochilas(engine::Transform& motoAntiga) {
    Interface* ui = Interface::Instance;
    if (!ui) return;
    Classes::SistemaDeTrabalho& hud = ui->sistemaDeTrabalhoUI;
    // A bag left as a child would be destroyed together with the motorcycle. Bags parented
    // elsewhere are not touched.
    for (engine::Ref<engine::Object>* bag : {&hud.mochila_Eats, &hud.mochila_Cedex})
        if (*bag && (*bag)->transform().IsChildOf(motoAntiga)) (*bag)->transform().SetParent(nullptr, true);
}

void Gerenciador_de_Motos::ColocarMochilas() {
    Interface* ui = Interface::Instance;
    Modificacoes_Bike* parts = Modificacoes_Bike::Instance;
    if (!ui) return;
    engine::Transform* box = nullptr;
    if (parts && !parts->destroyed() && !parts->baus.empty() && parts->baus.front().pecas)
        box = &parts->baus.front().pecas->transform();
    // The box's own shape is its first child; the bag covers it, a little larger.
    engine::Transform* shape = box && box->childCount() > 0 ? box->GetChild(0) : nullptr;
    Classes::SistemaDeTrabalho& hud = ui->sistemaDeTrabalhoUI;
    for (engine::Ref<engine::Object>* bag : {&hud.mochila_Eats, &hud.mochila_Cedex}) {
        // A bag already on this box keeps its fit, so a repeated call does not move it.
        if (!*bag || (box && (*bag)->transform().IsChildOf(*box))) continue;
        engine::Transform& t = (*bag)->transform();
        // No box to ride on: the bag is hidden and its parent left alone.
        if (!box) {
            (*bag)->SetActive(false);
            continue;
        }
        // The local pose is set in full below, so nothing of the bag's former placement needs
        // keeping.
        t.SetParent(box, false);
        t.SetLocalPosition(shape ? shape->localPosition() : engine::Vector3{});
        t.SetLocalRotation(shape ? shape->localRotation() : engine::Quaternion::identity());
        const engine::Vector3 size = shape ? shape->localScale() : engine::Vector3{0.4f, 0.4f, 0.4f};
        // The margin is added on each axis: a shape scaled 0.5 gives a bag of 0.56, and a box
        // without a child falls back to 0.4 and gives 0.46.
        t.SetLocalScale(size + engine::Vector3{0.06f, 0.06f, 0.06f});
    }
}

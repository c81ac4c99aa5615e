/*
 * Runs the dressing room that the clothing store and the wardrobe share: it builds the item lists,
 * previews a tapped item on the rider, takes payment and returns him to the scene on leaving.
 * Control goes from AbrirLoja or AbrirGuardaRoupa into entrarLojaRoupa, from a row button through
 * setId to setPositionY, and from comprar through the wallet to comprou. The category name is the
 * key that ties together a catalogue, its panel, its material and its worn id. The current choice
 * is the pair id and tipoDoId, and an empty tipoDoId means nothing is chosen. ConstruirListas has
 * to come first, because filtering and layout work on the row objects it creates.
 */
#include "economy/LojaDeRoupa.h"

#include <type_traits>

#include "bike/BikeController.h"
#include "economy/CoinSystem_Save.h"
#include "economy/SaveInformacoesPlayer.h"
#include "engine/input/Input.h"
#include "engine/loop/World.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/DATA.h"
#include "game/Descricao.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "game/MensagemUniversal.h"
#include "rider/DriveVehicle.h"
#include "rider/ThirdPersonUserControl.h"
#include "save/CloudVariables.h"

namespace {

// Compares with the object's own flag first, so one already in the wanted state gets no second
// SetActive. An empty reference is skipped, which lets callers pass rows that were never built.
void SetShown(const engine::Ref<engine::Object>& o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

void Mensagem(const std::string& text, float seconds) {
    if (MensagemUniversal::Instance) MensagemUniversal::Instance->Mensagem(text, seconds);
}

// Calls `f` with the catalogue of the category named `qual` (nothing for an unknown name).
template <class F>
void NoCatalogo(LojaDeRoupa& loja, const std::string& qual, F f) {
    // The catalogues hold two different item types, so `f` has to be a generic lambda whose body
    // compiles for both vectors.
    if (qual == "Camisa") f(loja.camisas);
    else if (qual == "Short") f(loja.shorts);
    else if (qual == "Sapato") f(loja.sapatos);
    else if (qual == "Capacete") f(loja.capacetes);
}

// Returns a pointer into the vector itself, so writes through it change the catalogue and it lasts
// only until the vector is resized. The first match wins if an id occurs twice.
template <class Item>
Item* PorId(std::vector<Item>& itens, int id) {
    for (Item& item : itens)
        if (item.id == id) return &item;
    return nullptr;
}

// The worn id is also read as a position: a record from a longer catalogue (or a broken one)
// must not reach past the end.
template <class Item>
Item* PorIndice(std::vector<Item>& itens, int index) {
    // The sign is tested before the cast, since -1 as size_t would be a huge number. With five
    // items, 4 gives the last one, while 5 and -1 give null. This finds the same item as PorId
    // only while every id equals its position in the catalogue.
    return index >= 0 && static_cast<size_t>(index) < itens.size() ? &itens[static_cast<size_t>(index)]
                                                                   : nullptr;
}

template <class Item>
void MostrarTodos(std::vector<Item>& itens) {
    for (Item& item : itens) SetShown(item.btn, true);
}

// Counts direct children by their own flag, not by whether the panel is on screen, so a list under
// a hidden tab still gets its right height.
int ShownChildren(const engine::RectTransform& content) {
    int n = 0;
    for (engine::Transform* c : content.transform().children())
        if (c->gameObject().activeSelf() && !c->gameObject().destroyed()) ++n;
    return n;
}

engine::Transform* Rider() {
    Interface* ui = Interface::Instance;
    return ui ? ui->componentes.player.get() : nullptr;
}

}  // namespace

void LojaDeRoupa::Start() {
    ConstruirListas();
    // Painted at once too, so the first frames do not show the materials blank.
    setRoupaAtual();
    // setRoupaAtual covers the three garments only. The helmet has an object to show as well as a
    // colour, so it takes this separate call.
    MostrarCapaceteUsado();
    // Again once every start step ran: the owned flags may come from the record after this one.
    Invoke(&LojaDeRoupa::setRoupaAtual, kAtrasoRoupaAtual);
    // The worn helmet goes on quietly then (the helmet toggle starts on), a bought one too.
    Invoke(&LojaDeRoupa::MostrarCapaceteUsado, kAtrasoRoupaAtual);
}

void LojaDeRoupa::ConstruirListas() {
    ListaDe(camisas, contentPanelCamisa.get(), "Camisa");
    ListaDe(shorts, contentPanelShort.get(), "Short");
    ListaDe(sapatos, contentPanelSapato.get(), "Sapato");
    ListaDe(capacetes, contentPanelCapacete.get(), "Capacete");
}

namespace {

// Makes one row per item, in catalogue order. Without a panel or a template nothing is built and
// each `btn` stays empty, which SetShown and setId both accept. Earlier rows are not removed here,
// so a second call for the same list would add a second set.
template <class Item>
void BuildList(LojaDeRoupa& loja, engine::World& world, std::vector<Item>& itens,
               engine::RectTransform* content, const std::string& qual) {
    if (!content || !loja.botaoModelo) return;
    for (Item& item : itens) {
        engine::Object* b = world.Instantiate(loja.botaoModelo, &content->transform());
        if (!b) continue;
        if (auto* d = b->GetComponentInChildren<Descricao>(true); d && d->Nome) d->Nome->text = item.nome;
        item.btn = engine::Ref<engine::Object>(b);
        if (auto* button = b->GetComponentInChildren<engine::Button>(true)) {
            // The handler keeps the id, not the item's address: setId looks the item up again at
            // every press, so the button does not depend on the vector keeping its storage.
            const int itemId = item.id;
            LojaDeRoupa* self = &loja;
            // A row belongs to its category's list: chosen while the category says another (a tab
            // switched by setTipo alone), it takes its own category back first.
            button->onClick.AddListener([self, itemId, qual] {
                // This has to come before setId, which reads `tipo` to decide which catalogue the
                // id belongs to. Item 2 of the shoes pressed under the shirt category would
                // otherwise select shirt 2.
                if (self->tipo != qual) self->EscolherTipo(qual);
                self->setId(itemId);
            });
        }
    }
    // Rows are placed only once they all exist, because the layout walks the panel's children from
    // the top.
    LojaDeRoupa::AtualizarTamanhoLista(*content);
}

}  // namespace

// The two overloads differ only in the item type. They pass on world(), which the free template
// cannot reach by itself.
void LojaDeRoupa::ListaDe(std::vector<Roupas>& itens, engine::RectTransform* content,
                          const std::string& qual) {
    BuildList(*this, world(), itens, content, qual);
}

void LojaDeRoupa::ListaDe(std::vector<Capacetes>& itens, engine::RectTransform* content,
                          const std::string& qual) {
    BuildList(*this, world(), itens, content, qual);
}

// Looks the worn item up by id and paints its colour only. An id that is not in the catalogue
// leaves the material as it was.
void LojaDeRoupa::setRoupaAtual() {
    for (const char* qual : {"Camisa", "Short", "Sapato"}) {
        const int usado = Usado(qual);
        NoCatalogo(*this, qual, [&](auto& itens) {
            if (auto* item = PorId(itens, usado)) Pintar(qual, item->texture);
        });
    }
}

void LojaDeRoupa::AtualizarTamanhoLista(engine::RectTransform& content) {
    // Rows stack from the top, in list order, skipping the hidden ones.
    float y = 0.0f;
    // With three shown rows the positions come out as 0, -33 and -66 and the content height as 99.
    // A hidden row in between takes no space, so this has to run again after every change of
    // visibility.
    for (engine::Transform* c : content.transform().children()) {
        if (!c->gameObject().activeSelf() || c->gameObject().destroyed()) continue;
        if (auto* r = c->gameObject().GetComponent<engine::RectTransform>()) {
            // With anchor and pivot both at the top centre, anchoredPosition.y is the row's
            // distance from the panel's top edge, negative going down.
            r->anchorMin = {0.5f, 1.0f};
            r->anchorMax = {0.5f, 1.0f};
            r->pivot = {0.5f, 1.0f};
            r->anchoredPosition = {0.0f, -y};
        }
        // Advances even for a child without a RectTransform, in step with ShownChildren, which
        // counts such a child in the height too.
        y += kAlturaDoBotao;
    }
    content.sizeDelta.y = kAlturaDoBotao * static_cast<float>(ShownChildren(content));
}

bool LojaDeRoupa::PilotoMontado() {
    if (const BikeController* bike = BikeController::Instance; bike && !bike->destroyed() && bike->naMoto)
        return true;
    // Asked only when the motorcycle does not already report him as riding. A missing or destroyed
    // DriveVehicle counts as not mounted.
    const DriveVehicle* dv = DriveVehicle::Instance;
    return dv && !dv->destroyed() && dv->playerBikeStatus != PlayerBikeStatus::Idle;
}

void LojaDeRoupa::AbrirLoja() {
    // Leaves before `loja_` is touched: while the room is open it must keep naming the place that
    // opened it, since guardaRoupaAberto reads it.
    if (aberta_) return;
    loja_ = 1;
    entrarLojaRoupa();
    // entrarLojaRoupa can refuse, for example while he is riding, and `aberta_` tells whether it
    // did. It shows the list unfiltered, so the filter for this place has to follow.
    if (aberta_) atualizarListas(1);
}

void LojaDeRoupa::AbrirGuardaRoupa() {
    if (aberta_) return;
    loja_ = 0;
    entrarLojaRoupa();
    if (aberta_) atualizarListas(0);
}

void LojaDeRoupa::entrarLojaRoupa() {
    Interface* ui = Interface::Instance;
    engine::Transform* rider = Rider();
    // Every condition is checked before anything in the scene changes, so a refused entry leaves
    // nothing to undo.
    if (aberta_ || !ui || !rider || !ui->lojaDeRoupa.pivotRoupa) return;
    // Only the rider on foot: his walking collider stays in the scene while he rides.
    if (PilotoMontado()) return;
    rider->SetParent(ui->lojaDeRoupa.pivotRoupa.get(), true);
    // Zero position and identity rotation put him exactly on the pivot, whatever pose he walked in
    // with.
    rider->SetLocalPosition({0.0f, 0.0f, 0.0f});
    rider->SetLocalRotation(engine::Quaternion::identity());
    // The turntable carries him: his body must not fall or slide off it meanwhile.
    if (auto* body = rider->gameObject().GetComponent<engine::Rigidbody>()) {
        // Remembered for sair, which puts this value back instead of assuming the body was
        // simulated before.
        eraCinematico_ = body->isKinematic();
        body->SetVelocity({0.0f, 0.0f, 0.0f});
        body->SetKinematic(true);
    }
    SetShown(ui->controles.controlePlayer, false);
    SetShown(ui->lojaDeRoupa.cameraRoupa, true);
    if (auto* input = rider->gameObject().GetComponent<ThirdPersonUserControl>()) input->SetEnabled(false);
    MostrarCameraDoJogo(false);
    if (ui->canvasFundo.image) ui->canvasFundo.image->sprite = ui->lojaDeRoupa.fundoLoja;
    if (ui->canvasFundo.canvas) ui->canvasFundo.canvas->gameObject().SetActive(true);
    // Also records which enter buttons were visible, so it must run once per visit: a second
    // hiding call would record both as hidden and sair would bring neither back.
    MostrarBotoesEntrar(false);
    SetShown(screen, true);
    aberta_ = true;
    // No choice carries over from an earlier visit, so comprar does nothing until a row is
    // pressed. `tipo` is kept, and the room reopens on the category used last.
    tipoDoId.clear();
    MostrarBotaoComprar(false);
    MostrarLista(tipo);
}

void LojaDeRoupa::atualizarListas(int loja) {
    auto filtrar = [loja](auto& itens) {
        // The store shows what is not owned, the wardrobe what is. An owned shirt is therefore
        // hidden with 1 and shown with 0. comprar does not run this filter, so a row just bought
        // stays listed, and pressing it again wears the item.
        for (auto& item : itens) SetShown(item.btn, loja != 0 ? !item.comprado : item.comprado);
    };
    filtrar(camisas);
    filtrar(shorts);
    filtrar(sapatos);
    filtrar(capacetes);
    if (Interface* ui = Interface::Instance) SetShown(ui->lojaDeRoupa.vombroCoin, loja != 0);
    // The layout has to follow the filter, as hidden rows must give up their place and their share
    // of the height.
    for (const char* qual : {"Camisa", "Short", "Sapato", "Capacete"})
        if (engine::RectTransform* c = ContentDe(qual)) AtualizarTamanhoLista(*c);
    VerificarItensDoTipo(tipo);
}

void LojaDeRoupa::setTipo(const std::string& novoTipo) { tipo = novoTipo; }

void LojaDeRoupa::EscolherTipo(const std::string& novoTipo) {
    // An unknown name, or a category whose panel is not set, changes nothing: the current tab and
    // its preview stay.
    if (!ContentDe(novoTipo)) return;
    // Runs while `tipo` still holds the old category, because setpadrao falls back on it when
    // nothing was chosen.
    setpadrao();
    setTipo(novoTipo);
    MostrarLista(novoTipo);
    VerificarItensDoTipo(novoTipo);
}

void LojaDeRoupa::setpadrao() {
    MostrarBotaoComprar(false);
    // The category of the choice comes before the current tab, since setTipo may have switched the
    // tab after the item was previewed.
    const std::string qual = tipoDoId.empty() ? tipo : tipoDoId;
    if (qual == "Capacete") EsconderCapacetes();
    NoCatalogo(*this, qual, [&](auto& itens) {
        auto* escolhido = PorId(itens, id);
        // Only an unowned preview needs painting over. An owned choice was already made the worn
        // item by setPositionY or comprou, so its colour is the right one.
        if (!tipoDoId.empty() && escolhido && !escolhido->comprado)
            if (auto* usado = PorIndice(itens, Usado(qual))) Pintar(qual, usado->texture);
    });
    // The worn helmet back on the head, where the preview had put another.
    if (qual == "Capacete") MostrarCapaceteUsado();
    // Cleared last, because the steps above still need it. From here comprar finds nothing to
    // sell.
    tipoDoId.clear();
}

void LojaDeRoupa::verificaritems(engine::RectTransform* content) {
    Interface* ui = Interface::Instance;
    if (!ui || !content) return;
    SetShown(ui->lojaDeRoupa.objetoMensagem, ShownChildren(*content) == 0);
}

void LojaDeRoupa::VerificarItensDoTipo(const std::string& qual) { verificaritems(ContentDe(qual)); }

void LojaDeRoupa::setId(int itemId) {
    id = itemId;
    // Fixes the category together with the id, so a later setTipo cannot change what the buy
    // button refers to.
    tipoDoId = tipo;
    bool found = false;
    NoCatalogo(*this, tipo, [&](auto& itens) {
        if (auto* item = PorId(itens, itemId)) {
            found = true;
            // Kept for the label on the buy button. comprar reads the price from the catalogue
            // again and does not use this copy.
            valor = item->valor;
            // `item` has a type that depends on the lambda's `auto` parameter, hence the
            // `template` keyword. Without a row object the reference stays empty and setPositionY
            // leaves the buy button where it is.
            positionY = item->btn ? engine::Ref<engine::RectTransform>(
                                        item->btn->template GetComponent<engine::RectTransform>())
                                  : engine::Ref<engine::RectTransform>();
        }
    });
    // An id that the category does not have must not be buyable. Clearing tipoDoId makes comprar
    // return at its first check, although `id` already holds the new number.
    if (!found) {
        tipoDoId.clear();
        MostrarBotaoComprar(false);
        return;
    }
    setPositionY();
    if (Interface* ui = Interface::Instance; ui && ui->lojaDeRoupa.txtBtnComprar)
        ui->lojaDeRoupa.txtBtnComprar->text = engine::NumberFormat::Format(valor, "N");
}

void LojaDeRoupa::setPositionY() {
    if (Save::CloudVariables* cv = Save::CloudVariables::Instance) {
        const int corpo = cv->dadosSaves.dadosPlayer.IdPersonagem;
        // A body that wears no store clothes: it is only placed again.
        if (corpo != 0 && corpo != 1) {
            if (DATA::Instance) DATA::Instance->setPersonagemId(corpo);
            if (GameManager::Instance) GameManager::Instance->InstanciarPersonagem(corpo);
            return;
        }
    }
    Interface* ui = Interface::Instance;
    engine::RectTransform* buy = ui ? ui->lojaDeRoupa.btnComprar.get() : nullptr;
    if (buy && positionY) {
        // Level with the chosen row, wherever the list has scrolled the row's parent to.
        const engine::Rect row = positionY->ScreenRect();
        const engine::Rect own = buy->ScreenRect();
        // Moves the button by the distance between the two centres. A row at y 100 with height 33
        // has its centre at 116.5; a button at y 40 with height 40 has its centre at 60, so it
        // moves by 56.5. A second call then finds a difference of zero.
        buy->anchoredPosition.y += (row.y + row.height * 0.5f) - (own.y + own.height * 0.5f);
    }
    NoCatalogo(*this, tipo, [&](auto& itens) {
        auto* item = PorId(itens, id);
        if (!item) return;
        const bool buyShown = buy && buy->gameObject().activeSelf();
        // There are three cases: an unowned item brings the button up if it was hidden, an unowned
        // one with the button already showing leaves it as it is, and an owned one hides it and is
        // worn at once. That worn id reaches the saved game with the Save in sair.
        if (!buyShown && !item->comprado) {
            MostrarBotaoComprar(true);
        } else if (item->comprado) {
            MostrarBotaoComprar(false);
            Usar(tipo, id);
        }
        // Compiled for the helmet catalogue only, so the other item type needs no capaceteObjeto.
        // The preview does not ask capaceteLigado: a pressed helmet shows even with the toggle
        // off, until MostrarCapaceteUsado applies the toggle again.
        if constexpr (std::is_same_v<std::decay_t<decltype(*item)>, Capacetes>) {
            EsconderCapacetes();
            SetShown(item->capaceteObjeto, true);
        }
        // Paints owned and unowned items alike. This is the preview, and setpadrao or
        // RestaurarVisual takes it back.
        Pintar(tipo, item->texture);
    });
}

void LojaDeRoupa::comprar() {
    CoinSystem_Save* wallet = CoinSystem_Save::Instance;
    if (!wallet || tipoDoId.empty()) return;
    float price = 0.0f;
    bool forSale = false;
    // Looks in tipoDoId's catalogue, not in that of the open tab, and takes the price from the
    // item itself, so the amount charged belongs to the item that comprou delivers.
    NoCatalogo(*this, tipoDoId, [&](auto& itens) {
        if (auto* item = PorId(itens, id); item && !item->comprado) {
            forSale = true;
            price = item->valor;
        }
    });
    // Owned already (a second press, or a list not refreshed): nothing to charge for.
    if (!forSale) {
        MostrarBotaoComprar(false);
        return;
    }
    // Delivery happens inside the payment, through the callback. When PayFor returns false the
    // success message is skipped and the buy button stays for another try.
    if (!wallet->PayFor(price, [this] { return comprou(); })) return;
    Mensagem("Comprado com sucesso, o item foi entregue na sua casa.", kMensagemCompra);
    MostrarBotaoComprar(false);
}

bool LojaDeRoupa::comprou() {
    bool delivered = false;
    NoCatalogo(*this, tipoDoId, [&](auto& itens) {
        // Checks ownership again at delivery. An item that is missing or already owned returns
        // false to the wallet and is neither worn nor saved.
        if (auto* item = PorId(itens, id); item && !item->comprado) {
            item->comprado = true;
            delivered = true;
        }
    });
    if (!delivered) return false;
    // The owned flag and the worn id are both set before Save, so one save holds them together.
    Usar(tipoDoId, id);
    if (GameManager::Instance) GameManager::Instance->Save();
    return true;
}

void LojaDeRoupa::sair() {
    // Without an open visit there is no remembered state to restore, and a second call would hand
    // control back to the rider at the wrong time.
    if (!aberta_) return;
    aberta_ = false;
    Interface* ui = Interface::Instance;
    if (engine::Transform* rider = Rider()) {
        rider->SetParent(nullptr, true);
        if (auto* body = rider->gameObject().GetComponent<engine::Rigidbody>())
            body->SetKinematic(eraCinematico_);
        if (auto* input = rider->gameObject().GetComponent<ThirdPersonUserControl>()) input->SetEnabled(true);
    }
    if (ui) {
        SetShown(ui->lojaDeRoupa.cameraRoupa, false);
        SetShown(ui->controles.controlePlayer, true);
        if (ui->canvasFundo.canvas) ui->canvasFundo.canvas->gameObject().SetActive(false);
        SetShown(ui->lojaDeRoupa.objetoMensagem, false);
    }
    MostrarCameraDoJogo(true);
    // Brings back the rows the filter had hidden and lays them out again, so between visits the
    // lists hold the whole catalogue, as they did after ConstruirListas.
    MostrarTodos(camisas);
    MostrarTodos(shorts);
    MostrarTodos(sapatos);
    MostrarTodos(capacetes);
    for (const char* qual : {"Camisa", "Short", "Sapato", "Capacete"})
        if (engine::RectTransform* c = ContentDe(qual)) AtualizarTamanhoLista(*c);
    // An unpaid preview must not walk out of the shop on the rider.
    RestaurarVisual();
    tipoDoId.clear();
    MostrarBotaoComprar(false);
    SetShown(screen, false);
    // He still stands at the place's door.
    MostrarBotoesEntrar(true);
    // Keeps the worn ids that pressing owned items changed during the visit, as setPositionY does
    // not save them itself.
    if (GameManager::Instance) GameManager::Instance->Save();
}

void LojaDeRoupa::setCapaceteAtual(const engine::Toggle& b) { LigarCapacete(b.isOn()); }

void LojaDeRoupa::LigarCapacete(bool ligado) {
    // Stored before any early return, so the toggle's state holds for MostrarCapaceteUsado even
    // when no worn helmet is found.
    capaceteLigado = ligado;
    EsconderCapacetes();
    Capacetes* usado = PorId(capacetes, Usado("Capacete"));
    if (!usado) return;
    // Id 0 while unowned is the case of a player without a helmet, who gets the notice. Any other
    // unowned helmet gets neither notice nor object, only its colour.
    if (usado->id == 0 && !usado->comprado) {
        Mensagem("Você não possui capacetes, vá até uma loja de roupas para comprar.", kMensagemSemCapacete);
    } else if (usado->comprado) {
        SetShown(usado->capaceteObjeto, ligado);
    }
    Pintar("Capacete", usado->texture);
}

// Null stands for an unknown category as well as for a panel that is not set. EscolherTipo uses
// this as its test for a valid name.
engine::RectTransform* LojaDeRoupa::ContentDe(const std::string& qual) const {
    if (qual == "Camisa") return contentPanelCamisa.get();
    if (qual == "Short") return contentPanelShort.get();
    if (qual == "Sapato") return contentPanelSapato.get();
    if (qual == "Capacete") return contentPanelCapacete.get();
    return nullptr;
}

engine::Object* LojaDeRoupa::ListaDoTipo(const std::string& qual) const {
    if (qual == "Camisa") return listaCamisa.get();
    if (qual == "Short") return listaShort.get();
    if (qual == "Sapato") return listaSapato.get();
    if (qual == "Capacete") return listaCapacete.get();
    return nullptr;
}

// Leaves the list of `qual` as the only one shown. An unknown name would hide all four.
void LojaDeRoupa::MostrarLista(const std::string& qual) {
    for (const char* q : {"Camisa", "Short", "Sapato", "Capacete"})
        if (engine::Object* o = ListaDoTipo(q); o && o->activeSelf() != (qual == q)) o->SetActive(qual == q);
}

// Changes the look only and never the worn id, which is what lets a preview be painted without
// being worn. Usar is the other half.
void LojaDeRoupa::Pintar(const std::string& qual, engine::Color texture) {
    SaveInformacoesPlayer* p = SaveInformacoesPlayer::Instance;
    if (!p) return;
    if (qual == "Camisa") p->setCamisa(texture);
    else if (qual == "Short") p->setShorts(texture);
    else if (qual == "Sapato") p->setSapato(texture);
    else if (qual == "Capacete") p->setCapacete(texture);
}

void LojaDeRoupa::Usar(const std::string& qual, int itemId) {
    SaveInformacoesPlayer* p = SaveInformacoesPlayer::Instance;
    if (!p) return;
    if (qual == "Camisa") p->setIdCamisa(itemId);
    else if (qual == "Short") p->setIdShorts(itemId);
    else if (qual == "Sapato") p->setIdSapato(itemId);
    else if (qual == "Capacete") p->setIdCapacete(itemId);
}

// Also returns 0 when there is no SaveInformacoesPlayer or the name is unknown, so callers then
// treat item 0 as the worn one.
int LojaDeRoupa::Usado(const std::string& qual) {
    const SaveInformacoesPlayer* p = SaveInformacoesPlayer::Instance;
    if (!p) return 0;
    if (qual == "Camisa") return p->getIdCamisa();
    if (qual == "Short") return p->getIdShorts();
    if (qual == "Sapato") return p->getIdSapato();
    if (qual == "Capacete") return p->getIdCapacete();
    return 0;
}

void LojaDeRoupa::RestaurarVisual() {
    for (const char* qual : {"Camisa", "Short", "Sapato", "Capacete"}) {
        NoCatalogo(*this, qual, [&](auto& itens) {
            if (auto* usado = PorIndice(itens, Usado(qual))) Pintar(qual, usado->texture);
        });
    }
    MostrarCapaceteUsado();
}

// Goes through the whole catalogue because a preview may have turned on a helmet other than the
// worn one.
void LojaDeRoupa::EsconderCapacetes() {
    for (Capacetes& c : capacetes) SetShown(c.capaceteObjeto, false);
}

void LojaDeRoupa::MostrarCapaceteUsado() {
    EsconderCapacetes();
    Capacetes* usado = PorIndice(capacetes, Usado("Capacete"));
    if (!usado) return;
    // The object needs both the toggle on and the helmet owned. The colour below is applied either
    // way, so it is already right when the toggle is switched on.
    SetShown(usado->capaceteObjeto, capaceteLigado && usado->comprado);
    Pintar("Capacete", usado->texture);
}

void LojaDeRoupa::MostrarBotaoComprar(bool shown) {
    Interface* ui = Interface::Instance;
    if (!ui || !ui->lojaDeRoupa.btnComprar) return;
    engine::Object& o = ui->lojaDeRoupa.btnComprar->gameObject();
    if (o.activeSelf() != shown) o.SetActive(shown);
}

void LojaDeRoupa::MostrarBotoesEntrar(bool shown) {
    Interface* ui = Interface::Instance;
    if (!ui) return;
    // Both hide over the racks; leaving puts back the ones that showed (he stands where he was).
    engine::Ref<engine::Object>* buttons[] = {&ui->lojaDeRoupa.buttonEntrar,
                                              &ui->casa.buttonEntrarGuardaRoupa};
    for (size_t i = 0; i < 2; ++i) {
        // Recorded when hiding and used when showing. Entering by the store's button, with the
        // wardrobe's hidden, records true and false, so leaving shows the store's button again and
        // keeps the other hidden.
        if (!shown) botaoEntrarVisivel_[i] = *buttons[i] && (*buttons[i])->activeSelf();
        SetShown(*buttons[i], shown && botaoEntrarVisivel_[i]);
    }
}

void LojaDeRoupa::MostrarCameraDoJogo(bool shown) {
    const DriveVehicle* dv = DriveVehicle::Instance;
    if (!dv || dv->destroyed()) return;
    // Switches the camera in use and no other. Hiding and showing both work the choice out from
    // cameraAtual, so it must keep its value during the visit for the same camera to come back.
    SetShown(dv->cameraAtual == 2 ? dv->cameraSettings.m_camera_First : dv->cameraSettings.m_camera, shown);
}

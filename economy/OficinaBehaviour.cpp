/*
 * Drives the workshop view: it puts the motorcycle on the workshop's pivot, lists the part
 * categories that bike has and then the pieces of the chosen one, and hands previews and purchases
 * to Modificacoes_Bike. EntrarnaOficina opens the category screen, setTipo goes on to the item
 * screen, Voltar comes back and Sair closes the view. The selection is held as text: `tipo` picks
 * the method to call and nomePeca the piece. listaDeTroca and listaDePintura point into the bike's
 * own lists, so they are filled on entering a category and emptied on leaving it. While the view
 * is open, Update also copies the mirror sliders into the bike's angles.
 */
#include "economy/OficinaBehaviour.h"

#include <cmath>

#include "bike/BikeController.h"
#include "bike/Modificacoes_Bike.h"
#include "bike/TiposOficina.h"
#include "engine/loop/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Descricao.h"
#include "game/Interface.h"
#include "rider/DriveVehicle.h"

namespace {

// The category texts in the order the category screen offers them.
const char* const kOrdemDosTipos[] = {TiposOficina::TipoCano,
                                      TiposOficina::TipoPintura,
                                      TiposOficina::TipoFrente,
                                      TiposOficina::TipoRabeta,
                                      TiposOficina::TipoRodaTras,
                                      TiposOficina::TipoRodaFrente,
                                      TiposOficina::TipoRetrovisorEsquerdo,
                                      TiposOficina::TipoRetrovisorDireito,
                                      TiposOficina::TipoParalama,
                                      TiposOficina::TipoGuidao,
                                      TiposOficina::TipoAlcinha,
                                      TiposOficina::TipoBau,
                                      TiposOficina::TipoProtetor,
                                      TiposOficina::TipoSuporte,
                                      TiposOficina::TipoTanques,
                                      TiposOficina::TipoLateral,
                                      TiposOficina::TipoBacalhau,
                                      TiposOficina::TipoBancos,
                                      TiposOficina::TipoAmortecedorDirecao};

// A non-null result also proves that Interface::Instance is set, which is why the methods below
// use it directly after testing `ui` alone.
Classes::Oficina* Ui() { return Interface::Instance ? &Interface::Instance->oficina : nullptr; }

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

void Show(const engine::Ref<engine::Object>& o, bool shown) {
    if (o) o->SetActive(shown);
}

// Asks for visibility through all parents: a piece that is on by itself but sits under a hidden
// parent counts as not shown.
bool Shown(const engine::Ref<engine::Object>& o) { return o && o->activeInHierarchy(); }

// Exhausts and paints have lists of their own, apart from ListaDoTipo. A category the bike does
// not know counts as empty and so gets no button.
bool CategoriaVazia(Modificacoes_Bike& moto, const std::string& tipo) {
    if (tipo == TiposOficina::TipoCano) return moto.canos.empty();
    if (tipo == TiposOficina::TipoPintura) return moto.pinturas.empty();
    const std::vector<Troca>* lista = moto.ListaDoTipo(tipo);
    return !lista || lista->empty();
}

// Callers pass the bike's present angle as the fallback, so a missing slider compares as unchanged
// and writes nothing.
float Valor(const engine::Ref<engine::Slider>& s, float seFaltar) { return s ? s->value() : seFaltar; }

}  // namespace

// A stored angle beyond the slider's range widens the range: clamped, it would be written back as
// the angle at the next frame although the player moved nothing.
void OficinaBehaviour::MostrarAngulo(const engine::Ref<engine::Slider>& slider, float angulo) {
    // A NaN or infinite angle must not reach the slider, where it could become a limit of the
    // range.
    if (!slider || !std::isfinite(angulo)) return;
    // The range has to grow before the value is set. On a slider from 0 to 30, an angle of -12
    // moves the minimum to -12 and is then shown as it is, not as 0.
    if (angulo < slider->minValue()) slider->SetMinValue(angulo);
    if (angulo > slider->maxValue()) slider->SetMaxValue(angulo);
    slider->SetValue(angulo);
}

void OficinaBehaviour::SliderValues() {
    Classes::Oficina* ui = Ui();
    Modificacoes_Bike* moto = Modificacoes_Bike::Instance;
    if (!ui || !moto) return;
    MostrarAngulo(ui->E_rot_Y, moto->esquerdo_rotY);
    MostrarAngulo(ui->E_rot_Z, moto->esquerdo_rotZ);
    // The right mirror is shown with its sign turned: a stored 15 puts the slider at -15, and
    // Retrovisores turns it back when it writes.
    MostrarAngulo(ui->D_rot_Y, -moto->direito_rotY);
    MostrarAngulo(ui->D_rot_Z, -moto->direito_rotZ);
}

void OficinaBehaviour::ShowRiderCamera(bool shown) {
    DriveVehicle* rider = DriveVehicle::Instance;
    if (!rider) return;
    // The choice is made anew on each call, so cameraAtual has to keep its value between entering
    // and leaving for the same camera to be switched back on.
    Show(rider->cameraAtual == 2 ? rider->cameraSettings.m_camera_First : rider->cameraSettings.m_camera,
         shown);
}

void OficinaBehaviour::EntrarnaOficina() {
    Classes::Oficina* ui = Ui();
    // A second press while open would stack a second set of category buttons.
    if (naOficina || !ui || !Interface::Instance->componentes.moto) return;
    naOficina = true;
    SetText(ui->txtNomedaPeca, "");
    SetText(ui->txtMensagem, "");
    SetText(ui->txtValordaPeca, "");
    SetText(ui->txtTitle, "Oficina");
    // The sliders must hold this bike's angles before the next Update, otherwise Retrovisores
    // would take their old positions for a movement by the player and write them to the bike.
    SliderValues();
    ShowRiderCamera(false);
    engine::Transform& moto = *Interface::Instance->componentes.moto;
    // Keeps physics from moving the motorcycle while it hangs on the pivot. Sair makes the body
    // dynamic again.
    if (auto* body = moto.gameObject().GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    if (ui->pivotOficina) {
        moto.SetParent(ui->pivotOficina.get(), false);
        moto.SetLocalPosition({0.0f, 0.0f, 0.0f});
        moto.SetLocalRotation(engine::Quaternion::identity());
    }
    Classes::Controles& controles = Interface::Instance->controles;
    Show(controles.controlePlayer, false);
    Show(controles.controlesMoto, false);
    Show(ui->objButtondeEntrar, false);
    Show(ui->panelOficina, true);
    Show(ui->cameraOficina, true);
    Classes::CanvasFundo& fundo = Interface::Instance->canvasFundo;
    if (fundo.image) fundo.image->sprite = ui->fundoLoja;
    if (fundo.canvas) fundo.canvas->gameObject().SetActive(true);
    Modificacoes_Bike* bike = Modificacoes_Bike::Instance;
    // Offers only categories with something in them, in the order of kOrdemDosTipos. It appends,
    // and so relies on Sair having emptied the list.
    if (bike)
        for (const char* t : kOrdemDosTipos)
            if (!CategoriaVazia(*bike, t)) listaDeModificacoes.emplace_back(t);
    if (!ui->contentTipo) return;
    // Each handler captures its own copy of the name, because Sair clears listaDeModificacoes
    // while the buttons live on until the end of the frame.
    for (const std::string& entrada : listaDeModificacoes)
        Botao(*ui->contentTipo, entrada, [this, entrada] { setTipo(entrada); });
    Dimensionar(ui->contentTipo.get(), listaDeModificacoes.size());
}

void OficinaBehaviour::Sair() {
    Classes::Oficina* ui = Ui();
    // `naOficina` guards the whole exit: without an entry before it, this would unparent the
    // motorcycle and switch the controls for no reason.
    if (!naOficina || !ui) return;
    naOficina = false;
    // Which controls come back depends on whether he is on the motorcycle now. EntrarnaOficina
    // hides both sets and does not note which one was showing.
    const bool naMoto = BikeController::Instance && BikeController::Instance->naMoto;
    Classes::Controles& controles = Interface::Instance->controles;
    Show(naMoto ? controles.controlesMoto : controles.controlePlayer, true);
    if (engine::Transform* moto = Interface::Instance->componentes.moto.get()) {
        if (auto* body = moto->gameObject().GetComponent<engine::Rigidbody>()) body->SetKinematic(false);
        moto->SetParent(nullptr, true);
    }
    Show(ui->panelOficina, false);
    Show(ui->cameraOficina, false);
    if (Classes::CanvasFundo& fundo = Interface::Instance->canvasFundo; fundo.canvas)
        fundo.canvas->gameObject().SetActive(false);
    ShowRiderCamera(true);
    desativarAll();
    Limpar(ui->contentTipo.get());
    // Goes together with destroying the buttons above. Names left here would be listed a second
    // time at the next visit.
    listaDeModificacoes.clear();
    // The leave button only shows on the category screen; leaving from an item screen anyway
    // (a script) must not keep pointers into the bike's lists past the view.
    Limpar(ui->contentPecas.get());
    listaDeTroca.clear();
    listaDePintura.clear();
}

void OficinaBehaviour::setTipo(const std::string& t) {
    // Stored before the list is built, because Trocar and Comprar read it when a piece is pressed
    // later.
    tipo = t;
    AlterarModificacao(tipo);
    if (Classes::Oficina* ui = Ui()) SetText(ui->txtTitle, tipo);
}

void OficinaBehaviour::AlterarModificacao(const std::string& t) {
    Classes::Oficina* ui = Ui();
    if (!ui) return;
    // Hides the colour picker and both mirror panels first, so the branches below only have to
    // turn on what their category needs.
    desativarAll();
    Show(ui->panelModificacoes, false);
    Show(ui->panelPecas, true);
    Show(ui->btnSair, false);
    Show(ui->btnVoltar, true);
    Modificacoes_Bike* moto = Modificacoes_Bike::Instance;
    if (!moto) return;
    if (t == TiposOficina::TipoPintura) {
        // Offers just the paints whose piece is visible on the bike at this moment. The stored
        // addresses point into moto->pinturas, so that vector must not be resized while this
        // screen is open.
        for (Pintura& p : moto->pinturas)
            if (Shown(p.peca)) listaDePintura.push_back(&p);
        Show(ui->panelColorPicker, true);
        gerarPinturas(listaDePintura);
    } else if (t == TiposOficina::TipoCano) {
        // Exhausts need no pointer list: their buttons and the later calls work from the name
        // alone.
        gerarCanos(moto->canos);
    } else if (std::vector<Troca>* lista = moto->ListaDoTipo(t)) {
        // Appends the address of each piece, so listaDeTroca has to be empty at this point. Voltar
        // and Sair see to that, and without it the pieces of the category before would be listed
        // as well.
        for (Troca& item : *lista) listaDeTroca.push_back(&item);
        if (t == TiposOficina::TipoRetrovisorEsquerdo) Show(ui->OBJRetrovisorEsquerdo, true);
        if (t == TiposOficina::TipoRetrovisorDireito) Show(ui->OBJRetrovisorDireito, true);
        gerar(listaDeTroca);
    }
}

void OficinaBehaviour::Voltar() {
    Classes::Oficina* ui = Ui();
    if (!ui) return;
    SetText(ui->txtNomedaPeca, "");
    SetText(ui->txtMensagem, "");
    SetText(ui->txtValordaPeca, "");
    SetText(ui->txtTitle, "Oficina");
    Show(ui->btnComprar, false);
    desativarAll();
    Show(ui->panelModificacoes, true);
    Show(ui->panelPecas, false);
    Show(ui->btnSair, true);
    Show(ui->btnVoltar, false);
    Limpar(ui->contentPecas.get());
    if (Modificacoes_Bike::Instance) Modificacoes_Bike::Instance->SetarPadrao();
    // The pointers are dropped along with the buttons made from them, which leaves both lists
    // empty for the next category.
    listaDeTroca.clear();
    listaDePintura.clear();
}

void OficinaBehaviour::Trocar() {
    Modificacoes_Bike* moto = Modificacoes_Bike::Instance;
    if (!moto) return;
    // Paints, exhausts and the two wheels have methods of their own. Every other category goes
    // through TrocarPeca with listaDeTroca, which AlterarModificacao filled for that category.
    if (tipo == TiposOficina::TipoPintura) moto->trocarPinturas(nomePeca);
    else if (tipo == TiposOficina::TipoCano) moto->Trocarcanos(nomePeca);
    else if (tipo == TiposOficina::TipoRodaFrente) moto->TrocarRodaFrente(nomePeca);
    else if (tipo == TiposOficina::TipoRodaTras) moto->TrocarRodaTras(nomePeca);
    else moto->TrocarPeca(listaDeTroca, nomePeca);
}

// What a piece's button does: it remembers the name for a later Comprar and tries the piece on the
// bike straight away.
void OficinaBehaviour::setNomeDaPeca(const std::string& nome) {
    nomePeca = nome;
    Trocar();
}

void OficinaBehaviour::Comprar() {
    Modificacoes_Bike* moto = Modificacoes_Bike::Instance;
    if (!moto) return;
    // Chooses by `tipo` in the same way as Trocar, so a category that gets its own method has to
    // be added in both places. The general case also passes `tipo` along.
    if (tipo == TiposOficina::TipoPintura) moto->ComprarPinturas(nomePeca);
    else if (tipo == TiposOficina::TipoCano) moto->comprarCano(nomePeca);
    else if (tipo == TiposOficina::TipoRodaFrente) moto->ComprarRodaFrente(nomePeca);
    else if (tipo == TiposOficina::TipoRodaTras) moto->ComprarRodaTras(nomePeca);
    else moto->ComprarPeca(listaDeTroca, nomePeca, tipo);
}

void OficinaBehaviour::Botao(engine::RectTransform& content, const std::string& nome,
                             std::function<void()> onTap) {
    Classes::Oficina* ui = Ui();
    if (!ui || !ui->modeloBtnTipo) return;
    int antes = 0;  // live buttons already listed (destroyed ones go at the end of the frame)
    for (engine::Transform* c : content.transform().children())
        if (!c->gameObject().destroyed()) ++antes;
    engine::Object* o = world().scene().Instantiate(ui->modeloBtnTipo, &content.transform());
    if (!o) return;
    if (auto* rect = o->GetComponent<engine::RectTransform>()) {
        // Stretches the button across the panel's width and hangs it from the top edge.
        rect->anchorMin = {0.0f, 1.0f};
        rect->anchorMax = {1.0f, 1.0f};
        rect->pivot = {0.5f, 1.0f};
        // The count from before the new button was made gives its place: with two live buttons the
        // third sits two heights down. Its own height is 3 less than the step, which leaves a gap
        // of 3 between rows.
        rect->anchoredPosition = {0.0f, -kAlturaBotao * static_cast<float>(antes)};
        rect->sizeDelta = {0.0f, kAlturaBotao - 3.0f};
    }
    if (auto* d = o->GetComponentInChildren<Descricao>(); d && d->Nome) d->Nome->text = nome;
    if (auto* b = o->GetComponentInChildren<engine::Button>()) b->onClick.AddListener(std::move(onTap));
}

void OficinaBehaviour::gerar(const std::vector<Troca*>& lista) {
    Classes::Oficina* ui = Ui();
    if (!ui || !ui->contentPecas) return;
    // The name is copied into the handler, so the button does not need the piece's pointer after
    // the list is cleared. The name is also the key: two pieces with the same name would lead to
    // the same call.
    for (Troca* t : lista)
        if (t) Botao(*ui->contentPecas, t->nomedaPeca, [this, n = t->nomedaPeca] { setNomeDaPeca(n); });
    Dimensionar(ui->contentPecas.get(), lista.size());
}

void OficinaBehaviour::gerarCanos(const std::vector<Canos>& lista) {
    Classes::Oficina* ui = Ui();
    if (!ui || !ui->contentPecas) return;
    for (const Canos& c : lista)
        Botao(*ui->contentPecas, c.nomedoCano, [this, n = c.nomedoCano] { setNomeDaPeca(n); });
    Dimensionar(ui->contentPecas.get(), lista.size());
}

void OficinaBehaviour::gerarPinturas(const std::vector<Pintura*>& lista) {
    Classes::Oficina* ui = Ui();
    if (!ui || !ui->contentPecas) return;
    for (Pintura* p : lista)
        if (p) Botao(*ui->contentPecas, p->nomedaPeca, [this, n = p->nomedaPeca] { setNomeDaPeca(n); });
    Dimensionar(ui->contentPecas.get(), lista.size());
}

void OficinaBehaviour::Dimensionar(engine::RectTransform* content, size_t botoes) {
    // Four buttons make the content four button heights tall, the same step that Botao uses to
    // place them. The two must stay equal for the last row to be reachable by scrolling.
    if (content) content->sizeDelta = {0.0f, kAlturaBotao * static_cast<float>(botoes)};
}

void OficinaBehaviour::Limpar(engine::RectTransform* content) {
    if (!content) return;
    // The objects go at the end of the frame, so they are still among the children until then.
    // Botao leaves destroyed ones out of its count for this reason, and a list refilled in the
    // same frame starts at the top again.
    for (engine::Transform* c : content->transform().children()) world().Destroy(&c->gameObject());
}

void OficinaBehaviour::desativarAll() {
    Classes::Oficina* ui = Ui();
    if (!ui) return;
    Show(ui->panelColorPicker, false);
    Show(ui->OBJRetrovisorEsquerdo, false);
    Show(ui->OBJRetrovisorDireito, false);
}

void OficinaBehaviour::Update() {
    Cronometro();
    Retrovisores();
}

void OficinaBehaviour::Cronometro() {
    // The clock runs only while `cronometro` is set, so a text stays on screen as long as the flag
    // is off.
    if (!cronometro) return;
    time += world().time.deltaTime();
    if (time < kMensagemSegundos) return;
    if (Classes::Oficina* ui = Ui()) SetText(ui->txtMensagem, "");
    // The elapsed time goes back to zero with the flag, so the next message gets its full time.
    time = 0.0f;
    cronometro = false;
}

// At most one side changes per frame, the left first; the right side's sliders show its angles
// negated, so the same movement turns the two mirrors opposite ways.
void OficinaBehaviour::Retrovisores() {
    Modificacoes_Bike* moto = Modificacoes_Bike::Instance;
    Classes::Oficina* ui = Ui();
    // Outside the workshop the sliders may hold old values, so nothing is read from them until
    // EntrarnaOficina has loaded them again.
    if (!moto || !naOficina || !ui) return;
    const float ey = Valor(ui->E_rot_Y, moto->esquerdo_rotY), ez = Valor(ui->E_rot_Z, moto->esquerdo_rotZ);
    const float dy = Valor(ui->D_rot_Y, -moto->direito_rotY), dz = Valor(ui->D_rot_Z, -moto->direito_rotZ);
    if ((Shown(ui->OBJRetrovisorEsquerdo) && ey != moto->esquerdo_rotY) || ez != moto->esquerdo_rotZ) {
        moto->esquerdo_rotY = ey;
        moto->esquerdo_rotZ = ez;
    } else if ((Shown(ui->OBJRetrovisorDireito) && dy != -moto->direito_rotY) || dz != -moto->direito_rotZ) {
        // Undoes the turned sign: a slider at 20 stores -20. On the next frame 20 is compared with
        // -(-20), finds no difference and writes nothing more.
        moto->direito_rotY = -dy;
        moto->direito_rotZ = -dz;
    }
}

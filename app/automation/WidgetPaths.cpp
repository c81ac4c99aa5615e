/*
 * Maps text paths such as "celular.nome" to the scene objects behind them, and back. The
 * constructor runs AddRegistry, which calls one function per record, so the table is filled before
 * Find or PathOf can be used. Both search that table first and then turn to the optional
 * engine::Operations for further widget fields. StateSnapshot walks the entries too and takes the
 * text before the first dot as a screen's name. The paths are therefore names that others rely on:
 * a changed one is no longer found by a script that uses it, and a changed record part also alters
 * the snapshot.
 */
#include "app/automation/WidgetPaths.h"

#include "engine/audio/AudioSource.h"
#include "engine/automation/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/Interface.h"

namespace quirandel::app {

namespace {

// The snapshot shows these toggles under bike.switches by other names: toggleChave is "key" there
// and toggleSetaDireita is "right". Those names are set in StateSnapshot and don't follow a change
// made here.
void AddComandosDaMoto(WidgetPaths& w, const Classes::ComandosDaMoto& r) {
    w.Add("comandosDaMoto.toggleChave", r.toggleChave);
    w.Add("comandosDaMoto.toggleFarol", r.toggleFarol);
    w.Add("comandosDaMoto.toggleSetaEsquerda", r.toggleSetaEsquerda);
    w.Add("comandosDaMoto.toggleAlerta", r.toggleAlerta);
    w.Add("comandosDaMoto.toggleSetaDireita", r.toggleSetaDireita);
}

// One active widget among these is enough for the snapshot to list "controles" as a screen.
// btnCelular is also the source of the snapshot's phone_button.
void AddControles(WidgetPaths& w, const Classes::Controles& r) {
    w.Add("controles.controlesSetas", r.controlesSetas);
    w.Add("controles.controlesGuidao", r.controlesGuidao);
    w.Add("controles.controlesInclinacao", r.controlesInclinacao);
    w.Add("controles.controlePlayer", r.controlePlayer);
    w.Add("controles.controlesMoto", r.controlesMoto);
    w.Add("controles.btnCelular", r.btnCelular);
    w.Add("controles.cameraSelfie", r.cameraSelfie);
    w.Add("controles.btnCamera", r.btnCamera);
    w.Add("controles.btnMinimap", r.btnMinimap);
    w.Add("controles.panelIformacoes", r.panelIformacoes);
    w.Add("controles.panelSelfie", r.panelSelfie);
    w.Add("controles.toggleSetas", r.toggleSetas);
    w.Add("controles.toggleGuidao", r.toggleGuidao);
    w.Add("controles.toggleInclinacao", r.toggleInclinacao);
}

// The paths are separate literals that the compiler doesn't tie to the members, so a renamed
// member keeps its old path until the string is changed too.
void AddQualidades(WidgetPaths& w, const Classes::Qualidades& r) {
    w.Add("qualidades.toggleBaixa", r.toggleBaixa);
    w.Add("qualidades.toggleMedia", r.toggleMedia);
    w.Add("qualidades.toggleAlta", r.toggleAlta);
    w.Add("qualidades.sliderSensibilidade", r.sliderSensibilidade);
}

// Not each field here is treated as a widget: the snapshot reads player and Mapa for positions and
// malhaPersonagem for a name. Find returns such an object like any other, while Screens counts it
// only if it has a RectTransform. The underscore in _btnSubir is part of its path.
void AddComponentes(WidgetPaths& w, const Classes::Componentes& r) {
    w.Add("componentes.tutorialObjeto", r.tutorialObjeto);
    w.Add("componentes._btnSubir", r._btnSubir);
    w.Add("componentes.player", r.player);
    w.Add("componentes.malhaPersonagem", r.malhaPersonagem);
    w.Add("componentes.Mapa", r.Mapa);
    w.Add("componentes.mensagemMorte", r.mensagemMorte);
    w.Add("componentes.pontosDoPlayerAposMorte", r.pontosDoPlayerAposMorte);
    w.Add("componentes.moto", r.moto);
    w.Add("componentes.pivotCasa", r.pivotCasa);
    w.Add("componentes.pivoMoto", r.pivoMoto);
    w.Add("componentes.pontoDaMoto", r.pontoDaMoto);
    w.Add("componentes.pontoDoReboque", r.pontoDoReboque);
    w.Add("componentes.miniMap", r.miniMap);
    w.Add("componentes.floatingOrigin", r.floatingOrigin);
    w.Add("componentes.txtSave", r.txtSave);
}

// Find compares paths exactly, case included, so "vitalidade.BarraExp" is found and
// "vitalidade.barraExp" is not. The mixed case of the members has to be kept in the strings.
void AddVitalidade(WidgetPaths& w, const Classes::Vitalidade& r) {
    w.Add("vitalidade.nivel", r.nivel);
    w.Add("vitalidade.exp", r.exp);
    w.Add("vitalidade.textVida", r.textVida);
    w.Add("vitalidade.textEnergia", r.textEnergia);
    w.Add("vitalidade.textFome", r.textFome);
    w.Add("vitalidade.textSede", r.textSede);
    w.Add("vitalidade.BarraExp", r.BarraExp);
    w.Add("vitalidade.BarraVida", r.BarraVida);
    w.Add("vitalidade.BarraEnergia", r.BarraEnergia);
    w.Add("vitalidade.BarraFome", r.BarraFome);
    w.Add("vitalidade.BarraSede", r.BarraSede);
    w.Add("vitalidade.InfoVida", r.InfoVida);
    w.Add("vitalidade.InfoEnergia", r.InfoEnergia);
    w.Add("vitalidade.InfoFome", r.InfoFome);
    w.Add("vitalidade.InfoSede", r.InfoSede);
    w.Add("vitalidade.eyes", r.eyes);
}

// The record part starts with a small letter, as the Interface member does, while the type is
// VombroCoinUI.
void AddVombroCoinUI(WidgetPaths& w, const Classes::VombroCoinUI& r) {
    w.Add("vombroCoinUI.VombroCoin_Text", r.VombroCoin_Text);
    w.Add("vombroCoinUI.VombroCoinInsuficiente", r.VombroCoinInsuficiente);
    w.Add("vombroCoinUI.vombroCoinHud", r.vombroCoinHud);
}

// However many of these are active at once, the snapshot lists "celular" one time, since Screens
// cuts each path at its first dot. It doesn't tell whether primeiraTela or segundaTela is up; for
// that, look up the object by its own path.
void AddCelular(WidgetPaths& w, const Classes::Celular& r) {
    w.Add("celular.txt_porcentagemBateria", r.txt_porcentagemBateria);
    w.Add("celular.img_bateria", r.img_bateria);
    w.Add("celular._creditostxt", r._creditostxt);
    w.Add("celular.somRoleta", r.somRoleta);
    w.Add("celular.roleta", r.roleta);
    w.Add("celular.txtLucro", r.txtLucro);
    w.Add("celular.buttonAssistirVideo", r.buttonAssistirVideo);
    w.Add("celular.nome", r.nome);
    w.Add("celular.valorDoEmprestimo", r.valorDoEmprestimo);
    w.Add("celular.devendoEmprestimo", r.devendoEmprestimo);
    w.Add("celular.buttonAceitar", r.buttonAceitar);
    w.Add("celular.primeiraTela", r.primeiraTela);
    w.Add("celular.segundaTela", r.segundaTela);
    w.Add("celular.terceiraTela", r.terceiraTela);
    w.Add("celular.panelEmprestimo", r.panelEmprestimo);
    w.Add("celular.valorEats", r.valorEats);
    w.Add("celular.mensagemEats", r.mensagemEats);
    w.Add("celular.valorCedex", r.valorCedex);
    w.Add("celular.mensagemCedex", r.mensagemCedex);
    w.Add("celular.valorIMotoTaxi", r.valorIMotoTaxi);
    w.Add("celular.mensagemIMotoTaxi", r.mensagemIMotoTaxi);
    w.Add("celular.panelCobrancaUB", r.panelCobrancaUB);
    w.Add("celular.txtValorUB", r.txtValorUB);
}

// The path takes the Interface member's name, postoDeGasolina, and not the type's, Posto_Gasolina.
void AddPostoDeGasolina(WidgetPaths& w, const Classes::Posto_Gasolina& r) {
    w.Add("postoDeGasolina.mensagem", r.mensagem);
    w.Add("postoDeGasolina.valor_text", r.valor_text);
    w.Add("postoDeGasolina.litros_text", r.litros_text);
    w.Add("postoDeGasolina.teclado_de_valores", r.teclado_de_valores);
    w.Add("postoDeGasolina.objetoAcabouGasolina", r.objetoAcabouGasolina);
    w.Add("postoDeGasolina.btnEntrar", r.btnEntrar);
}

// The record part keeps equal field names apart: Oficina has a btnComprar as well, and the two
// become "lojaDeRoupa.btnComprar" and "oficina.btnComprar".
void AddLojaDeRoupa(WidgetPaths& w, const Classes::LojaDeRoupa& r) {
    w.Add("lojaDeRoupa.buttonEntrar", r.buttonEntrar);
    w.Add("lojaDeRoupa.cameraRoupa", r.cameraRoupa);
    w.Add("lojaDeRoupa.pivotRoupa", r.pivotRoupa);
    w.Add("lojaDeRoupa.btnComprar", r.btnComprar);
    w.Add("lojaDeRoupa.vombroCoin", r.vombroCoin);
    w.Add("lojaDeRoupa.txtBtnComprar", r.txtBtnComprar);
    w.Add("lojaDeRoupa.objetoMensagem", r.objetoMensagem);
}

// Names such as E_rot_Y and D_rot_Y differ in one letter. The string and the member on a line must
// agree, because a swapped pair of the same type still compiles and Find would then return the
// other object.
void AddOficina(WidgetPaths& w, const Classes::Oficina& r) {
    w.Add("oficina.cameraOficina", r.cameraOficina);
    w.Add("oficina.pivotOficina", r.pivotOficina);
    w.Add("oficina.objButtondeEntrar", r.objButtondeEntrar);
    w.Add("oficina.panelOficina", r.panelOficina);
    w.Add("oficina.panelColorPicker", r.panelColorPicker);
    w.Add("oficina.txtNomedaPeca", r.txtNomedaPeca);
    w.Add("oficina.txtValordaPeca", r.txtValordaPeca);
    w.Add("oficina.txtMensagem", r.txtMensagem);
    w.Add("oficina.txtTitle", r.txtTitle);
    w.Add("oficina.panelModificacoes", r.panelModificacoes);
    w.Add("oficina.panelPecas", r.panelPecas);
    w.Add("oficina.btnVoltar", r.btnVoltar);
    w.Add("oficina.btnSair", r.btnSair);
    w.Add("oficina.contentTipo", r.contentTipo);
    w.Add("oficina.contentPecas", r.contentPecas);
    w.Add("oficina.btnComprar", r.btnComprar);
    w.Add("oficina.txtComprar", r.txtComprar);
    w.Add("oficina.E_rot_Y", r.E_rot_Y);
    w.Add("oficina.E_rot_Z", r.E_rot_Z);
    w.Add("oficina.OBJRetrovisorEsquerdo", r.OBJRetrovisorEsquerdo);
    w.Add("oficina.D_rot_Y", r.D_rot_Y);
    w.Add("oficina.D_rot_Z", r.D_rot_Z);
    w.Add("oficina.OBJRetrovisorDireito", r.OBJRetrovisorDireito);
}

// btnEntrar is a field of postoDeGasolina too, so a bare field name would not say which is meant;
// Find accepts the full path only.
void AddCasa(WidgetPaths& w, const Classes::Casa& r) {
    w.Add("casa.panelEntrar", r.panelEntrar);
    w.Add("casa.panelSair", r.panelSair);
    w.Add("casa.panelReformar", r.panelReformar);
    w.Add("casa.btnEntrar", r.btnEntrar);
    w.Add("casa.buttonEntrarGuardaRoupa", r.buttonEntrarGuardaRoupa);
    w.Add("casa.btnDormir", r.btnDormir);
    w.Add("casa.panelTrocarMoto", r.panelTrocarMoto);
    w.Add("casa.txtReformaCasa", r.txtReformaCasa);
}

// The type is DestinosGPS, but the paths begin with the Interface member's name, "targetGPS". An
// object here without a RectTransform can be found by path but never makes "targetGPS" a screen.
void AddTargetGPS(WidgetPaths& w, const Classes::DestinosGPS& r) {
    w.Add("targetGPS.pontosDeEntregas", r.pontosDeEntregas);
    w.Add("targetGPS.barraquinhasDeLanches", r.barraquinhasDeLanches);
    w.Add("targetGPS.restaurantes", r.restaurantes);
    w.Add("targetGPS.transportadoras", r.transportadoras);
    w.Add("targetGPS.postosDeGasolinas", r.postosDeGasolinas);
    w.Add("targetGPS.hospitais", r.hospitais);
    w.Add("targetGPS.oficinas", r.oficinas);
    w.Add("targetGPS.lojasDeRoupas", r.lojasDeRoupas);
    w.Add("targetGPS.garagens", r.garagens);
    w.Add("targetGPS.casas", r.casas);
    w.Add("targetGPS.ruasDoGrau", r.ruasDoGrau);
    w.Add("targetGPS.pacote", r.pacote);
    w.Add("targetGPS.comida", r.comida);
    w.Add("targetGPS.local_Entrega", r.local_Entrega);
    w.Add("targetGPS.pontoDeColeta", r.pontoDeColeta);
    w.Add("targetGPS.pontoDeEntrega", r.pontoDeEntrega);
}

// Screens sees only what is added to the table, so "canvasFundo" can appear in the snapshot
// through these entries alone.
void AddCanvasFundo(WidgetPaths& w, const Classes::CanvasFundo& r) {
    w.Add("canvasFundo.canvas", r.canvas);
    w.Add("canvasFundo.image", r.image);
}

// A field called just "panel" says nothing without its record, which is why PathOf gives back the
// full path.
void AddSistemaArrastarRabeta(WidgetPaths& w, const Classes::SistemaArrastarRabeta& r) {
    w.Add("sistemaArrastarRabeta.panel", r.panel);
    w.Add("sistemaArrastarRabeta.panelQuebrou", r.panelQuebrou);
    w.Add("sistemaArrastarRabeta.vombroCoinGanho", r.vombroCoinGanho);
}

// The snapshot's "message" reads these fields directly from the Interface and not by path, so it
// is not affected by a change of the strings here.
void AddMsgUniversalUI(WidgetPaths& w, const Classes::MsgUniversalUI& r) {
    w.Add("msgUniversalUI.ObjetoMensagem", r.ObjetoMensagem);
    w.Add("msgUniversalUI.TextoMensagem", r.TextoMensagem);
}

// With a single field in the record, "hospitalUI" counts as a screen just while this object is
// active and has a RectTransform.
void AddHospitalUI(WidgetPaths& w, const Classes::HospitalUI& r) {
    w.Add("hospitalUI.btn_entrarHospital", r.btn_entrarHospital);
}

// Here too one object alone decides whether the snapshot lists the record as a screen.
void AddBarraquinhaDeLancheUI(WidgetPaths& w, const Classes::BarraquinhaDeLancheUI& r) {
    w.Add("barraquinhaDeLancheUI.btnEntrarBarraquinhaDeLanche", r.btnEntrarBarraquinhaDeLanche);
}

// The Interface member ends in UI, unlike the type. These objects can be looked up by path even
// though the snapshot's "job" is null.
void AddSistemaDeTrabalhoUI(WidgetPaths& w, const Classes::SistemaDeTrabalho& r) {
    w.Add("sistemaDeTrabalhoUI.panelPagamento", r.panelPagamento);
    w.Add("sistemaDeTrabalhoUI.valor_Pagamento", r.valor_Pagamento);
    w.Add("sistemaDeTrabalhoUI.valor_Exp", r.valor_Exp);
    w.Add("sistemaDeTrabalhoUI.mochila_Eats", r.mochila_Eats);
    w.Add("sistemaDeTrabalhoUI.mochila_Cedex", r.mochila_Cedex);
    w.Add("sistemaDeTrabalhoUI.btn_Coletar", r.btn_Coletar);
    w.Add("sistemaDeTrabalhoUI.btn_Finalizar", r.btn_Finalizar);
}

// Every widget field of the registry's records, by its path.
void AddRegistry(WidgetPaths& w, const Interface& ui) {
    // A new record needs a function like those above and a call here. Without the call its paths
    // are missing from the table, and Screens can't list it.
    AddComandosDaMoto(w, ui.comandosDaMoto);
    AddControles(w, ui.controles);
    AddQualidades(w, ui.qualidades);
    AddComponentes(w, ui.componentes);
    AddVitalidade(w, ui.vitalidade);
    AddVombroCoinUI(w, ui.vombroCoinUI);
    AddCelular(w, ui.celular);
    AddPostoDeGasolina(w, ui.postoDeGasolina);
    AddLojaDeRoupa(w, ui.lojaDeRoupa);
    AddOficina(w, ui.oficina);
    AddCasa(w, ui.casa);
    AddTargetGPS(w, ui.targetGPS);
    AddCanvasFundo(w, ui.canvasFundo);
    AddSistemaArrastarRabeta(w, ui.sistemaArrastarRabeta);
    AddMsgUniversalUI(w, ui.msgUniversalUI);
    AddHospitalUI(w, ui.hospitalUI);
    AddBarraquinhaDeLancheUI(w, ui.barraquinhaDeLancheUI);
    AddSistemaDeTrabalhoUI(w, ui.sistemaDeTrabalhoUI);
}

}  // namespace

// Either pointer may be null: without `ui` the table stays empty, and without `fields` only the
// table is searched. `fields` is not owned, so the Operations object must outlive this one.
WidgetPaths::WidgetPaths(const Interface* ui, const engine::Operations* fields) : fields_(fields) {
    if (ui) AddRegistry(*this, *ui);
}

// Callers must test the result for null before using it. A hit in the table leaves `error` as it
// was, so its text is no sign of failure by itself.
engine::Object* WidgetPaths::Find(const std::string& path, std::string& error) const {
    for (const auto& [p, obj] : entries_) {
        if (p != path) continue;
        // A known path whose object is gone ends the search here. The message then names the real
        // cause, and fields_ is not asked about the same path.
        if (!obj) error = "the registry field \"" + path + "\" holds no live object";
        return obj.get();
    }
    // HasWidget is asked first so that a path known to fields_ gets FindWidget's own answer; the
    // general message below is left for paths that neither side knows.
    if (fields_ && fields_->HasWidget(path)) return fields_->FindWidget(path, error);
    error = "no widget \"" + path +
            "\" in the UI registry (record.field, a list element by index) nor a registered "
            "widget field (Class.field)";
    // With an empty table no registry path can succeed, so the message adds that cause to keep the
    // reader from hunting for a misspelt path.
    if (entries_.empty()) error += "; the scene has no UI registry";
    return nullptr;
}

// The reverse of Find. An object held by several fields gets the path of the first entry that
// holds it, and a registry path wins over one from fields_. An empty string means that no path was
// found.
std::string WidgetPaths::PathOf(const engine::Object* obj) const {
    // The target of an unset field is null, so testing obj keeps a null argument from matching
    // such an entry.
    for (const auto& [p, target] : entries_)
        if (obj && target.get() == obj) return p;
    if (!obj || !fields_) return {};
    // Each listed path is looked up in turn until one leads to the object. The error text is
    // dropped because a null result can't equal obj, which is known to be set by now.
    for (const std::string& p : fields_->WidgetList()) {
        std::string unused;
        if (fields_->FindWidget(p, unused) == obj) return p;
    }
    return {};
}

}  // namespace quirandel::app

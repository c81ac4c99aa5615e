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

// Every widget field of the registry's records, by its path.
void AddRegistry(WidgetPaths& w, const Interface& ui) {
    w.Add("comandosDaMoto.toggleChave", ui.comandosDaMoto.toggleChave);
    w.Add("comandosDaMoto.toggleFarol", ui.comandosDaMoto.toggleFarol);
    w.Add("comandosDaMoto.toggleSetaEsquerda", ui.comandosDaMoto.toggleSetaEsquerda);
    w.Add("comandosDaMoto.toggleAlerta", ui.comandosDaMoto.toggleAlerta);
    w.Add("comandosDaMoto.toggleSetaDireita", ui.comandosDaMoto.toggleSetaDireita);
    w.Add("controles.controlesSetas", ui.controles.controlesSetas);
    w.Add("controles.controlesGuidao", ui.controles.controlesGuidao);
    w.Add("controles.controlesInclinacao", ui.controles.controlesInclinacao);
    w.Add("controles.controlePlayer", ui.controles.controlePlayer);
    w.Add("controles.controlesMoto", ui.controles.controlesMoto);
    w.Add("controles.btnCelular", ui.controles.btnCelular);
    w.Add("controles.cameraSelfie", ui.controles.cameraSelfie);
    w.Add("controles.btnCamera", ui.controles.btnCamera);
    w.Add("controles.btnMinimap", ui.controles.btnMinimap);
    w.Add("controles.panelIformacoes", ui.controles.panelIformacoes);
    w.Add("controles.panelSelfie", ui.controles.panelSelfie);
    w.Add("controles.toggleSetas", ui.controles.toggleSetas);
    w.Add("controles.toggleGuidao", ui.controles.toggleGuidao);
    w.Add("controles.toggleInclinacao", ui.controles.toggleInclinacao);
    w.Add("qualidades.toggleBaixa", ui.qualidades.toggleBaixa);
    w.Add("qualidades.toggleMedia", ui.qualidades.toggleMedia);
    w.Add("qualidades.toggleAlta", ui.qualidades.toggleAlta);
    w.Add("qualidades.sliderSensibilidade", ui.qualidades.sliderSensibilidade);
    w.Add("componentes.tutorialObjeto", ui.componentes.tutorialObjeto);
    w.Add("componentes._btnSubir", ui.componentes._btnSubir);
    w.Add("componentes.player", ui.componentes.player);
    w.Add("componentes.malhaPersonagem", ui.componentes.malhaPersonagem);
    w.Add("componentes.Mapa", ui.componentes.Mapa);
    w.Add("componentes.mensagemMorte", ui.componentes.mensagemMorte);
    w.Add("componentes.pontosDoPlayerAposMorte", ui.componentes.pontosDoPlayerAposMorte);
    w.Add("componentes.moto", ui.componentes.moto);
    w.Add("componentes.pivotCasa", ui.componentes.pivotCasa);
    w.Add("componentes.pivoMoto", ui.componentes.pivoMoto);
    w.Add("componentes.pontoDaMoto", ui.componentes.pontoDaMoto);
    w.Add("componentes.pontoDoReboque", ui.componentes.pontoDoReboque);
    w.Add("componentes.miniMap", ui.componentes.miniMap);
    w.Add("componentes.floatingOrigin", ui.componentes.floatingOrigin);
    w.Add("componentes.txtSave", ui.componentes.txtSave);
    w.Add("vitalidade.nivel", ui.vitalidade.nivel);
    w.Add("vitalidade.exp", ui.vitalidade.exp);
    w.Add("vitalidade.textVida", ui.vitalidade.textVida);
    w.Add("vitalidade.textEnergia", ui.vitalidade.textEnergia);
    w.Add("vitalidade.textFome", ui.vitalidade.textFome);
    w.Add("vitalidade.textSede", ui.vitalidade.textSede);
    w.Add("vitalidade.BarraExp", ui.vitalidade.BarraExp);
    w.Add("vitalidade.BarraVida", ui.vitalidade.BarraVida);
    w.Add("vitalidade.BarraEnergia", ui.vitalidade.BarraEnergia);
    w.Add("vitalidade.BarraFome", ui.vitalidade.BarraFome);
    w.Add("vitalidade.BarraSede", ui.vitalidade.BarraSede);
    w.Add("vitalidade.InfoVida", ui.vitalidade.InfoVida);
    w.Add("vitalidade.InfoEnergia", ui.vitalidade.InfoEnergia);
    w.Add("vitalidade.InfoFome", ui.vitalidade.InfoFome);
    w.Add("vitalidade.InfoSede", ui.vitalidade.InfoSede);
    w.Add("vitalidade.eyes", ui.vitalidade.eyes);
    w.Add("vombroCoinUI.VombroCoin_Text", ui.vombroCoinUI.VombroCoin_Text);
    w.Add("vombroCoinUI.VombroCoinInsuficiente", ui.vombroCoinUI.VombroCoinInsuficiente);
    w.Add("vombroCoinUI.vombroCoinHud", ui.vombroCoinUI.vombroCoinHud);
    w.Add("celular.txt_porcentagemBateria", ui.celular.txt_porcentagemBateria);
    w.Add("celular.img_bateria", ui.celular.img_bateria);
    w.Add("celular._creditostxt", ui.celular._creditostxt);
    w.Add("celular.somRoleta", ui.celular.somRoleta);
    w.Add("celular.roleta", ui.celular.roleta);
    w.Add("celular.txtLucro", ui.celular.txtLucro);
    w.Add("celular.buttonAssistirVideo", ui.celular.buttonAssistirVideo);
    w.Add("celular.nome", ui.celular.nome);
    w.Add("celular.valorDoEmprestimo", ui.celular.valorDoEmprestimo);
    w.Add("celular.devendoEmprestimo", ui.celular.devendoEmprestimo);
    w.Add("celular.buttonAceitar", ui.celular.buttonAceitar);
    w.Add("celular.primeiraTela", ui.celular.primeiraTela);
    w.Add("celular.segundaTela", ui.celular.segundaTela);
    w.Add("celular.terceiraTela", ui.celular.terceiraTela);
    w.Add("celular.panelEmprestimo", ui.celular.panelEmprestimo);
    w.Add("celular.valorEats", ui.celular.valorEats);
    w.Add("celular.mensagemEats", ui.celular.mensagemEats);
    w.Add("celular.valorCedex", ui.celular.valorCedex);
    w.Add("celular.mensagemCedex", ui.celular.mensagemCedex);
    w.Add("celular.valorIMotoTaxi", ui.celular.valorIMotoTaxi);
    w.Add("celular.mensagemIMotoTaxi", ui.celular.mensagemIMotoTaxi);
    w.Add("celular.panelCobrancaUB", ui.celular.panelCobrancaUB);
    w.Add("celular.txtValorUB", ui.celular.txtValorUB);
    w.Add("postoDeGasolina.mensagem", ui.postoDeGasolina.mensagem);
    w.Add("postoDeGasolina.valor_text", ui.postoDeGasolina.valor_text);
    w.Add("postoDeGasolina.litros_text", ui.postoDeGasolina.litros_text);
    w.Add("postoDeGasolina.teclado_de_valores", ui.postoDeGasolina.teclado_de_valores);
    w.Add("postoDeGasolina.objetoAcabouGasolina", ui.postoDeGasolina.objetoAcabouGasolina);
    w.Add("postoDeGasolina.btnEntrar", ui.postoDeGasolina.btnEntrar);
    w.Add("lojaDeRoupa.buttonEntrar", ui.lojaDeRoupa.buttonEntrar);
    w.Add("lojaDeRoupa.cameraRoupa", ui.lojaDeRoupa.cameraRoupa);
    w.Add("lojaDeRoupa.pivotRoupa", ui.lojaDeRoupa.pivotRoupa);
    w.Add("lojaDeRoupa.btnComprar", ui.lojaDeRoupa.btnComprar);
    w.Add("lojaDeRoupa.vombroCoin", ui.lojaDeRoupa.vombroCoin);
    w.Add("lojaDeRoupa.txtBtnComprar", ui.lojaDeRoupa.txtBtnComprar);
    w.Add("lojaDeRoupa.objetoMensagem", ui.lojaDeRoupa.objetoMensagem);
    w.Add("oficina.cameraOficina", ui.oficina.cameraOficina);
    w.Add("oficina.pivotOficina", ui.oficina.pivotOficina);
    w.Add("oficina.objButtondeEntrar", ui.oficina.objButtondeEntrar);
    w.Add("oficina.panelOficina", ui.oficina.panelOficina);
    w.Add("oficina.panelColorPicker", ui.oficina.panelColorPicker);
    w.Add("oficina.txtNomedaPeca", ui.oficina.txtNomedaPeca);
    w.Add("oficina.txtValordaPeca", ui.oficina.txtValordaPeca);
    w.Add("oficina.txtMensagem", ui.oficina.txtMensagem);
    w.Add("oficina.txtTitle", ui.oficina.txtTitle);
    w.Add("oficina.panelModificacoes", ui.oficina.panelModificacoes);
    w.Add("oficina.panelPecas", ui.oficina.panelPecas);
    w.Add("oficina.btnVoltar", ui.oficina.btnVoltar);
    w.Add("oficina.btnSair", ui.oficina.btnSair);
    w.Add("oficina.contentTipo", ui.oficina.contentTipo);
    w.Add("oficina.contentPecas", ui.oficina.contentPecas);
    w.Add("oficina.btnComprar", ui.oficina.btnComprar);
    w.Add("oficina.txtComprar", ui.oficina.txtComprar);
    w.Add("oficina.E_rot_Y", ui.oficina.E_rot_Y);
    w.Add("oficina.E_rot_Z", ui.oficina.E_rot_Z);
    w.Add("oficina.OBJRetrovisorEsquerdo", ui.oficina.OBJRetrovisorEsquerdo);
    w.Add("oficina.D_rot_Y", ui.oficina.D_rot_Y);
    w.Add("oficina.D_rot_Z", ui.oficina.D_rot_Z);
    w.Add("oficina.OBJRetrovisorDireito", ui.oficina.OBJRetrovisorDireito);
    w.Add("casa.panelEntrar", ui.casa.panelEntrar);
    w.Add("casa.panelSair", ui.casa.panelSair);
    w.Add("casa.panelReformar", ui.casa.panelReformar);
    w.Add("casa.btnEntrar", ui.casa.btnEntrar);
    w.Add("casa.buttonEntrarGuardaRoupa", ui.casa.buttonEntrarGuardaRoupa);
    w.Add("casa.btnDormir", ui.casa.btnDormir);
    w.Add("casa.panelTrocarMoto", ui.casa.panelTrocarMoto);
    w.Add("casa.txtReformaCasa", ui.casa.txtReformaCasa);
    w.Add("targetGPS.pontosDeEntregas", ui.targetGPS.pontosDeEntregas);
    w.Add("targetGPS.barraquinhasDeLanches", ui.targetGPS.barraquinhasDeLanches);
    w.Add("targetGPS.restaurantes", ui.targetGPS.restaurantes);
    w.Add("targetGPS.transportadoras", ui.targetGPS.transportadoras);
    w.Add("targetGPS.postosDeGasolinas", ui.targetGPS.postosDeGasolinas);
    w.Add("targetGPS.hospitais", ui.targetGPS.hospitais);
    w.Add("targetGPS.oficinas", ui.targetGPS.oficinas);
    w.Add("targetGPS.lojasDeRoupas", ui.targetGPS.lojasDeRoupas);
    w.Add("targetGPS.garagens", ui.targetGPS.garagens);
    w.Add("targetGPS.casas", ui.targetGPS.casas);
    w.Add("targetGPS.ruasDoGrau", ui.targetGPS.ruasDoGrau);
    w.Add("targetGPS.pacote", ui.targetGPS.pacote);
    w.Add("targetGPS.comida", ui.targetGPS.comida);
    w.Add("targetGPS.local_Entrega", ui.targetGPS.local_Entrega);
    w.Add("targetGPS.pontoDeColeta", ui.targetGPS.pontoDeColeta);
    w.Add("targetGPS.pontoDeEntrega", ui.targetGPS.pontoDeEntrega);
    w.Add("canvasFundo.canvas", ui.canvasFundo.canvas);
    w.Add("canvasFundo.image", ui.canvasFundo.image);
    w.Add("sistemaArrastarRabeta.panel", ui.sistemaArrastarRabeta.panel);
    w.Add("sistemaArrastarRabeta.panelQuebrou", ui.sistemaArrastarRabeta.panelQuebrou);
    w.Add("sistemaArrastarRabeta.vombroCoinGanho", ui.sistemaArrastarRabeta.vombroCoinGanho);
    w.Add("msgUniversalUI.ObjetoMensagem", ui.msgUniversalUI.ObjetoMensagem);
    w.Add("msgUniversalUI.TextoMensagem", ui.msgUniversalUI.TextoMensagem);
    w.Add("hospitalUI.btn_entrarHospital", ui.hospitalUI.btn_entrarHospital);
    w.Add("barraquinhaDeLancheUI.btnEntrarBarraquinhaDeLanche", ui.barraquinhaDeLancheUI.btnEntrarBarraquinhaDeLanche);
    w.Add("sistemaDeTrabalhoUI.panelPagamento", ui.sistemaDeTrabalhoUI.panelPagamento);
    w.Add("sistemaDeTrabalhoUI.valor_Pagamento", ui.sistemaDeTrabalhoUI.valor_Pagamento);
    w.Add("sistemaDeTrabalhoUI.valor_Exp", ui.sistemaDeTrabalhoUI.valor_Exp);
    w.Add("sistemaDeTrabalhoUI.mochila_Eats", ui.sistemaDeTrabalhoUI.mochila_Eats);
    w.Add("sistemaDeTrabalhoUI.mochila_Cedex", ui.sistemaDeTrabalhoUI.mochila_Cedex);
    w.Add("sistemaDeTrabalhoUI.btn_Coletar", ui.sistemaDeTrabalhoUI.btn_Coletar);
    w.Add("sistemaDeTrabalhoUI.btn_Finalizar", ui.sistemaDeTrabalhoUI.btn_Finalizar);
}

}  // namespace

WidgetPaths::WidgetPaths(const Interface* ui, const engine::Operations* fields) : fields_(fields) {
    if (ui) AddRegistry(*this, *ui);
}

engine::Object* WidgetPaths::Find(const std::string& path, std::string& error) const {
    for (const auto& [p, obj] : entries_) {
        if (p != path) continue;
        if (!obj) error = "the registry field \"" + path + "\" holds no live object";
        return obj.get();
    }
    if (fields_ && fields_->HasWidget(path)) return fields_->FindWidget(path, error);
    error = "no widget \"" + path + "\" in the UI registry (record.field, a list element by index) nor a registered "
            "widget field (Class.field)";
    if (entries_.empty()) error += "; the scene has no UI registry";
    return nullptr;
}

std::string WidgetPaths::PathOf(const engine::Object* obj) const {
    for (const auto& [p, target] : entries_)
        if (obj && target.get() == obj) return p;
    return {};
}

}  // namespace quirandel::app

/*
 * Binds string names to member functions and widget fields of the game's components, so a caller
 * that holds only the name can reach them. Nearly all of it goes through the templated Add and
 * AddWidget. The minimap switch gets a handler of its own, because its method takes a widget
 * reference, which the handler finds itself instead of taking an argument. It looks up the manager
 * and the switch when it is called, not at registration, and answers with a string: the reason it
 * could not act, or empty after the call.
 */
#include "game/GameOperations.h"

#include "bike/Modificacoes_Bike.h"
#include "engine/automation/Operations.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/DATA.h"
#include "game/EscolhaPersonagem.h"
#include "game/GameManager.h"
#include "game/Interface.h"
#include "game/LoadScene.h"
#include "game/Loading.h"
#include "game/TelaDeMensagem.h"

namespace {

// The minimap switch's handler hands over the switch itself: called by name, it is the HUD's one.
void RegisterMiniMap(engine::Operations& ops) {
    const std::string target = "GameManager.AtivarDesativarMiniMap";
    // `target` is captured by copy, so the handler owns the text it puts in its error answers and
    // does not lean on this function's local.
    ops.Register(target, {}, [target](engine::World&, const std::vector<engine::OpValue>&) {
        // The instance pointer can still be set while the component is marked destroyed, so both
        // are checked.
        if (!GameManager::Instance || GameManager::Instance->destroyed())
            return target + ": no live GameManager in the scene";
        const Interface* ui = Interface::Instance;
        // Null is passed down this chain: no HUD, an unset button and an object without a Toggle
        // all end in the one error below.
        const engine::Object* sw = ui ? ui->controles.btnMinimap.get() : nullptr;
        const engine::Toggle* t = sw ? sw->GetComponent<engine::Toggle>() : nullptr;
        if (!t) return target + ": the HUD has no minimap switch (controles.btnMinimap)";
        GameManager::Instance->AtivarDesativarMiniMap(*t);
        return std::string();
    });
}

}  // namespace

void RegisterGameOperations(engine::Operations& ops) {
    // The string is the key a caller uses and is independent of the C++ name: renaming a method
    // must leave its string alone.
    ops.Add<&EscolhaPersonagem::setPrimeiraVez>("EscolhaPersonagem.setPrimeiraVez");
    ops.Add<&EscolhaPersonagem::setPersonagem>("EscolhaPersonagem.setPersonagem");
    ops.Add<&EscolhaPersonagem::setNomeJogador>("EscolhaPersonagem.setNomeJogador");
    ops.AddWidget<&EscolhaPersonagem::inputNomedoPersonagem>("EscolhaPersonagem.inputNomedoPersonagem");
    ops.AddWidget<&EscolhaPersonagem::toggleMasculino>("EscolhaPersonagem.toggleMasculino");
    ops.AddWidget<&EscolhaPersonagem::toggleFeminino>("EscolhaPersonagem.toggleFeminino");
    ops.AddWidget<&EscolhaPersonagem::txtMensagem>("EscolhaPersonagem.txtMensagem");
    ops.AddWidget<&EscolhaPersonagem::btn>("EscolhaPersonagem.btn");
    ops.AddWidget<&TelaDeMensagem::txtMsg>("TelaDeMensagem.txtMsg");
    ops.AddWidget<&TelaDeMensagem::btnJogar>("TelaDeMensagem.btnJogar");
    ops.Add<&DATA::setExp>("DATA.setExp");
    ops.Add<&DATA::setPersonagemId>("DATA.setPersonagemId");
    ops.Add<&DATA::setIdDefault>("DATA.setIdDefault");
    ops.Add<&DATA::VerificarQualCenaCarregar>("DATA.VerificarQualCenaCarregar");
    ops.Add<&GameManager::InstanciarPersonagem>("GameManager.InstanciarPersonagem");
    ops.Add<&GameManager::VerificarInteracaoCelular>("GameManager.VerificarInteracaoCelular");
    ops.Add<&GameManager::InteracaoPersonagem>("GameManager.InteracaoPersonagem");
    ops.Add<&GameManager::PostoDeGasolina>("GameManager.PostoDeGasolina");
    ops.Add<&GameManager::Casa>("GameManager.Casa");
    ops.Add<&GameManager::Hospital>("GameManager.Hospital");
    ops.Add<&GameManager::BarraquinhaDeLanche>("GameManager.BarraquinhaDeLanche");
    ops.Add<&GameManager::Save>("GameManager.Save");
    ops.Add<&GameManager::Load>("GameManager.Load");
    RegisterMiniMap(ops);
    ops.Add<&Modificacoes_Bike::SetarPadrao>("Modificacoes_Bike.SetarPadrao");
    ops.Add<&Modificacoes_Bike::SetarDados>("Modificacoes_Bike.SetarDados");
    ops.Add<&LoadScene::CarregarCena>("LoadScene.CarregarCena");
    ops.Add<&Loading::desativar>("Loading.desativar");
}

/*
 * Turns the confirm button of the new-rider screen into a saved record and a scene change.
 * setPrimeiraVez trims the typed name, rejects an empty one, then stores name and body, saves,
 * clears the first-run flag and loads the game scene, in that order. The name goes to
 * Save::CloudVariables directly, the body through DATA.
 */
#include "game/EscolhaPersonagem.h"

#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsService.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Object.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/DATA.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"

namespace {

void Show(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (!t) return;
    // The player's own words are never read as markup.
    t->richText = false;
    t->text = text;
}

}  // namespace

// A text of blanks alone gives an empty string, which setPrimeiraVez treats as no name; "  Ana "
// gives "Ana", and blanks between words stay.
std::string EscolhaPersonagem::SemBrancos(const std::string& text) {
    const char* blanks = " \t\n\r\f\v";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void EscolhaPersonagem::setNomeJogador(const std::string& nome) {
    if (Save::CloudVariables* cv = Save::CloudVariables::Instance)
        cv->dadosSaves.dadosPlayer.NomeJogador = SemBrancos(nome);
}

// setIdDefault is called as well so that IdDefault follows i even when it is neither 0 nor 1,
// which setPersonagemId alone would not do.
void EscolhaPersonagem::setPersonagem(int i) {
    if (!DATA::Instance) return;
    DATA::Instance->setPersonagemId(i);
    DATA::Instance->setIdDefault(i);
}

void EscolhaPersonagem::setPrimeiraVez(int) {
    const std::string nome =
        inputNomedoPersonagem ? SemBrancos(inputNomedoPersonagem->text()) : std::string();
    if (nome.empty()) {
        Show(txtMensagem, "Nome em branco.");
        if (btn) btn->SetActive(true);
        return;
    }
    Show(txtMensagem, "Aguarde...");
    // With the button hidden, it cannot be pressed again while the scene loads.
    if (btn) btn->SetActive(false);
    setNomeJogador(nome);
    setPersonagem(toggleMasculino && toggleMasculino->isOn() ? 1 : 0);
    // The new rider is written before the device stops counting as new, so quitting before the
    // first in-game save does not start the next run with a nameless record.
    if (Save::CloudSaveScript::Instance) Save::CloudSaveScript::Instance->SaveData();
    engine::SettingsStore& store = settings ? *settings : world().System<engine::SettingsService>().store();
    store.SetInt(Save::CloudSaveScript::kIsFirstTime, 0);
    if (!world().scenes.LoadSceneAsync("CarregamentoGame"))
        engine::Log::Line("EscolhaPersonagem: no scene CarregamentoGame");
}

/*
 * Writes the popup's text and switches its object on and off, for a set time through a routine or
 * until told otherwise. With no Interface the calls change nothing.
 */
#include "game/MensagemUniversal.h"

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/Interface.h"

namespace {

Classes::MsgUniversalUI* Popup() {
    return Interface::Instance ? &Interface::Instance->msgUniversalUI : nullptr;
}

void SetText(Classes::MsgUniversalUI& ui, const std::string& msg) {
    if (ui.TextoMensagem) ui.TextoMensagem->text = msg;
}

bool Shown(Classes::MsgUniversalUI& ui) { return ui.ObjetoMensagem && ui.ObjetoMensagem->activeSelf(); }

}  // namespace

void MensagemUniversal::Mensagem(const std::string& msg, float time) {
    Classes::MsgUniversalUI* ui = Popup();
    if (!ui) return;
    if (ui->ObjetoMensagem) ui->ObjetoMensagem->SetActive(true);
    SetText(*ui, msg);
    StartCoroutine(Desativar(time));
}

void MensagemUniversal::MensagemEstatica(bool exibir, const std::string& msg) {
    Classes::MsgUniversalUI* ui = Popup();
    if (!ui || !ui->ObjetoMensagem) return;
    // Asking for the state the popup is already in changes nothing, text included, so a caller may
    // repeat the call every frame.
    if (exibir && !Shown(*ui)) {
        ui->ObjetoMensagem->SetActive(true);
        SetText(*ui, msg);
    } else if (!exibir && Shown(*ui)) {
        ui->ObjetoMensagem->SetActive(false);
        SetText(*ui, msg);
    }
}

engine::Routine MensagemUniversal::Desativar(float time) {
    co_await engine::Wait{time};
    // The popup is looked up again after the wait, as the UI may have gone meanwhile.
    if (Classes::MsgUniversalUI* ui = Popup(); ui && ui->ObjetoMensagem) ui->ObjetoMensagem->SetActive(false);
}

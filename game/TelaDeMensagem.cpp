/*
 * Sets the status line's text, or does nothing without a text widget.
 */
#include "game/TelaDeMensagem.h"

#include "engine/ui/Text.h"

void TelaDeMensagem::SetMensagem(const std::string& mensagem) {
    if (txtMsg) txtMsg->text = mensagem;
}

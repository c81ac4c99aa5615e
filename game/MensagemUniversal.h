#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"

// The universal popup every system uses to tell the player something. Drives
// Interface::msgUniversalUI.
class MensagemUniversal : public engine::SingleInstance<MensagemUniversal> {
public:
    // Shows `msg` for `time` seconds. Earlier timers are not cancelled: the first one to end hides
    // the popup, whatever it shows by then.
    void Mensagem(const std::string& msg, float time);
    // Shows or hides a lasting message. Showing over a shown popup keeps its text; hiding sets the
    // text to `msg`.
    void MensagemEstatica(bool exibir, const std::string& msg);

private:
    engine::Routine Desativar(float time);
};

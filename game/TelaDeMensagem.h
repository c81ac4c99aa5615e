#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The start screen's status screen: one status line and the play button, which the save driver
// shows when the cloud can't be reached.
class TelaDeMensagem : public engine::SingleInstance<TelaDeMensagem> {
public:
    engine::Ref<engine::Text> txtMsg;      // the status line
    engine::Ref<engine::Button> btnJogar;  // the play button

    void SetMensagem(const std::string& mensagem);
};

#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class InputField;
class Object;
class SettingsStore;
class Text;
class Toggle;
}  // namespace engine

// The new-rider screen: a name and a male or female body. Published so scripts reach its widgets.
class EscolhaPersonagem : public engine::SingleInstance<EscolhaPersonagem> {
public:
    static constexpr const char* kSceneName = "Escolha_Personagem";

    engine::Ref<engine::InputField> inputNomedoPersonagem;
    engine::Ref<engine::Toggle> toggleMasculino;
    engine::Ref<engine::Toggle> toggleFeminino;
    engine::Ref<engine::Text> txtMensagem;
    engine::Ref<engine::Object> btn;  // the confirm button's object

    engine::SettingsStore* settings = nullptr;  // none: the game's settings store

    void setNomeJogador(const std::string& nome);
    void setPersonagem(int i);
    // The confirm button (the argument is not used).
    void setPrimeiraVez(int unused = 0);

    // `text` without the blanks around it.
    static std::string SemBrancos(const std::string& text);
};

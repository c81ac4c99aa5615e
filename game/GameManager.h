#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Routine.h"

namespace engine {
class Animator;
class Object;
class SettingsStore;
class Toggle;
class Transform;
}  // namespace engine

// Runs the game scene: places the chosen rider body, keeps the phone button in step with the ride,
// turns contacts with the four simple places into buttons or a message, switches the minimap and
// shows the saving notice.
class GameManager : public engine::SingleInstance<GameManager> {
  public:
    // The rider's helmet holder, which hangs on the head of whichever body is worn. (The rider's
    // mounting component takes it over once it exists.)
    engine::Ref<engine::Transform> capacetes;
    // The root bone of the worn body, for the walking character.
    engine::Ref<engine::Transform> esqueleto;
    engine::SettingsStore* settings = nullptr;  // none: the game's settings store

    void Start() override;

    void InstanciarPersonagem(int id);
    void VerificarInteracaoCelular();
    void InteracaoPersonagem(const std::string& quemColidiu, const std::string& comQuemColidiu,
                             const std::string& acaoDaColisao);
    void PostoDeGasolina(const std::string& quemColidiu, const std::string& acaoDaColisao);
    void Casa(const std::string& quemColidiu, const std::string& acaoDaColisao);
    void Hospital(const std::string& quemColidiu, const std::string& acaoDaColisao);
    void BarraquinhaDeLanche(const std::string& quemColidiu, const std::string& acaoDaColisao);
    void AtivarDesativarMiniMap(const engine::Toggle& t);
    // Shows the saving notice for 5 s; every save starts its own run.
    engine::Routine Salvando();
    // Hands the record to the save driver and shows the saving notice.
    void Save();
    // Puts back what the record holds for the scene when the game starts.
    void Load();

    // The first object under `root` (itself included, shown or not) with the tag.
    static engine::Object* FindTagIn(engine::Transform& root, const std::string& tag);

  private:
    void PrepareWalker(engine::Transform& player, engine::Animator* animator);
};

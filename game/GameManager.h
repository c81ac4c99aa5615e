#pragma once
#include <functional>
#include <string>

#include "engine/math/Quaternion.h"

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
    // Where the look's turn speeds (the free-look rig, the head look, the walking controls) take
    // the saved sensitivity; each of them fills it when it exists.
    std::function<void(float)> applySensitivity;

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
    // Gathers the live state (map, rider, vitals, the motorcycle in play, owned clothes,
    // sensitivity) into the record and hands it to the save driver. False when the record did not
    // reach the disk: the record keeps the state and the file the last good save.
    bool Save();
    // Puts back what the record holds for the scene when the game starts: the map, the rider's
    // place and heading, the vitals, the owned clothes, the tutorial once, the sensitivity.
    void Load();

    // A heading-only rotation: upright, turned about the vertical axis as `q` is. A rotation of
    // all zeros (an old or fresh record) is heading 0.
    static engine::Quaternion Upright(engine::Quaternion q);

    // The first object under `root` (itself included, shown or not) with the tag.
    static engine::Object* FindTagIn(engine::Transform& root, const std::string& tag);

private:
    void PrepareWalker(engine::Transform& player, engine::Animator* animator);
};

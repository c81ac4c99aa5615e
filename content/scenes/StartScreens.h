#pragma once
#include <string>

namespace engine {
class Scene;
class World;
}  // namespace engine

namespace quirandel::content {

// The screens a player goes through before the game scene.
inline constexpr const char* kStartSceneName = "TelaInicial";
inline constexpr const char* kNewRiderSceneName = "Escolha_Personagem";
inline constexpr const char* kLoadingSceneName = "CarregamentoGame";
// How long the start screen stays up with its status line before the next scene is asked for.
inline constexpr float kStartScreenSeconds = 0.5f;

// Registers the start screen, the new-rider screen and the loading screen with the world's scenes.
void RegisterStartScreens(engine::World& world, const std::string& contentDir);

// The start screen: the registry of rider bodies (DATA), the record holder and the save driver,
// kept through every scene change, with the title and the save driver's status line.
// Without `thenNextScreen` the save driver starts up but never asks for the next screen (a session
// that goes straight into the game scene).
void BuildStartScene(engine::Scene& scene, const std::string& contentDir, std::string* errors = nullptr,
                     bool thenNextScreen = true);
// "Escolha_Personagem": the two base bodies standing side by side, the name field, a toggle under
// each body, the message line and the confirm button.
void BuildNewRiderScene(engine::Scene& scene);
// "CarregamentoGame": the bar and the percentage while the game scene loads.
void BuildLoadingScene(engine::Scene& scene);

}  // namespace quirandel::content

#include <string>

#include "content/rider/RiderBodies.h"
#include "content/scenes/StartScreens.h"
#include "content/ui/ScreenWidgets.h"
#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsService.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/StoragePaths.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/DATA.h"
#include "game/TelaDeMensagem.h"
#include "save/CloudConnection.h"
#include "save/CloudSaveScript.h"
#include "save/CloudVariables.h"

namespace quirandel::content {

namespace {

using engine::Object;
using engine::Scene;
namespace W = ScreenWidgets;

// The registry, the record holder and the save driver on one object that outlives the scene.
// False when the start screen is entered again and the first visit's holder and driver live on.
bool BuildSystems(Scene& s, const std::string& contentDir, std::string* errors, bool thenNextScreen) {
    Object* o = s.CreateObject("DATA");
    o->tag = DATA::kTag;
    auto* data = o->AddComponent<DATA>();
    ContentProblems problems;
    std::vector<RiderBodyData> bodies = LoadRiderBodies(contentDir, problems);
    CheckRiderBodies(bodies, problems);
    data->personagems = RiderBodyRegistry(bodies);
    if (errors)
        for (const ContentProblem& p : problems) *errors += p.ToString() + "\n";
    // Entering the start screen again keeps the holder and driver of the first visit.
    if (Save::CloudVariables::Instance) return false;
    o->AddComponent<Save::CloudVariables>();
    auto* driver = o->AddComponent<Save::CloudSaveScript>();
    driver->writeInBackground = true;  // a save costs the frame only its gathering
    driver->recordReplaced = [] {
        if (DATA::Instance) DATA::Instance->AplicarQualidade();
    };
    // The cloud the settings choose (none by default: every save stays local).
    std::string cloudProblem;
    engine::SettingsStore& settings = s.world().System<engine::SettingsService>().store();
    driver->UseCloud(
        Save::CloudConnection::FromSettings(settings, engine::StoragePaths::ConfigDir(), &cloudProblem));
    if (!cloudProblem.empty()) engine::Log::Line("cloud: " + cloudProblem);
    data->postarNivel = [board = Save::CloudConnection::LevelBoard(settings)](int nivel) {
        Save::CloudSaveScript::AddScoreToLeaderboard(board, nivel);
    };
    if (!thenNextScreen) {
        driver->requestNextScene = [] {};
        return true;
    }
    // The status line stays readable for a moment before the next screen.
    driver->requestNextScene = [driver] {
        driver->Invoke(
            [] {
                if (DATA::Instance) DATA::Instance->VerificarQualCenaCarregar();
            },
            kStartScreenSeconds);
    };
    return true;
}

}  // namespace

void BuildStartScene(Scene& s, const std::string& contentDir, std::string* errors, bool thenNextScreen) {
    Object* canvas = W::Canvas(s, "TelaInicial");
    W::Panel(W::Widget(s, "Fundo", &canvas->transform(), {0.5f, 0.5f}, {0, 0}, {4000, 4000}),
             {0.07f, 0.09f, 0.13f, 1.0f});
    Object* title = W::Widget(s, "Titulo", &canvas->transform(), {0.5f, 0.5f}, {0, 90}, {900, 120});
    W::Label(s, title, "Quirandel", 72)->bold = true;
    Object* sub = W::Widget(s, "Subtitulo", &canvas->transform(), {0.5f, 0.5f}, {0, 10}, {900, 40});
    W::Label(s, sub, "A vida sobre duas rodas", 26)->color = {0.8f, 0.8f, 0.85f, 1.0f};
    Object* status = W::Widget(s, "txtMsg", &canvas->transform(), {0.5f, 0.0f}, {0, 120}, {1000, 80});
    engine::Text* line = W::Label(s, status, "", 24);
    engine::Button* play =
        W::ButtonWidget(s, "btnJogar", &canvas->transform(), {0.5f, 0.0f}, {0, 200}, {260, 64}, "Jogar");
    play->gameObject().SetActive(false);
    play->onClick.AddListener([] {
        if (DATA::Instance) DATA::Instance->VerificarQualCenaCarregar();
    });
    auto* screen = canvas->AddComponent<TelaDeMensagem>();
    screen->txtMsg = engine::Ref<engine::Text>(line);
    screen->btnJogar = engine::Ref<engine::Button>(play);
    // Without a save driver starting up, the player goes on with the play button.
    if (!BuildSystems(s, contentDir, errors, thenNextScreen)) play->gameObject().SetActive(true);
}

}  // namespace quirandel::content

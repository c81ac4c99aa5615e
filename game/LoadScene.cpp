/*
 * Start schedules the load `time` seconds ahead; a name without a scene is only logged.
 */
#include "game/LoadScene.h"

#include "engine/loop/World.h"
#include "engine/platform/Log.h"

void LoadScene::Start() { Invoke(&LoadScene::CarregarCena, time); }

void LoadScene::CarregarCena() {
    if (!world().scenes.LoadSceneAsync(cena)) engine::Log::Line("LoadScene: no scene named " + cena);
}

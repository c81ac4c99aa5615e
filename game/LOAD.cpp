#include "game/LOAD.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "save/CloudSaveScript.h"

int32_t LOAD::Percent(float progress) {
    if (!std::isfinite(progress)) return 0;
    return static_cast<int32_t>(std::clamp(progress, 0.0f, 1.0f) * 100.0f);
}

void LOAD::Start() {
    if (TipoDeCarregamento == TipoCarreg::Carregamento) StartCoroutine(CenaDeCarregamento(cenaACarregar));
    if (TextoProgresso) textoOriginal = TextoProgresso->text;
    if (barraDeCarregamento) {
        barraDeCarregamento->type = engine::Image::Type::Filled;
        barraDeCarregamento->fillMethod = engine::Image::FillMethod::Horizontal;
        barraDeCarregamento->fillOrigin = engine::Image::Left;
    }
}

engine::Routine LOAD::CenaDeCarregamento(std::string cena) {
    // The cloud copy read at sign-in may still replace the record: it gets a few seconds before
    // the game scene puts the record in play (one that comes later is kept for the next start).
    const float until = world().time.realtimeSinceStartup() + kCloudWaitSeconds;
    while (Save::CloudSaveScript::Instance && Save::CloudSaveScript::Instance->cloudStepPending() &&
           world().time.realtimeSinceStartup() < until)
        co_await engine::NextFrame{};
    std::shared_ptr<engine::AsyncOperation> op = world().scenes.LoadSceneAsync(cena);
    if (!op) {
        engine::Log::Line("LOAD: no scene named " + cena);
        co_return;
    }
    while (!op->isDone) {
        progresso = Percent(op->progress);
        co_await engine::NextFrame{};
    }
}

void LOAD::Update() {
    if (TextoProgresso) TextoProgresso->text = textoOriginal + " " + std::to_string(progresso) + "%";
    if (barraDeCarregamento)
        barraDeCarregamento->SetFillAmount(std::clamp(static_cast<float>(progresso) / 100.0f, 0.0f, 1.0f));
}

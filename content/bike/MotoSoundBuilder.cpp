/*
 * Attaches the sound component to a motorcycle's root object and fills it with two kinds of clip:
 * the engine loops of an exhaust voice, and shared one-shot and skid clips made once in the
 * background. PrepareMotoSounds starts that background work early; BuildMotoSound looks clips up
 * by name and so waits until it is done. BuildMotoSound leaves a single exhaust entry with the
 * default voice, and GiveExhaustVoices later swaps the loops in whatever exhaust list the
 * component then holds.
 */
#include "content/bike/MotoSoundBuilder.h"

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "bike/Modificacoes_Bike.h"
#include "content/audio/EngineSoundSynth.h"
#include "content/audio/ExhaustClips.h"
#include "content/audio/ExhaustVoiceCatalogue.h"
#include "content/bike/PartCatalogue.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace quirandel::content {

namespace {

using Clip = std::shared_ptr<engine::AudioClip>;

// Synthesized once, on a thread of their own from the first call: every motorcycle shares the same
// immutable one-shot
// and skid clips.
const std::shared_future<std::vector<Clip>>& Synthesized() {
    // The static is initialised once even if threads race here, and a shared future, unlike a
    // plain one, lets get() be called again for each lookup.
    static const std::shared_future<std::vector<Clip>> clips =
        std::async(std::launch::async, EngineSoundSynth::Clips);
    return clips;
}

// Blocks until the synthesis has finished, and gives null when no clip bears the name.
Clip Named(const char* name) {
    for (const Clip& c : Synthesized().get()) {
        if (c->name == name) return c;
    }
    return nullptr;
}

engine::AudioSource* Source(engine::Scene& s, engine::Object& root, const std::string& name, Clip clip) {
    engine::Object* o = s.CreateObject(name, &root.transform());
    auto* src = o->AddComponent<engine::AudioSource>();
    src->clip = std::move(clip);
    src->loop = true;
    return src;
}

engine::Object* Exhaust(const engine::Object& root) {
    engine::Transform* visuals = root.transform().Find("Visuals");
    engine::Transform* exhaust = visuals ? visuals->Find("exhaust") : nullptr;
    return exhaust ? &exhaust->gameObject() : nullptr;
}

}  // namespace

void PrepareMotoSounds() { Synthesized(); }

Modificacoes_Bike* BuildMotoSound(engine::Scene& s, const MotoObjects& moto) {
    if (!moto.root) return nullptr;
    engine::Object& root = *moto.root;
    auto* sound = root.AddComponent<Modificacoes_Bike>();
    AudiosSources& a = sound->audiosSources;
    const ExhaustClips::Set voice = ExhaustClips::Of(EngineSoundSynth::DefaultVoice());
    a.UniversalSound = engine::Ref<engine::AudioSource>(Source(s, root, "UniversalSound", voice.idle));
    a.highRPMAudio = engine::Ref<engine::AudioSource>(Source(s, root, "highRPMAudio", voice.high));
    a.corteRPMAudio = engine::Ref<engine::AudioSource>(Source(s, root, "corteRPMAudio", voice.limiter));
    a.skidSound =
        engine::Ref<engine::AudioSource>(Source(s, root, "skidSound", Named(EngineSoundSynth::kSkid)));
    a.gearingSound = Named(EngineSoundSynth::kGear);
    a.engineStartSound = Named(EngineSoundSynth::kStart);

    Canos cano;
    cano.canoObject = engine::Ref<engine::Object>(Exhaust(root));
    // The entry shares the clips of the sources above; BuildPartCatalogue copies this first entry
    // as the starting sound of each catalogue exhaust.
    cano.IdleRPM = voice.idle;
    cano.highRPM = voice.high;
    cano.corteGiro = voice.limiter;
    sound->canos.push_back(std::move(cano));
    return sound;
}

void GiveExhaustVoices(Modificacoes_Bike& parts, const PartCatalogue& catalogue,
                       const std::vector<ExhaustVoice>& voices) {
    if (catalogue.categories.empty()) return;
    // The exhausts are the first of PartCategories(), and BuildPartCatalogue adds one cano per
    // item in the same order, so index i means the same exhaust in both lists.
    const auto& items = catalogue.categories.front();
    for (size_t i = 0; i < parts.canos.size() && i < items.size(); ++i) {
        const std::string& name = items[i].voice.empty() ? items[i].name : items[i].voice;
        const ExhaustVoice* voice = ExhaustVoiceCatalogue::Find(voices, name);
        if (!voice) continue;
        const ExhaustClips::Set clips = ExhaustClips::Of(*voice);
        Canos& cano = parts.canos[i];
        cano.IdleRPM = clips.idle;
        cano.highRPM = clips.high;
        cano.corteGiro = clips.limiter;
    }
}

}  // namespace quirandel::content

/*
 * Plays the world's audio sources through OpenAL. Open has to succeed first; until then Update
 * just empties the one-shot queues. On each Update the listener is placed, then each live source
 * gets a voice, and AudioMirror::Sync compares its wanted state with the voice's last one and
 * returns the commands that Apply carries out. One-shots get OpenAL sources of their own, and
 * voices whose source was not seen in the pass are deleted at its end. Buffers are shared by clip
 * and live until the destructor.
 */
#include "app/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdint>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/World.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace quirandel::app {

namespace {
// Sounding one-shots at once; older ones are cut when more are asked for.
constexpr size_t kMaxOneShots = 24;

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

OpenAlAudio::~OpenAlAudio() {
    // No context means that Open did not succeed and no OpenAL object was made. Sources go before
    // buffers, because OpenAL refuses to delete a buffer still attached to a source, and the
    // context goes before its device.
    if (!context_) return;
    for (auto& [src, v] : voices_) alDeleteSources(1, &v.source);
    for (unsigned s : oneShots_) alDeleteSources(1, &s);
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.second);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
}

bool OpenAlAudio::Open(std::string& reason) {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        reason = "no sound device opens";
        return false;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    // The members are set further down, once both steps have worked, so a failure here releases
    // what was opened and leaves the object closed.
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        reason = "the sound device gives no context";
        return false;
    }
    device_ = dev;
    context_ = ctx;
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    return true;
}

// A clip is converted and uploaded on first use, and later calls return the same buffer, so
// samples changed afterwards are not heard.
unsigned OpenAlAudio::BufferOf(const std::shared_ptr<engine::AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.second;
    std::vector<int16_t> pcm(clip->samples.size());
    // Clamping comes before the cast, since a value outside int16_t's range would be undefined:
    // 1.5 becomes 32767.
    std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(),
                   [](float s) { return static_cast<int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f); });
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    alBufferData(buf, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 std::max(1, clip->frequency));
    // The clip is kept alive with its buffer, so the address cannot be reused by another clip.
    buffers_.emplace(clip.get(), std::make_pair(clip, buf));
    return buf;
}

void OpenAlAudio::Place(const engine::AudioSource& src, unsigned source) {
    // The blend is a switch here, not a mix: 0.5 or less plays flat.
    if (src.spatialBlend > 0.5f) {
        engine::Vector3 p = src.transform().position();
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, p.x, p.y, -p.z);
        // With the linear model set in Open, distances of 1 and 11 give half the gain at 6.
        alSourcef(source, AL_REFERENCE_DISTANCE, src.minDistance);
        alSourcef(source, AL_MAX_DISTANCE, src.maxDistance);
    } else {
        // Relative to the listener at zero distance, the sound stays the same wherever the
        // listener goes.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
    }
}

void OpenAlAudio::Apply(const engine::AudioSource& src, Voice& voice,
                        const std::vector<AudioCommand>& commands) {
    using K = AudioCommand::Kind;
    for (const AudioCommand& c : commands) {
        switch (c.kind) {
            case K::SetClip:
                alSourcei(
                    voice.source, AL_BUFFER,
                    src.clip && !src.clip->samples.empty() ? static_cast<ALint>(BufferOf(src.clip)) : 0);
                break;
            case K::Play:
                if (src.clip && !src.clip->samples.empty()) {
                    alSourcePlay(voice.source);
                    // The source is already playing, so the offset makes it jump at once. A
                    // negative time starts at 0.
                    alSourcef(voice.source, AL_SEC_OFFSET, std::max(0.0f, src.time()));
                }
                break;
            case K::Pause: alSourcePause(voice.source); break;
            case K::Resume: alSourcePlay(voice.source); break;
            case K::Stop: alSourceStop(voice.source); break;
            case K::SetGain: alSourcef(voice.source, AL_GAIN, c.value); break;
            // OpenAL needs a pitch above 0, hence the lower bound.
            case K::SetPitch: alSourcef(voice.source, AL_PITCH, std::clamp(c.value, 0.01f, 8.0f)); break;
            case K::SetLoop: alSourcei(voice.source, AL_LOOPING, c.value > 0 ? AL_TRUE : AL_FALSE); break;
        }
    }
}

void OpenAlAudio::PlayOneShot(const engine::AudioSource& src, const std::shared_ptr<engine::AudioClip>& clip,
                              float gain) {
    if (!clip || clip->samples.empty()) return;
    // Finished one-shots are recycled first.
    std::erase_if(oneShots_, [](unsigned s) {
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) return false;
        alDeleteSources(1, &s);
        return true;
    });
    // New sources are appended, so the front one is the oldest.
    if (oneShots_.size() >= kMaxOneShots) {
        alDeleteSources(1, &oneShots_.front());
        oneShots_.erase(oneShots_.begin());
    }
    ALuint s = 0;
    alGenSources(1, &s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
    alSourcef(s, AL_GAIN, gain);
    // A pitch of 0 or below plays at normal speed.
    alSourcef(s, AL_PITCH, std::clamp(src.pitch > 0 ? src.pitch : 1.0f, 0.01f, 8.0f));
    // Placed once, so a one-shot stays where it started even if its object moves on.
    Place(src, s);
    alSourcePlay(s);
    oneShots_.push_back(s);
}

void OpenAlAudio::Update(const engine::World& world) {
    float listenerVolume = 1.0f;
    const engine::AudioListener* listener = nullptr;
    // The first active listener wins. Without one, the volume stays 1 and OpenAL's listener is
    // left where it was.
    for (engine::AudioListener* l : world.ComponentsOfType<engine::AudioListener>())
        if (l->isActiveAndEnabled()) {
            listener = l;
            break;
        }
    if (listener) listenerVolume = std::clamp(listener->volume, 0.0f, 1.0f);
    if (context_ && listener) {
        engine::Vector3 p = listener->transform().position();
        engine::Vector3 f = listener->transform().forward(), u = listener->transform().up();
        // OpenAL is right-handed: the engine's z is mirrored.
        float orient[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
        alListener3f(AL_POSITION, p.x, p.y, -p.z);
        alListenerfv(AL_ORIENTATION, orient);
    }

    // Voices not marked again in the next loop belong to sources that are gone, and the last loop
    // deletes them.
    for (auto& [src, v] : voices_) v.seen = false;
    for (engine::AudioSource* src : world.ComponentsOfType<engine::AudioSource>()) {
        if (src->destroyed()) continue;
        // Taken before the context check, so the queues do not pile up when there is no sound
        // device.
        std::vector<engine::AudioSource::OneShot> shots = src->TakeOneShots();
        if (!context_) continue;
        Voice& voice = voices_[src];
        voice.seen = true;
        if (!voice.source) alGenSources(1, &voice.source);
        // Voices are keyed by address, and a new source can take the address of a destroyed one.
        // An expired owner reveals that, and the voice starts afresh.
        if (voice.owner.expired()) {
            alSourceStop(voice.source);
            alSourcei(voice.source, AL_BUFFER, 0);
            voice.state = VoiceState{};
            voice.owner = src->lifetime();
        }
        SourceState want = SourceState::Of(*src, listenerVolume);
        // A disabled source keeps its voice and is just told not to play.
        if (!src->isActiveAndEnabled()) want.playing = false;
        Apply(*src, voice, AudioMirror::Sync(want, voice.state));
        Place(*src, voice.source);
        for (const auto& shot : shots)
            PlayOneShot(*src, shot.clip, std::clamp(want.gain * shot.volumeScale, 0.0f, 1.0f));
    }
    // Sources that went away stop sounding.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        // Erasing returns the next iterator, so the loop does not advance here.
        it = voices_.erase(it);
    }
}

}  // namespace quirandel::app

/*
 * Turns an engine source into the shortest list of commands that brings the voice in line with it.
 * Of flattens the source into a SourceState, and Sync compares that with the VoiceState, updating
 * the record beside each command it emits. The caller has to keep one VoiceState per voice and
 * carry the commands out in order, or the record and the voice drift apart.
 */
#include "app/AudioMirror.h"

#include "engine/audio/AudioSource.h"

namespace quirandel::app {

SourceState SourceState::Of(const engine::AudioSource& s, float listenerVolume) {
    SourceState st;
    st.clip = s.clip.get();
    // A paused source still counts as playing, so Sync pauses its voice instead of stopping it.
    st.playing = s.isPlaying() || s.isPaused();
    st.paused = s.isPaused();
    st.playCount = s.playCount();
    st.loop = s.loop;
    st.gain = s.mute ? 0.0f : s.volume() * listenerVolume;
    st.pitch = s.pitch;
    return st;
}

std::vector<AudioCommand> AudioMirror::Sync(const SourceState& want, VoiceState& voice) {
    using K = AudioCommand::Kind;
    std::vector<AudioCommand> out;
    const bool held = want.pitch <= 0;  // holds the sound where it is
    const bool wantPaused = want.playing && (want.paused || held);

    if (want.clip != voice.clip) {
        if (voice.playing) out.push_back({K::Stop});
        out.push_back({K::SetClip});
        // Clearing playing makes a source that still plays reach Play below with the new clip.
        voice = VoiceState{want.clip, false, false, voice.playCount, voice.loop, voice.gain, voice.pitch};
    }
    if (want.loop != voice.loop) {
        out.push_back({K::SetLoop, want.loop ? 1.0f : 0.0f});
        voice.loop = want.loop;
    }
    if (want.gain != voice.gain) {
        out.push_back({K::SetGain, want.gain});
        voice.gain = want.gain;
    }
    // While held, the last positive pitch stays on record: 1, 0, 1 yields Pause then Resume, with
    // no SetPitch.
    if (!held && want.pitch != voice.pitch) {
        out.push_back({K::SetPitch, want.pitch});
        voice.pitch = want.pitch;
    }

    const bool restarted = want.playCount != voice.playCount;
    voice.playCount = want.playCount;
    if (!want.clip || !want.playing) {
        if (voice.playing) out.push_back({K::Stop});
        voice.playing = voice.paused = false;
        return out;
    }
    // A new Play starts from the beginning even when the voice is already sounding.
    if (restarted || !voice.playing) {
        out.push_back({K::Play});
        voice.playing = true;
        voice.paused = false;
    }
    if (wantPaused && !voice.paused) {
        out.push_back({K::Pause});
        voice.paused = true;
    } else if (!wantPaused && voice.paused) {
        out.push_back({K::Resume});
        voice.paused = false;
    }
    return out;
}

}  // namespace quirandel::app

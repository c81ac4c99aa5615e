#pragma once
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
}  // namespace engine

namespace quirandel::content {

// The rider's sounds, made when the scene is built: footsteps on the pavement, a crash and cries.
std::vector<std::shared_ptr<engine::AudioClip>> FootstepClips();
std::shared_ptr<engine::AudioClip> CrashClip();
// 'M': a man's cries, otherwise a woman's (higher).
std::vector<std::shared_ptr<engine::AudioClip>> CryClips(char genero);

}  // namespace quirandel::content

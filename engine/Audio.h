// The audio engine: one background music stream and short effects, addressed by file path.
// Two back ends: SDL2_mixer for the desktop and a null one that records every call and keeps a
// small state model for tests.
#pragma once

#include <string>

namespace engine {

using EffectId = unsigned int;  // 0 is "no effect"

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void SetMusicVolume(float volume0to1) = 0;
  virtual void SetEffectsVolume(float volume0to1) = 0;
  virtual void PreloadMusic(const std::string& path) = 0;
  virtual void PreloadEffect(const std::string& path) = 0;
  virtual void UnloadEffect(const std::string& path) = 0;
  // Starts the music from its beginning.
  virtual void PlayMusic(const std::string& path, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual void PauseMusic() = 0;
  virtual void ResumeMusic() = 0;
  virtual bool IsMusicPlaying() const = 0;
  // Effects never loop. The id stops exactly that sound, never a later one on the same channel.
  virtual EffectId PlayEffect(const std::string& path) = 0;
  virtual void StopEffect(EffectId id) = 0;
  virtual void PauseAllEffects() = 0;
  virtual void StopAllEffects() = 0;
};

// The process's audio engine (a null back end until the host installs a real one).
Audio& GetAudio();
void SetAudio(Audio* audio);

}  // namespace engine

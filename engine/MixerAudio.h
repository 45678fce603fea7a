// The desktop audio back end on SDL2_mixer: one music stream and effects on mixer channels.
// Opening the sound device can fail (no sound card, CI), so creation reports it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class MixerAudio : public Audio {
 public:
  static constexpr int kChannels = 32;

  enum class EffectState { kGone, kSounding, kPaused };

  // Opens the sound device; nullptr and a log line when there is none. One at a time.
  static std::unique_ptr<MixerAudio> Create();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void SetMusicVolume(float volume0to1) override;
  void SetEffectsVolume(float volume0to1) override;
  void PreloadMusic(const std::string& path) override;
  void PreloadEffect(const std::string& path) override;
  void UnloadEffect(const std::string& path) override;
  void PlayMusic(const std::string& path, bool loop) override;
  void StopMusic() override;
  void PauseMusic() override;
  void ResumeMusic() override;
  // Started, not yet ended or stopped, and not paused.
  bool IsMusicPlaying() const override;
  // 0 when the file cannot be played, or when every channel holds a sounding effect.
  EffectId PlayEffect(const std::string& path) override;
  void StopEffect(EffectId id) override;
  void PauseAllEffects() override;
  void StopAllEffects() override;

  // What became of the sound that `id` started (a later sound on its channel does not count).
  EffectState GetEffectState(EffectId id) const;

 private:
  struct Channel {
    uint32_t generation = 0;
    uint64_t startOrder = 0;  // when its current sound started, for picking the oldest
  };

  MixerAudio() = default;
  Mix_Chunk* FindChunk(const std::string& path);
  bool LoadMusic(const std::string& path);
  void FreeMusic();
  // The channel of a sound that is still the one `id` started; -1 otherwise.
  int LiveChannel(EffectId id) const;
  int OldestPausedChannel() const;

  std::unordered_map<std::string, Mix_Chunk*> m_chunks;  // nullptr: the file would not load
  std::string m_musicPath;
  _Mix_Music* m_music = nullptr;
  bool m_musicLoaded = false;  // m_musicPath has been tried
  int m_musicVolume = 128;
  int m_effectsVolume = 128;
  Channel m_channels[kChannels];
  uint64_t m_startCounter = 0;
};

// The desktop's choice: the mixer when a sound device opens, else the silent back end (the
// failed opening has logged its one line).
std::unique_ptr<Audio> CreateAudioOrSilence();

}  // namespace engine

// The silent audio back end: it records every call and keeps a small model of what a real mixer
// would be doing, so that headless runs and tests can check music and effect behaviour.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/Audio.h"

namespace engine {

class NullAudio : public Audio {
 public:
  struct Call {
    std::string op;     // the method's name, "PlayEffect"
    std::string path;   // empty for calls without a path
    EffectId id = 0;    // the id given to StopEffect or returned by PlayEffect
    bool loop = false;  // PlayMusic only
    float volume = 0;   // the volume calls only
  };
  struct Effect {
    std::string path;
    bool paused = false;
  };

  // A long headless run must not grow without end: the oldest calls are dropped past this many.
  static constexpr size_t kMaxRecordedCalls = 4096;
  // As many sounds as the mixer has channels; past that the oldest is taken as finished.
  static constexpr size_t kMaxLiveEffects = 32;

  void SetMusicVolume(float volume0to1) override;
  void SetEffectsVolume(float volume0to1) override;
  void PreloadMusic(const std::string& path) override;
  void PreloadEffect(const std::string& path) override;
  void UnloadEffect(const std::string& path) override;
  void PlayMusic(const std::string& path, bool loop) override;
  void StopMusic() override;
  void PauseMusic() override;
  void ResumeMusic() override;
  // Started, not stopped and not paused (the model's music never ends by itself).
  bool IsMusicPlaying() const override;
  // Ids are 1, 2, 3 ... in call order; an empty path plays nothing and gives 0.
  EffectId PlayEffect(const std::string& path) override;
  void StopEffect(EffectId id) override;
  void PauseAllEffects() override;
  void StopAllEffects() override;

  const std::deque<Call>& Calls() const { return m_calls; }
  int CountCalls(std::string_view op) const;
  void ClearCalls() { m_calls.clear(); }

  // The music last started; it stays after a stop.
  const std::string& MusicPath() const { return m_musicPath; }
  bool MusicStarted() const { return m_musicStarted; }
  bool MusicPaused() const { return m_musicPaused; }
  bool MusicLooping() const { return m_musicLoop; }
  float MusicVolume() const { return m_musicVolume; }
  float EffectsVolume() const { return m_effectsVolume; }
  bool IsMusicLoaded(const std::string& path) const { return m_loadedMusic.count(path) != 0; }
  bool IsEffectLoaded(const std::string& path) const { return m_loadedEffects.count(path) != 0; }

  // Effects that are sounding or paused, by id.
  const std::map<EffectId, Effect>& LiveEffects() const { return m_live; }
  bool IsEffectLive(EffectId id) const { return m_live.count(id) != 0; }

 private:
  void Record(const char* op, const std::string& path = std::string(), EffectId id = 0);

  std::deque<Call> m_calls;
  std::string m_musicPath;
  bool m_musicStarted = false;
  bool m_musicPaused = false;
  bool m_musicLoop = false;
  float m_musicVolume = 1;
  float m_effectsVolume = 1;
  std::set<std::string> m_loadedMusic;
  std::set<std::string> m_loadedEffects;
  std::map<EffectId, Effect> m_live;
  EffectId m_nextId = 1;
};

}  // namespace engine

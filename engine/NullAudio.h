// The silent audio back end: it records every call and keeps a small model of what a real mixer
// would be doing, so that headless runs and tests can check music and effect behaviour. Once a
// path has been seen, a call allocates nothing: the log is a fixed ring and paths are kept once.
#pragma once

#include <cstddef>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "engine/Audio.h"
#include "engine/FixedRing.h"

namespace engine {

class NullAudio : public Audio {
 public:
  struct Call {
    std::string_view op;    // the method's name, "PlayEffect"
    std::string_view path;  // empty for calls without a path
    EffectId id = 0;        // the id given to StopEffect or returned by PlayEffect
    bool loop = false;      // PlayMusic only
    float volume = 0;       // the volume calls only
  };
  struct LiveEffect {
    EffectId id = 0;
    std::string_view path;
    bool paused = false;
  };

  // A long headless run must not grow without end: the oldest calls are dropped past this many.
  static constexpr size_t kMaxRecordedCalls = 4096;
  // As many sounds as the mixer has channels; past that the oldest is taken as finished.
  static constexpr size_t kMaxLiveEffects = 32;

  NullAudio() = default;
  // The recorded views point into this object's own path store.
  NullAudio(const NullAudio&) = delete;
  NullAudio& operator=(const NullAudio&) = delete;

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

  using CallLog = FixedRing<Call, kMaxRecordedCalls>;
  const CallLog& Calls() const { return m_calls; }
  int CountCalls(std::string_view op) const;
  void ClearCalls() { m_calls.clear(); }

  // The music last started; it stays after a stop.
  std::string_view MusicPath() const { return m_musicPath; }
  bool MusicStarted() const { return m_musicStarted; }
  bool MusicPaused() const { return m_musicPaused; }
  bool MusicLooping() const { return m_musicLoop; }
  float MusicVolume() const { return m_musicVolume; }
  float EffectsVolume() const { return m_effectsVolume; }
  bool IsMusicLoaded(std::string_view path) const { return m_loadedMusic.count(path) != 0; }
  bool IsEffectLoaded(std::string_view path) const { return m_loadedEffects.count(path) != 0; }

  // Effects that are sounding or paused, oldest first.
  std::span<const LiveEffect> LiveEffects() const { return {m_live, m_liveCount}; }
  // The live effect of that id, or null.
  const LiveEffect* FindLiveEffect(EffectId id) const;
  bool IsEffectLive(EffectId id) const { return FindLiveEffect(id) != nullptr; }

 private:
  // The one kept copy of a path: views of it stay valid for the object's life.
  std::string_view Intern(std::string_view path);
  Call& Record(std::string_view op, std::string_view path = {}, EffectId id = 0);
  void RemoveLive(size_t index);

  std::set<std::string, std::less<>> m_paths;
  CallLog m_calls;
  std::string_view m_musicPath;
  bool m_musicStarted = false;
  bool m_musicPaused = false;
  bool m_musicLoop = false;
  float m_musicVolume = 1;
  float m_effectsVolume = 1;
  std::set<std::string_view, std::less<>> m_loadedMusic;
  std::set<std::string_view, std::less<>> m_loadedEffects;
  LiveEffect m_live[kMaxLiveEffects];
  size_t m_liveCount = 0;
  EffectId m_nextId = 1;
};

}  // namespace engine

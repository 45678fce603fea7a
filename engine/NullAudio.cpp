// The silent audio back end's call log and state model.
#include "engine/NullAudio.h"

#include <algorithm>

namespace engine {

void NullAudio::Record(const char* op, const std::string& path, EffectId id) {
  if (m_calls.size() >= kMaxRecordedCalls) m_calls.pop_front();
  Call call;
  call.op = op;
  call.path = path;
  call.id = id;
  m_calls.push_back(std::move(call));
}

int NullAudio::CountCalls(std::string_view op) const {
  return static_cast<int>(
      std::count_if(m_calls.begin(), m_calls.end(), [op](const Call& call) { return call.op == op; }));
}

void NullAudio::SetMusicVolume(float volume0to1) {
  Record("SetMusicVolume");
  m_calls.back().volume = volume0to1;
  m_musicVolume = volume0to1;
}

void NullAudio::SetEffectsVolume(float volume0to1) {
  Record("SetEffectsVolume");
  m_calls.back().volume = volume0to1;
  m_effectsVolume = volume0to1;
}

void NullAudio::PreloadMusic(const std::string& path) {
  Record("PreloadMusic", path);
  if (!path.empty()) m_loadedMusic.insert(path);
}

void NullAudio::PreloadEffect(const std::string& path) {
  Record("PreloadEffect", path);
  if (!path.empty()) m_loadedEffects.insert(path);
}

void NullAudio::UnloadEffect(const std::string& path) {
  Record("UnloadEffect", path);
  m_loadedEffects.erase(path);
  // A mixer cannot free a sound that is still sounding, so its channels stop first.
  std::erase_if(m_live, [&path](const auto& entry) { return entry.second.path == path; });
}

void NullAudio::PlayMusic(const std::string& path, bool loop) {
  Record("PlayMusic", path);
  m_calls.back().loop = loop;
  m_musicPath = path;
  m_musicStarted = !path.empty();
  m_musicPaused = false;
  m_musicLoop = loop;
  if (!path.empty()) m_loadedMusic.insert(path);
}

void NullAudio::StopMusic() {
  Record("StopMusic");
  m_musicStarted = false;
  m_musicPaused = false;
}

void NullAudio::PauseMusic() {
  Record("PauseMusic");
  if (m_musicStarted) m_musicPaused = true;
}

void NullAudio::ResumeMusic() {
  Record("ResumeMusic");
  m_musicPaused = false;
}

bool NullAudio::IsMusicPlaying() const {
  return m_musicStarted && !m_musicPaused;
}

EffectId NullAudio::PlayEffect(const std::string& path) {
  EffectId id = 0;
  if (!path.empty()) {
    id = m_nextId++;
    if (m_nextId == 0) m_nextId = 1;
    m_loadedEffects.insert(path);
    if (m_live.size() >= kMaxLiveEffects) m_live.erase(m_live.begin());
    m_live[id] = Effect{path, false};
  }
  Record("PlayEffect", path, id);
  return id;
}

void NullAudio::StopEffect(EffectId id) {
  Record("StopEffect", std::string(), id);
  m_live.erase(id);
}

void NullAudio::PauseAllEffects() {
  Record("PauseAllEffects");
  for (auto& entry : m_live) entry.second.paused = true;
}

void NullAudio::StopAllEffects() {
  Record("StopAllEffects");
  m_live.clear();
}

}  // namespace engine

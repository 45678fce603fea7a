// The silent audio back end's call log and state model.
#include "engine/NullAudio.h"

#include <algorithm>

namespace engine {

// Models music and effect playback without making a sound. The calls of the audio interface go
// into a log through Record and also update the music flags, the sets of loaded paths or m_live,
// the array of live effects. The path views in all of these point at strings that Intern keeps in
// m_paths. A std::set does not move its nodes and nothing here erases them, so a view outlives the
// caller's string.
std::string_view NullAudio::Intern(std::string_view path) {
  if (path.empty()) return {};
  auto it = m_paths.find(path);
  if (it == m_paths.end()) it = m_paths.emplace(path).first;
  return *it;
}

NullAudio::Call& NullAudio::Record(std::string_view op, std::string_view path, EffectId id) {
  Call& call = m_calls.PushSlot();
  // Clearing the slot first gives loop and volume their defaults for the calls that do not set
  // them.
  call = Call{};
  call.op = op;
  call.path = Intern(path);
  call.id = id;
  return call;
}

int NullAudio::CountCalls(std::string_view op) const {
  return static_cast<int>(
      std::count_if(m_calls.begin(), m_calls.end(), [op](const Call& call) { return call.op == op; }));
}

const NullAudio::LiveEffect* NullAudio::FindLiveEffect(EffectId id) const {
  // The result points into m_live, so a later start or removal can put another effect behind it.
  for (size_t i = 0; i < m_liveCount; ++i)
    if (m_live[i].id == id) return &m_live[i];
  return nullptr;
}

void NullAudio::RemoveLive(size_t index) {
  // Closing the gap keeps the oldest effect at index 0: removing index 1 of 4 moves entries 2 and
  // 3 to 1 and 2. The index must be below m_liveCount.
  std::copy(m_live + index + 1, m_live + m_liveCount, m_live + index);
  --m_liveCount;
}

void NullAudio::SetMusicVolume(float volume0to1) {
  Record("SetMusicVolume").volume = volume0to1;
  m_musicVolume = volume0to1;
}

void NullAudio::SetEffectsVolume(float volume0to1) {
  Record("SetEffectsVolume").volume = volume0to1;
  m_effectsVolume = volume0to1;
}

void NullAudio::PreloadMusic(const std::string& path) {
  Record("PreloadMusic", path);
  if (!path.empty()) m_loadedMusic.insert(Intern(path));
}

void NullAudio::PreloadEffect(const std::string& path) {
  Record("PreloadEffect", path);
  if (!path.empty()) m_loadedEffects.insert(Intern(path));
}

void NullAudio::UnloadEffect(const std::string& path) {
  Record("UnloadEffect", path);
  auto loaded = m_loadedEffects.find(std::string_view(path));
  if (loaded != m_loadedEffects.end()) m_loadedEffects.erase(loaded);
  // A mixer cannot free a sound that is still sounding, so its channels stop first.
  for (size_t i = m_liveCount; i-- > 0;)
    if (m_live[i].path == path) RemoveLive(i);
}

void NullAudio::PlayMusic(const std::string& path, bool loop) {
  Record("PlayMusic", path).loop = loop;
  m_musicPath = Intern(path);
  // An empty path starts nothing and ends the music that was on.
  m_musicStarted = !path.empty();
  m_musicPaused = false;
  m_musicLoop = loop;
  if (!path.empty()) m_loadedMusic.insert(m_musicPath);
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
    // 0 means that nothing was played, so a wrapped counter skips it.
    if (m_nextId == 0) m_nextId = 1;
    const std::string_view kept = Intern(path);
    // A set insert of a path already there makes no node.
    m_loadedEffects.insert(kept);
    // With 32 live effects the oldest goes, and the new one takes index 31.
    if (m_liveCount == kMaxLiveEffects) RemoveLive(0);
    m_live[m_liveCount++] = LiveEffect{id, kept, false};
  }
  // Logged last because the entry carries the new id.
  Record("PlayEffect", path, id);
  return id;
}

void NullAudio::StopEffect(EffectId id) {
  Record("StopEffect", {}, id);
  for (size_t i = 0; i < m_liveCount; ++i) {
    if (m_live[i].id == id) {
      RemoveLive(i);
      break;
    }
  }
}

void NullAudio::PauseAllEffects() {
  Record("PauseAllEffects");
  for (size_t i = 0; i < m_liveCount; ++i) m_live[i].paused = true;
}

void NullAudio::StopAllEffects() {
  Record("StopAllEffects");
  m_liveCount = 0;
}

}  // namespace engine

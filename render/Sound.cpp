// Sound slots over the engine's audio: slot 0 is the background music, 1 to 49 are effects.
#include "render/Sound.h"

#include <cstdio>
#include <cstring>

#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"

// Maps slot numbers to audio paths and passes play, stop and unload requests to the engine's audio
// object. A slot's path has to be loaded before Play can use it, and for effects Play records the
// id that Stop needs later. Slot 0 branches off because music goes through separate engine calls
// that take no id. The option switches are read at the moment of Play or Vibrate, so changing one
// does not by itself stop what is already sounding.
Sound* g_Sound = nullptr;
int g_GameOption[kGameOptionCount] = {1, 1, 1, 1};

namespace {

constexpr float kEffectsVolume = 0.9f;
constexpr float kMusicVolume = 0.6f;
constexpr size_t kFileNameBuffer = 50;

// GetPath returns a reference, so its answer for a bad slot must be an object that outlives the
// call.
const std::string kNoPath;

}  // namespace

Sound::Sound() {
  engine::GetAudio().SetEffectsVolume(kEffectsVolume);
  engine::GetAudio().SetMusicVolume(kMusicVolume);
  for (uint32_t& id : m_EffectId) id = kNoEffectId;
}

bool Sound::IsSlot(int slot, const char* what) {
  // Slot numbers come from motion files and event scripts as well as from code.
  if (slot >= 0 && slot < kSoundSlotCount) return true;
  engine::Log("Sound::%s: no slot %d", what, slot);
  return false;
}

// The format must hold exactly one %s, which receives the name. A refused name leaves the slot's
// earlier path in place.
void Sound::LoadFile(int slot, const char* name, const char* format) {
  if (!IsSlot(slot, "Load") || name == nullptr) return;
  // The longest name fills the buffer exactly: 6 for "sound/", 39 for the name, 4 for the
  // extension and 1 for the terminating zero make 50.
  if (std::strlen(name) > static_cast<size_t>(kSoundNameMax)) {
    engine::Log("Sound::Load: name \"%.39s...\" is longer than %d characters", name, kSoundNameMax);
    return;
  }
  char file[kFileNameBuffer];
  std::snprintf(file, sizeof(file), format, name);
  m_Path[slot] = engine::Files::LookupPath(file);
  if (slot == kMusicSlot)
    engine::GetAudio().PreloadMusic(m_Path[slot]);
  else
    engine::GetAudio().PreloadEffect(m_Path[slot]);
}

void Sound::Load(int slot, const char* name) {
  LoadFile(slot, name, "sound/%s.mp3");
}

void Sound::Load2(int slot, const char* name) {
  LoadFile(slot, name, "sound/%s.ogg");
}

void Sound::Play(int slot, bool loop) {
  if (!IsSlot(slot, "Play")) return;
  if (slot == kMusicSlot) {
    if (g_GameOption[kOptionMusic] != 0) engine::GetAudio().PlayMusic(m_Path[slot], loop);
    return;
  }
  // Effects never loop, whatever the caller asks.
  if (g_GameOption[kOptionEffects] != 0) m_EffectId[slot] = engine::GetAudio().PlayEffect(m_Path[slot]);
}

// An effect slot keeps only the id of its latest Play, so that is the playback this call
// addresses.
void Sound::Stop(int slot) {
  if (!IsSlot(slot, "Stop")) return;
  if (slot == kMusicSlot)
    engine::GetAudio().StopMusic();
  else
    engine::GetAudio().StopEffect(m_EffectId[slot]);
}

void Sound::Pause(int slot) {
  if (slot != kMusicSlot) return;
  Stop(kMusicSlot);
  engine::GetAudio().PauseMusic();
}

void Sound::Resume(int slot) {
  // Music comes back from its beginning.
  if (slot == kMusicSlot) Play(kMusicSlot, true);
}

void Sound::PauseSound() {
  engine::GetAudio().PauseAllEffects();
  engine::GetAudio().PauseMusic();
}

void Sound::Unload(int slot) {
  if (!IsSlot(slot, "Unload")) return;
  // The music path is kept, so slot 0 can be played again without another Load.
  if (slot == kMusicSlot) {
    engine::GetAudio().StopMusic();
    return;
  }
  // Stops the effects of every slot, not just this one, before the file is unloaded.
  engine::GetAudio().StopAllEffects();
  engine::GetAudio().UnloadEffect(m_Path[slot]);
  m_Path[slot].clear();
}

void Sound::Vibrate() {
  if (g_GameOption[kOptionVibration] == 0) return;
  engine::LogLine("VIB1");
  engine::HostBridge& host = engine::GetHostBridge();
  // The host is asked first, so one without this method is skipped. "()V" is the JNI signature for
  // no arguments and no result.
  if (!host.HasMethod("vibrate", "()V")) return;
  engine::LogLine("VIB2");
  host.Call("vibrate", "()V");
}

const std::string& Sound::GetPath(int slot) const {
  return slot >= 0 && slot < kSoundSlotCount ? m_Path[slot] : kNoPath;
}

uint32_t Sound::GetEffectId(int slot) const {
  return slot >= 0 && slot < kSoundSlotCount ? m_EffectId[slot] : kNoEffectId;
}

// The game's music and sound effects (g_Sound): 50 numbered slots filled once from named files
// and played by number, gated by the player's options; and the host's vibration.
#pragma once

#include <cstdint>
#include <string>

constexpr int kSoundSlotCount = 50;
constexpr int kMusicSlot = 0;
// File names are built in a 50-byte buffer: "sound/" + name + ".mp3" leaves room for 39.
constexpr int kSoundNameMax = 39;
constexpr uint32_t kNoEffectId = 0xFFFFFFFFu;

// The four option switches kept in the options file: music, effects, vibration and a fourth
// that is only shown and stored. Non-zero is on.
constexpr int kGameOptionCount = 4;
constexpr int kOptionMusic = 0;
constexpr int kOptionEffects = 1;
constexpr int kOptionVibration = 2;
extern int g_GameOption[kGameOptionCount];

class Sound {
 public:
  Sound();

  void Load(int slot, const char* name);
  void Load2(int slot, const char* name);
  void Play(int slot, bool loop);
  void Stop(int slot);
  void Pause(int slot);
  void Resume(int slot);
  void PauseSound();
  void Unload(int slot);
  void Vibrate();

  const std::string& GetPath(int slot) const;
  uint32_t GetEffectId(int slot) const;

 private:
  void LoadFile(int slot, const char* name, const char* format);
  static bool IsSlot(int slot, const char* what);

  uint32_t m_EffectId[kSoundSlotCount];
  // Kept as strings so that playing hands the audio engine its path without building one.
  std::string m_Path[kSoundSlotCount];
};

extern Sound* g_Sound;

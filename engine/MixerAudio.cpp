// SDL2_mixer back end. An effect id packs the channel with a per-channel generation, so an old
// id never stops a later sound that reuses the channel. Paused effects keep their channels (the
// game never resumes them), so a full mixer gives up its oldest paused sound.
#include "engine/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/NullAudio.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;
// At 44100 Hz one buffer of 1024 sample frames lasts about 23 ms.
constexpr int kChunkSamples = 1024;
constexpr int kLoopForever = -1;
constexpr int kPlayOnce = 0;

// id = generation << 8 | (channel + 1). Generations stay below 0xFFFFFF so that no id is 0 (no
// effect) or all bits set (the game's "nothing started").
constexpr int kChannelBits = 8;
constexpr EffectId kChannelMask = (1u << kChannelBits) - 1;
constexpr uint32_t kMaxGeneration = 0xFFFFFE;
// The low byte holds channel + 1, so the highest channel must still fit there without reaching
// 0xFF.
static_assert(MixerAudio::kChannels < static_cast<int>(kChannelMask));

// Maps 0..1 onto SDL_mixer's 0..128, so 0.5 becomes 64; values outside the range are cut off
// before the conversion to int.
int ToMixerVolume(float volume0to1) {
  if (!(volume0to1 > 0)) return 0;  // NaN too
  if (volume0to1 >= 1) return MIX_MAX_VOLUME;
  return static_cast<int>(std::lround(volume0to1 * MIX_MAX_VOLUME));
}

// Channel 2 at generation 5 gives 0x503.
EffectId MakeId(int channel, uint32_t generation) {
  return (generation << kChannelBits) | static_cast<EffectId>(channel + 1);
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Create() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log("no sound device, sound is off: %s", SDL_GetError());
    return nullptr;
  }
  const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
  // A missing decoder is only logged, since sounds in other formats can still play.
  if ((Mix_Init(wanted) & wanted) != wanted) Log("sound decoders missing: %s", Mix_GetError());
  if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSamples) != 0) {
    Log("no sound device, sound is off: %s", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The channels must exist before Mix_Volume(-1), which sets only those already allocated. From
  // the next line on, the destructor does the closing that the failure path above does by hand.
  Mix_AllocateChannels(kChannels);
  std::unique_ptr<MixerAudio> audio(new MixerAudio());
  Mix_Volume(-1, audio->m_effectsVolume);
  Mix_VolumeMusic(audio->m_musicVolume);
  return audio;
}

// Playback stops first, then music and chunks are freed, and only then does the device close; the
// libraries shut down in the reverse order of Create.
MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  FreeMusic();
  for (auto& entry : m_chunks) {
    if (entry.second) Mix_FreeChunk(entry.second);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::SetMusicVolume(float volume0to1) {
  m_musicVolume = ToMixerVolume(volume0to1);
  Mix_VolumeMusic(m_musicVolume);
}

void MixerAudio::SetEffectsVolume(float volume0to1) {
  m_effectsVolume = ToMixerVolume(volume0to1);
  Mix_Volume(-1, m_effectsVolume);
}

// A failed load is cached as null, so a bad file is tried and logged once; UnloadEffect drops the
// entry and so allows another try.
Mix_Chunk* MixerAudio::FindChunk(const std::string& path) {
  auto found = m_chunks.find(path);
  if (found != m_chunks.end()) return found->second;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) Log("cannot load sound %s: %s", path.c_str(), Mix_GetError());
  m_chunks.emplace(path, chunk);
  return chunk;
}

void MixerAudio::PreloadEffect(const std::string& path) {
  FindChunk(path);
}

void MixerAudio::UnloadEffect(const std::string& path) {
  auto found = m_chunks.find(path);
  if (found == m_chunks.end()) return;
  if (found->second) {
    // One chunk may be on several channels at once, paused ones included, and all must let go of
    // it before it is freed.
    for (int channel = 0; channel < kChannels; ++channel) {
      if (Mix_GetChunk(channel) == found->second) Mix_HaltChannel(channel);
    }
    Mix_FreeChunk(found->second);
  }
  m_chunks.erase(found);
}

void MixerAudio::FreeMusic() {
  if (m_music) {
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
  }
  m_music = nullptr;
  m_musicLoaded = false;
  m_musicPath.clear();
}

// m_musicLoaded means the path was tried, not that it worked, so a failed file is not read again
// while it stays the current one. Only one piece is held: another path stops and frees the current
// music.
bool MixerAudio::LoadMusic(const std::string& path) {
  if (m_musicLoaded && path == m_musicPath) return m_music != nullptr;
  FreeMusic();
  m_musicPath = path;
  m_musicLoaded = true;
  m_music = Mix_LoadMUS(path.c_str());
  if (!m_music) Log("cannot load music %s: %s", path.c_str(), Mix_GetError());
  return m_music != nullptr;
}

// Preloading a path other than the current one therefore stops the music now playing.
void MixerAudio::PreloadMusic(const std::string& path) {
  LoadMusic(path);
}

void MixerAudio::PlayMusic(const std::string& path, bool loop) {
  if (!LoadMusic(path)) return;
  if (Mix_PlayMusic(m_music, loop ? kLoopForever : kPlayOnce) != 0) {
    Log("cannot play music %s: %s", path.c_str(), Mix_GetError());
    return;
  }
  Mix_VolumeMusic(m_musicVolume);
}

void MixerAudio::StopMusic() {
  Mix_HaltMusic();
}

void MixerAudio::PauseMusic() {
  Mix_PauseMusic();
}

void MixerAudio::ResumeMusic() {
  Mix_ResumeMusic();
}

bool MixerAudio::IsMusicPlaying() const {
  // Mix_PlayingMusic stays true while the music is paused, so the second test is needed.
  return Mix_PlayingMusic() && !Mix_PausedMusic();
}

// Oldest goes by when the sound started, not by when it was paused; -1 when no channel holds a
// paused sound.
int MixerAudio::OldestPausedChannel() const {
  int oldest = -1;
  for (int channel = 0; channel < kChannels; ++channel) {
    if (!Mix_Playing(channel) || !Mix_Paused(channel)) continue;
    if (oldest < 0 || m_channels[channel].startOrder < m_channels[oldest].startOrder) oldest = channel;
  }
  return oldest;
}

EffectId MixerAudio::PlayEffect(const std::string& path) {
  Mix_Chunk* chunk = FindChunk(path);
  if (!chunk) return 0;
  // -1 asks for any free channel. A paused one counts as taken, so the call can fail while nothing
  // is heard.
  int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    const int oldest = OldestPausedChannel();
    if (oldest < 0) return 0;
    Mix_HaltChannel(oldest);
    channel = Mix_PlayChannel(oldest, chunk, 0);
    if (channel < 0) return 0;
  }
  // m_channels keeps no state for such a channel, so no id could be made to stop the sound.
  if (channel >= kChannels) {
    Mix_HaltChannel(channel);
    return 0;
  }
  Channel& state = m_channels[channel];
  // Each start makes the channel's earlier ids stale. After 0xFFFFFE the count goes back to 1,
  // skipping 0.
  state.generation = state.generation >= kMaxGeneration ? 1 : state.generation + 1;
  state.startOrder = ++m_startCounter;
  return MakeId(channel, state.generation);
}

// Gives the channel only while that very sound still occupies it, playing or paused. 0x503 means
// channel 2 at generation 5 and yields -1 once a later start makes it 6. An id of 0 gives channel
// -1 and all bits set gives 254, both out of range.
int MixerAudio::LiveChannel(EffectId id) const {
  const int channel = static_cast<int>(id & kChannelMask) - 1;
  if (channel < 0 || channel >= kChannels) return -1;
  if (m_channels[channel].generation != (id >> kChannelBits)) return -1;
  return Mix_Playing(channel) ? channel : -1;
}

void MixerAudio::StopEffect(EffectId id) {
  const int channel = LiveChannel(id);
  if (channel >= 0) Mix_HaltChannel(channel);
}

MixerAudio::EffectState MixerAudio::GetEffectState(EffectId id) const {
  const int channel = LiveChannel(id);
  // Finished, stopped and replaced sounds all look alike here, as does an id that was never given
  // out.
  if (channel < 0) return EffectState::kGone;
  return Mix_Paused(channel) ? EffectState::kPaused : EffectState::kSounding;
}

void MixerAudio::PauseAllEffects() {
  Mix_Pause(-1);
}

void MixerAudio::StopAllEffects() {
  Mix_HaltChannel(-1);
}

// The result is never null: without a device the caller gets a NullAudio and needs no check.
std::unique_ptr<Audio> CreateAudioOrSilence() {
  if (std::unique_ptr<MixerAudio> mixer = MixerAudio::Create()) return mixer;
  return std::make_unique<NullAudio>();
}

}  // namespace engine

// The SDL2_mixer back end on SDL's dummy sound driver, playing a WAV that the test writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/MixerAudio.h"

namespace engine {
namespace {

using State = MixerAudio::EffectState;

// Appends the low byte first, as WAV requires: 8000 (0x1F40) in four bytes becomes 40 1F 00 00.
void PutLe(std::vector<uint8_t>* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// An 8-bit mono PCM WAV. Long enough that no sound ends by itself while a test runs.
void WriteWav(const std::string& path, uint32_t sampleRate, uint32_t seconds) {
  // At one byte per sample and one channel, this is also the size of the data chunk in bytes: 8000
  // * 20 = 160000.
  const uint32_t samples = sampleRate * seconds;
  std::vector<uint8_t> wav = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own 8-byte header: 4 bytes for the WAVE tag, 24 for the fmt chunk
  // and 8 for the data chunk header make 36, plus the samples.
  PutLe(&wav, 36 + samples, 4);
  for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(c));
  PutLe(&wav, 16, 4);          // fmt chunk size
  PutLe(&wav, 1, 2);           // PCM
  PutLe(&wav, 1, 2);           // mono
  PutLe(&wav, sampleRate, 4);  // sample rate
  PutLe(&wav, sampleRate, 4);  // bytes per second
  PutLe(&wav, 1, 2);           // block align
  PutLe(&wav, 8, 2);           // bits per sample
  for (char c : std::string("data")) wav.push_back(static_cast<uint8_t>(c));
  PutLe(&wav, samples, 4);
  // 8-bit WAV samples are unsigned with silence at 128. The value switches between 88 and 168
  // every 20 samples, which at 8000 Hz is a 200 Hz square wave.
  for (uint32_t i = 0; i < samples; ++i) wav.push_back(static_cast<uint8_t>(128 + ((i / 20) % 2 ? 40 : -40)));
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(wav.data(), 1, wav.size(), file);
  std::fclose(file);
}

// Gives each test a fresh mixer, two tone files in a directory of its own, and the log lines
// written since the mixer was created.
class MixerAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must be set before the mixer opens the device. The final 0 keeps a driver already chosen in
    // the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/ev_mixer_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    m_tone = m_dir + "/tone.wav";
    m_other = m_dir + "/other.wav";
    WriteWav(m_tone, 8000, 20);
    WriteWav(m_other, 8000, 20);
    // Installed before Create so that the reason for a failed start is captured and can be shown
    // in the skip message.
    m_savedSink = SetLogSink([this](std::string_view line) { m_lines.emplace_back(line); });
    m_audio = MixerAudio::Create();
    if (!m_audio)
      GTEST_SKIP() << "no sound device even on the dummy driver: " << (m_lines.empty() ? "" : m_lines[0]);
    // Start-up messages are dropped, so tests can require an empty log or an exact number of
    // lines.
    m_lines.clear();
  }
  void TearDown() override {
    // The mixer goes first, while the sink and the sound files still exist. The sink captures this
    // fixture, so the earlier one must be back before the fixture is destroyed.
    m_audio.reset();
    SetLogSink(std::move(m_savedSink));
    std::filesystem::remove_all(m_dir);
  }

  std::string m_dir, m_tone, m_other;
  std::vector<std::string> m_lines;
  std::unique_ptr<MixerAudio> m_audio;

 private:
  LogSink m_savedSink;
};

TEST_F(MixerAudioTest, AnOldIdNeverStopsALaterSoundOnItsChannel) {
  const EffectId first = m_audio->PlayEffect(m_tone);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(m_audio->GetEffectState(first), State::kSounding);
  m_audio->StopEffect(first);
  EXPECT_EQ(m_audio->GetEffectState(first), State::kGone);

  const EffectId second = m_audio->PlayEffect(m_tone);
  ASSERT_NE(second, 0u);
  ASSERT_NE(second, first);
  // The low byte of an id is the channel and the bits above tell apart successive sounds on it.
  // Without equal low bytes here, the stale stop below would prove nothing.
  ASSERT_EQ(second & 0xFF, first & 0xFF) << "the freed channel should be reused";
  m_audio->StopEffect(first);
  EXPECT_EQ(m_audio->GetEffectState(second), State::kSounding);
  m_audio->StopEffect(0xFFFFFFFFu);  // the game's "nothing started" is no id
  // 0 is what PlayEffect returns when nothing was started, so stopping it must not touch a channel
  // either.
  m_audio->StopEffect(0);
  EXPECT_EQ(m_audio->GetEffectState(second), State::kSounding);
  m_audio->StopEffect(second);
  EXPECT_EQ(m_audio->GetEffectState(second), State::kGone);
}

TEST_F(MixerAudioTest, FullMixerGivesUpItsOldestPausedSound) {
  std::vector<EffectId> ids;
  for (int i = 0; i < MixerAudio::kChannels; ++i) ids.push_back(m_audio->PlayEffect(m_tone));
  for (EffectId id : ids) ASSERT_NE(id, 0u);
  EXPECT_EQ(m_audio->PlayEffect(m_tone), 0u);  // every channel is sounding: nothing to give up

  // Pausing is what makes channels available: a paused sound may be replaced, a sounding one may
  // not.
  m_audio->PauseAllEffects();
  for (EffectId id : ids) EXPECT_EQ(m_audio->GetEffectState(id), State::kPaused);
  const EffectId fresh = m_audio->PlayEffect(m_other);
  ASSERT_NE(fresh, 0u);
  EXPECT_EQ(m_audio->GetEffectState(fresh), State::kSounding);  // not born paused
  EXPECT_EQ(m_audio->GetEffectState(ids[0]), State::kGone);
  for (size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(m_audio->GetEffectState(ids[i]), State::kPaused);

  // The sound just started is not paused, so the oldest paused one is now ids[1], and that one
  // gives up its channel.
  const EffectId next = m_audio->PlayEffect(m_other);
  EXPECT_EQ(m_audio->GetEffectState(ids[1]), State::kGone);
  EXPECT_EQ(m_audio->GetEffectState(next), State::kSounding);

  // Stopping reaches paused and sounding effects alike, and ids whose channel was already taken
  // over still report kGone.
  m_audio->StopAllEffects();
  for (EffectId id : ids) EXPECT_EQ(m_audio->GetEffectState(id), State::kGone);
  EXPECT_EQ(m_audio->GetEffectState(fresh), State::kGone);
}

TEST_F(MixerAudioTest, UnloadStopsOnlyThatFilesSounds) {
  m_audio->PreloadEffect(m_tone);
  const EffectId tone = m_audio->PlayEffect(m_tone);
  const EffectId other = m_audio->PlayEffect(m_other);
  // Both sounds are running here, so this shows that unloading picks channels by file and leaves
  // the other file's sound alone.
  m_audio->UnloadEffect(m_tone);
  EXPECT_EQ(m_audio->GetEffectState(tone), State::kGone);
  EXPECT_EQ(m_audio->GetEffectState(other), State::kSounding);
  EXPECT_NE(m_audio->PlayEffect(m_tone), 0u);  // loads again on demand
  EXPECT_TRUE(m_lines.empty());
}

TEST_F(MixerAudioTest, MusicPlaysPausesResumesAndStops) {
  m_audio->SetMusicVolume(0.6f);
  m_audio->PlayMusic(m_tone, true);
  EXPECT_TRUE(m_audio->IsMusicPlaying());
  m_audio->PauseMusic();
  // Paused music counts as not playing, so this query alone cannot tell a pause from a stop.
  EXPECT_FALSE(m_audio->IsMusicPlaying());
  m_audio->ResumeMusic();
  EXPECT_TRUE(m_audio->IsMusicPlaying());
  m_audio->PauseMusic();
  m_audio->PlayMusic(m_other, false);  // a new start is never born paused
  EXPECT_TRUE(m_audio->IsMusicPlaying());
  const EffectId effect = m_audio->PlayEffect(m_tone);
  m_audio->StopMusic();
  EXPECT_FALSE(m_audio->IsMusicPlaying());
  EXPECT_EQ(m_audio->GetEffectState(effect), State::kSounding);  // effects are not music
  // A pause with no music running must not be remembered, or the next PlayMusic would start
  // silent.
  m_audio->PauseMusic();  // what switching music off does after the stop
  m_audio->PlayMusic(m_tone, true);
  EXPECT_TRUE(m_audio->IsMusicPlaying());
  EXPECT_TRUE(m_lines.empty());
}

TEST_F(MixerAudioTest, MissingFilesPlayNothingAndAreLoggedOnce) {
  const std::string missingMusic = m_dir + "/sound/none.mp3";
  const std::string missingEffect = m_dir + "/sound/none.ogg";
  // Real music runs first, so the check after the failed start shows that the old track has ended
  // and does not play on.
  m_audio->PlayMusic(m_tone, true);
  m_audio->PreloadMusic(missingMusic);
  m_audio->PlayMusic(missingMusic, true);
  EXPECT_FALSE(m_audio->IsMusicPlaying());
  EXPECT_EQ(m_audio->PlayEffect(missingEffect), 0u);
  // The repeated attempt fails again without a new line. Likewise, preloading and then playing the
  // missing music logs one line between them.
  EXPECT_EQ(m_audio->PlayEffect(missingEffect), 0u);
  EXPECT_EQ(m_lines.size(), 2u);  // one for the music, one for the effect
}

}  // namespace
}  // namespace engine

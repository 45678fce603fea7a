// The silent audio back end's model: what tests of the game's sound calls read back.
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/NullAudio.h"

namespace engine {
namespace {

// Each test drives a fresh NullAudio through the game's sound calls and then reads its state back.
// Two records are checked side by side: the current state (music flags, live effects, loaded
// paths) and the list from Calls(), which keeps each sound call in order with its path, loop flag
// or id. Queries such as IsMusicPlaying leave no entry in that list. The last test covers the
// process-wide pointer behind GetAudio and SetAudio, and it has to put the default back before its
// local object goes away.
TEST(NullAudioTest, MusicStateFollowsPlayPauseResumeStop) {
  NullAudio audio;
  audio.SetMusicVolume(0.6f);
  audio.PreloadMusic("sound/bglobby.mp3");
  EXPECT_TRUE(audio.IsMusicLoaded("sound/bglobby.mp3"));
  EXPECT_FALSE(audio.IsMusicPlaying());

  audio.PlayMusic("sound/bglobby.mp3", true);
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_TRUE(audio.MusicLooping());
  audio.PauseMusic();
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_TRUE(audio.MusicPaused());
  audio.ResumeMusic();
  EXPECT_TRUE(audio.IsMusicPlaying());

  audio.StopMusic();
  audio.PauseMusic();  // pausing stopped music leaves it stopped, not paused
  EXPECT_FALSE(audio.MusicStarted());
  EXPECT_FALSE(audio.MusicPaused());
  audio.ResumeMusic();
  EXPECT_FALSE(audio.IsMusicPlaying());  // resume never restarts stopped music
  EXPECT_EQ(audio.MusicPath(), "sound/bglobby.mp3");
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.6f);

  ASSERT_EQ(audio.CountCalls("PlayMusic"), 1);
  // Index 2 because SetMusicVolume and PreloadMusic were recorded as 0 and 1. A new sound call
  // placed above PlayMusic shifts this index.
  const NullAudio::Call& play = audio.Calls()[2];
  EXPECT_EQ(play.op, "PlayMusic");
  EXPECT_EQ(play.path, "sound/bglobby.mp3");
  EXPECT_TRUE(play.loop);
}

TEST(NullAudioTest, EffectIdsAreDeterministicAndStopOnlyTheirSound) {
  NullAudio audio;
  const EffectId click = audio.PlayEffect("sound/click.mp3");
  const EffectId rune = audio.PlayEffect("sound/rune1.mp3");
  const EffectId again = audio.PlayEffect("sound/click.mp3");
  EXPECT_EQ(click, 1u);
  EXPECT_EQ(rune, 2u);
  EXPECT_EQ(again, 3u);
  // Id 0 means no sound was started, which is why real ids begin at 1.
  EXPECT_EQ(audio.PlayEffect(""), 0u);  // nothing to play

  audio.StopEffect(click);
  audio.StopEffect(click);        // a stale id is harmless
  audio.StopEffect(0xFFFFFFFFu);  // as is the game's "nothing started"
  EXPECT_FALSE(audio.IsEffectLive(click));
  EXPECT_TRUE(audio.IsEffectLive(rune));
  EXPECT_TRUE(audio.IsEffectLive(again));
  // A stop that finds no live sound is still recorded with the id it was given, so the log shows
  // what the game asked for, not what took effect.
  EXPECT_EQ(audio.Calls().back().op, "StopEffect");
  EXPECT_EQ(audio.Calls().back().id, 0xFFFFFFFFu);
}

TEST(NullAudioTest, MusicAndEffectsAreIndependent) {
  NullAudio audio;
  audio.PlayMusic("sound/snd_5.mp3", true);
  const EffectId hit = audio.PlayEffect("sound/eff3.mp3");
  audio.StopMusic();
  EXPECT_TRUE(audio.IsEffectLive(hit));  // stopping music keeps effects

  audio.PlayMusic("sound/snd_5.mp3", true);
  audio.StopAllEffects();
  EXPECT_TRUE(audio.LiveEffects().empty());
  EXPECT_TRUE(audio.IsMusicPlaying());  // and the other way round
}

TEST(NullAudioTest, PausedEffectsStayUntilStoppedAndUnloadStopsTheirSound) {
  NullAudio audio;
  audio.PreloadEffect("sound/useitem.mp3");
  const EffectId use = audio.PlayEffect("sound/useitem.mp3");
  const EffectId ready = audio.PlayEffect("sound/ready.mp3");
  audio.PauseAllEffects();
  EXPECT_TRUE(audio.FindLiveEffect(use)->paused);
  EXPECT_TRUE(audio.FindLiveEffect(ready)->paused);
  const EffectId later = audio.PlayEffect("sound/ready.mp3");
  EXPECT_FALSE(audio.FindLiveEffect(later)->paused);  // a new sound is not born paused

  audio.UnloadEffect("sound/useitem.mp3");
  EXPECT_FALSE(audio.IsEffectLoaded("sound/useitem.mp3"));
  EXPECT_FALSE(audio.IsEffectLive(use));
  EXPECT_TRUE(audio.IsEffectLive(ready));
}

TEST(NullAudioTest, LongRunsStayBounded) {
  NullAudio audio;
  EffectId last = 0;
  // Ids count up from 1, so the last one equals kMaxRecordedCalls + 10. Both bounded lists drop
  // their oldest entries, which keeps this id in each of them.
  for (size_t i = 0; i < NullAudio::kMaxRecordedCalls + 10; ++i) last = audio.PlayEffect("sound/click.mp3");
  EXPECT_EQ(audio.Calls().size(), NullAudio::kMaxRecordedCalls);
  EXPECT_EQ(audio.Calls().back().id, last);
  EXPECT_EQ(audio.LiveEffects().size(), NullAudio::kMaxLiveEffects);
  EXPECT_TRUE(audio.IsEffectLive(last));
  EXPECT_FALSE(audio.IsEffectLive(1));  // the oldest is taken as finished
}

TEST(NullAudioTest, ProcessAudioIsSilentUntilSet) {
  NullAudio mine;
  // This reference to the default object is kept so that the end of the test can compare
  // addresses.
  Audio& before = GetAudio();
  EXPECT_NE(dynamic_cast<NullAudio*>(&before), nullptr);
  SetAudio(&mine);
  GetAudio().PlayEffect("sound/click.mp3");
  EXPECT_EQ(mine.CountCalls("PlayEffect"), 1);
  // Null selects the built-in default again. It must run before mine leaves scope, or GetAudio
  // would return a dangling object to later tests.
  SetAudio(nullptr);
  EXPECT_EQ(&GetAudio(), &before);
}

}  // namespace
}  // namespace engine

// Sound slots over the null audio engine: file names and paths, the option gates, what stopping
// and unloading music and effects leave playing, slot bounds, and the host's vibration.
#include <string>
#include <vector>

#include "engine/HostBridge.h"
#include "test_graphics_util.h"

namespace {

using rendertest::RenderTest;

class SoundTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    engine::GetHostBridge().Reset();
    g_Sound->Load(0, "bglobby");
    g_Sound->Load(10, "eff1");
    g_Sound->Load(12, "eff3");
    g_Sound->Load2(48, "rune6");
    audio.ClearCalls();
  }
  void TearDown() override {
    engine::GetHostBridge().Reset();
    RenderTest::TearDown();
  }
  static std::string Path(const char* file) { return engine::Files::LookupPath(file); }
};

TEST_F(SoundTest, CreationSetsTheVolumesAndLoadsResolveSoundFiles) {
  EXPECT_FLOAT_EQ(audio.EffectsVolume(), 0.9f);
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.6f);
  EXPECT_EQ(g_Sound->GetPath(0), Path("sound/bglobby.mp3"));
  EXPECT_EQ(g_Sound->GetPath(48), Path("sound/rune6.ogg"));
  EXPECT_TRUE(audio.IsMusicLoaded(Path("sound/bglobby.mp3")));
  EXPECT_TRUE(audio.IsEffectLoaded(Path("sound/eff1.mp3")));
  EXPECT_EQ(g_Sound->GetEffectId(11), kNoEffectId);

  // A name that would not fit the file-name buffer is refused, as are slots outside the table.
  const std::string longest(kSoundNameMax, 'n');
  g_Sound->Load(20, longest.c_str());
  EXPECT_EQ(g_Sound->GetPath(20), Path(("sound/" + longest + ".mp3").c_str()));
  g_Sound->Load(21, (longest + "n").c_str());
  EXPECT_EQ(g_Sound->GetPath(21), "");
  audio.ClearCalls();
  for (int slot : {-1, kSoundSlotCount, 1000}) {
    g_Sound->Load(slot, "eff1");
    g_Sound->Play(slot, false);
    g_Sound->Stop(slot);
    g_Sound->Unload(slot);
    EXPECT_EQ(g_Sound->GetPath(slot), "");
  }
  EXPECT_TRUE(audio.Calls().empty());
}

TEST_F(SoundTest, OptionsGateMusicAndEffects) {
  g_GameOption[kOptionMusic] = 0;
  g_Sound->Play(0, true);
  EXPECT_FALSE(audio.MusicStarted());
  // Switched on later, resuming starts the music from its beginning.
  g_GameOption[kOptionMusic] = 1;
  g_Sound->Resume(0);
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_TRUE(audio.MusicLooping());
  EXPECT_EQ(audio.MusicPath(), Path("sound/bglobby.mp3"));
  EXPECT_EQ(audio.CountCalls("PlayMusic"), 1);

  g_GameOption[kOptionEffects] = 0;
  g_Sound->Play(12, false);
  EXPECT_EQ(g_Sound->GetEffectId(12), kNoEffectId);
  EXPECT_TRUE(audio.LiveEffects().empty());
  g_GameOption[kOptionEffects] = 1;
  g_Sound->Play(12, false);
  EXPECT_TRUE(audio.IsEffectLive(g_Sound->GetEffectId(12)));
}

TEST_F(SoundTest, EffectsNeverLoopAndStoppingMusicLeavesThemPlaying) {
  g_Sound->Play(0, true);
  g_Sound->Play(10, true);
  const uint32_t first = g_Sound->GetEffectId(10);
  EXPECT_EQ(audio.CountCalls("PlayEffect"), 1);
  g_Sound->Play(10, false);
  const uint32_t second = g_Sound->GetEffectId(10);
  EXPECT_NE(first, second);

  g_Sound->Stop(0);
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.LiveEffects().size(), 2u);

  // Stopping a slot stops the sound it started last.
  g_Sound->Stop(10);
  EXPECT_TRUE(audio.IsEffectLive(first));
  EXPECT_FALSE(audio.IsEffectLive(second));
}

TEST_F(SoundTest, UnloadingAnEffectStopsEveryEffect) {
  g_Sound->Play(0, true);
  g_Sound->Play(10, false);
  g_Sound->Play(48, false);
  g_Sound->Unload(12);
  EXPECT_TRUE(audio.LiveEffects().empty());
  EXPECT_FALSE(audio.IsEffectLoaded(Path("sound/eff3.mp3")));
  EXPECT_EQ(g_Sound->GetPath(12), "");
  EXPECT_TRUE(audio.IsMusicPlaying());

  // Unloading the music stops it and keeps its path, so it can be played again.
  g_Sound->Unload(0);
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(g_Sound->GetPath(0), Path("sound/bglobby.mp3"));
  g_Sound->Play(0, true);
  EXPECT_TRUE(audio.IsMusicPlaying());
}

TEST_F(SoundTest, PauseStopsTheMusicAndPauseSoundHoldsEverything) {
  g_Sound->Play(0, true);
  g_Sound->Pause(0);
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.CountCalls("StopMusic"), 1);
  g_Sound->Resume(0);
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.CountCalls("PlayMusic"), 2);

  // Effect slots have nothing to pause or resume on their own.
  audio.ClearCalls();
  g_Sound->Pause(10);
  g_Sound->Resume(10);
  EXPECT_TRUE(audio.Calls().empty());

  g_Sound->Play(10, false);
  g_Sound->PauseSound();
  EXPECT_TRUE(audio.MusicPaused());
  EXPECT_TRUE(audio.LiveEffects().front().paused);
}

TEST_F(SoundTest, VibrationAsksTheHostWhenSwitchedOn) {
  LogCapture log;
  int calls = 0;
  g_GameOption[kOptionVibration] = 0;
  g_Sound->Vibrate();
  EXPECT_TRUE(log.lines.empty());

  g_GameOption[kOptionVibration] = 1;
  g_Sound->Vibrate();  // a host without the method
  EXPECT_EQ(log.lines, std::vector<std::string>{"VIB1"});

  log.lines.clear();
  engine::GetHostBridge().RegisterMethod("vibrate", "()V", [&calls](engine::HostArgs) {
    ++calls;
    return engine::HostValue();
  });
  g_Sound->Vibrate();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"VIB1", "VIB2"}));
  EXPECT_EQ(calls, 1);
}

}  // namespace

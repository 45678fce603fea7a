// The progress files through the save manager's queue: a new player's defaults, every field of
// every file surviving a save and a load, the daily reset and the countdowns over the time away.
#include <climits>

#include "SaveRichState.h"
#include "SaveTestUtil.h"
#include "save/SaveLayouts.h"

namespace savetest {
namespace {

using SaveFiles = SaveTest;

TEST_F(SaveFiles, AFreshInstallGivesTheNewPlayersDefaults) {
  std::memset(g_DugeonClear, 2, sizeof g_DugeonClear);
  g_UnitSlot->accountLevel = 9;
  g_UnitSlot->invenSlots = 99;
  g_FirstStart = 0;
  for (int file : {kFileDungeon, kFileLevel, kFileInvenCount, kFileTutorial}) Run(kJobLoad, file);
  for (int i = 0; i < kDungeonClearSize; ++i)
    EXPECT_EQ(g_DugeonClear[i], i == 0 || i == 125 || i == 250 ? 1 : 0) << "stage " << i;
  for (int i = 0; i < kDungeonTitleClearSize; ++i)
    EXPECT_EQ(g_DugeonTitleClear[i], i == 0 || i == 25 || i == 50 ? 1 : 0) << "dungeon " << i;
  EXPECT_EQ(g_UnitSlot->accountLevel, 1);
  EXPECT_EQ(g_UnitSlot->accountExp, 0);
  EXPECT_EQ(g_UnitSlot->invenSlots, 16);
  EXPECT_EQ(g_FirstStart, 1);
  EXPECT_EQ(fm->m_JobCnt, 0);
  EXPECT_FALSE(Exists("dungeon_sav.bad"));
}

TEST_F(SaveFiles, EveryFileReadsBackWhatItWrote) {
  FillRichState(37);
  std::string text[kSaveFileCount];
  for (int file = kFileStageOpen; file <= kFileMission; ++file) {
    Run(kJobSave, file);
    ASSERT_TRUE(Exists(GetSaveFileName(file))) << file;
    text[file] = Bytes(GetSaveFileName(file));
    EXPECT_EQ(std::count(text[file].begin(), text[file].end(), ';'), GetSaveLayoutEntries(file)) << file;
  }
  FillRichState(2);
  for (int file = kFileStageOpen; file <= kFileMission; ++file) Run(kJobLoad, file);
  // Built again from the loaded state, each text is the same bytes: every field came back.
  for (int file = kFileStageOpen; file <= kFileMission; ++file) {
    char again[kGoogleLoadBufferSize / 8];
    const int n = BuildSaveText(file, *fm, again, sizeof again);
    EXPECT_EQ(std::string(again, n > 0 ? n : 0), text[file]) << GetSaveFileName(file);
  }
  EXPECT_EQ(g_Invetory->m_Slot[5].insertTime, 3000005037u);
  EXPECT_EQ(g_Enc->GetValue(&g_GOLD), 123456 + 37);
  EXPECT_EQ(g_UnitSlot->slot[3].hero, 103);
  EXPECT_FALSE(Logged(".bad"));
}

TEST_F(SaveFiles, TheInventoryFileIsNotWrittenWhileTheLobbyTutorialRuns) {
  g_LobbyScriptSet = 1;
  EXPECT_EQ(fm->SaveInventory(), 0);
  Run(kJobSave, kFileInventory);
  EXPECT_FALSE(Exists("inventory_sav"));
  EXPECT_EQ(fm->m_JobCnt, 0);
}

TEST_F(SaveFiles, ANewDayResetsTheDailyMissionsOnceAndSavesThem) {
  g_DayMission[2].lmProgress = 4;
  g_DayMission[2].lmState = kLobbyTaken;
  Put("day_sav", "4;14;");  // 14 May; the clock says 15 June
  Run(kJobLoad, kFileDay);
  EXPECT_EQ(fm->m_bDayChecked, 1);
  EXPECT_EQ(fm->m_SaveMonth, 5);
  EXPECT_EQ(fm->m_SaveDay, 15);
  EXPECT_EQ(Bytes("day_sav"), "5;15;");
  ASSERT_TRUE(Exists("mission_sav"));
  EXPECT_EQ(g_DayMission[2].lmProgress, 0);
  EXPECT_EQ(g_DayMission[2].lmState, kLobbyRunning);
  EXPECT_EQ(g_DayMission[1].lmTarget, 5);                // the day's set is back
  EXPECT_EQ(Bytes("mission_sav").substr(0, 4), "1;2;");  // the game-loaded mission, counted and done

  // Later the same day nothing is reset.
  g_DayMission[2].lmProgress = 3;
  std::filesystem::remove(PathOf("mission_sav"));
  Run(kJobLoad, kFileDay);
  EXPECT_EQ(g_DayMission[2].lmProgress, 3);
  EXPECT_FALSE(Exists("mission_sav"));
}

// The timer file written now, and the clock moved on before it is read.
class SaveTimers : public SaveTest {
 protected:
  void SaveThenLoadAfter(int64_t awayMs) {
    Run(kJobSave, kFileTimeInfo);
    world->Clock().AdvanceMillis(awayMs);
    Run(kJobLoad, kFileTimeInfo);
  }
};

TEST_F(SaveTimers, TheStaminaTimerCountsThePeriodsPassedAndTheTimeLeft) {
  g_SP = 3;
  g_SpChargeTimer = 5 * 60 * 1000;  // 5 minutes to the next point, points every 10 minutes
  SaveThenLoadAfter(20 * 60 * 1000);
  // The point due after 5 minutes, one more 10 minutes later, and 5 minutes to the third.
  EXPECT_EQ(g_SP, 5);
  EXPECT_EQ(g_SpChargeTimer, 5 * 60 * 1000);
  EXPECT_EQ(fm->m_bTimeLoaded, 1);
}

TEST_F(SaveTimers, RegenerationStopsAtTheMaximumButKeepsWhatWasAboveIt) {
  const int maxSp = g_UnitSlot->GetMaxSP();
  struct Case {
    int saved;
    int expected;
  } cases[] = {{maxSp - 1, maxSp}, {maxSp + 30, maxSp + 30}};
  for (const Case& c : cases) {
    g_SP = c.saved;
    g_SpChargeTimer = 1000;
    SaveThenLoadAfter(3600 * 1000);
    EXPECT_EQ(g_SP, c.expected) << c.saved;
  }
}

TEST_F(SaveTimers, VideoAllowancesComeBackAndRunningCountdownsGoOn) {
  g_UnityAdTimer[0] = _ADTIMER{0, 1, 86400, {}, 3600 * 1000};  // one hour to go
  g_UnityAdTimer[1] = _ADTIMER{0, 1, 86400, {}, 60 * 1000};    // a minute to go
  g_VungleTimer = _ADTIMER{0, 1, 900, {}, 600 * 1000};
  g_EventTimer[0][0] = 3000 * 1000;
  g_EventTimer[1][2] = 60 * 1000;
  g_RaidTimer[3] = 20000 * 1000;
  SaveThenLoadAfter(10 * 60 * 1000);
  EXPECT_EQ(g_UnityAdTimer[0].views, 0);
  EXPECT_EQ(g_UnityAdTimer[0].countdown, 50 * 60 * 1000);
  EXPECT_EQ(g_UnityAdTimer[1].views, 1);
  EXPECT_EQ(g_UnityAdTimer[1].countdown, 0);
  EXPECT_EQ(g_VungleTimer.views, 1);
  EXPECT_EQ(g_EventTimer[0][0], 2400 * 1000);
  EXPECT_EQ(g_EventTimer[1][2], 0);  // its deadline passed
  EXPECT_EQ(g_RaidTimer[3], 19400 * 1000);
  EXPECT_EQ(g_RaidTimer[0], 0);
}

TEST(SaveTimersAcrossTheYear, TimeAwayOverNewYearCountsAsTimeAway) {
  char pattern[] = "/tmp/ev-savetest-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  {
    SaveWorld world(pattern, 1798761300);  // 31 December 23:55
    g_SP = 0;
    g_SpChargeTimer = 5 * 60 * 1000;
    g_UnityAdTimer[4] = _ADTIMER{0, 1, 86400, {}, 3600 * 1000};
    g_RaidTimer[0] = 3600 * 1000;
    g_FileManager->Insert(kJobSave, kFileTimeInfo);
    g_FileManager->Flush();
    world.Clock().AdvanceMillis(3LL * 86400 * 1000);  // 3 January 23:55
    g_FileManager->Insert(kJobLoad, kFileTimeInfo);
    g_FileManager->Flush();
    // Date seconds fall at New Year; the three days away still count.
    EXPECT_EQ(g_SP, g_UnitSlot->GetMaxSP());
    EXPECT_EQ(g_UnityAdTimer[4].views, 1);
    EXPECT_EQ(g_RaidTimer[0], 0);
  }
  std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace savetest

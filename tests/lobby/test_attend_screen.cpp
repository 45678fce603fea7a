// The attendance calendar on the real program: shown once on a new day, today's cell blinking,
// the stamps up to today, the reward popup of today's entry, nothing past the 28th day, and the
// popup's button closing the calendar without crediting anything.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "lobby/CAttendScreen.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyTestUtil.h"
#include "net/AccountGlobals.h"
#include "net/NetGlobals.h"

namespace lobbytest {
namespace {

class AttendScreenTest : public LobbyTest {
 protected:
  void SetNewDay(int32_t v) { std::memcpy(g_NotiMessage + kNoticeNewDayOffset, &v, sizeof v); }
};

TEST_F(AttendScreenTest, ANewDayShowsTheCalendarOnce) {
  EnterLobby();
  g_AttendDay = 2;
  SetNewDay(1);
  lobby->StandByLobby();
  EXPECT_EQ(lobby->m_Tab, kTabAttend);
  EXPECT_EQ(g_Attend, 1);
  ASSERT_NE(dynamic_cast<CAttendScreen*>(lobby->m_pScreen.get()), nullptr);
  Tap(400, 240);
  Click(kCtrlRewardOk);
  app->Step(2);
  EXPECT_EQ(lobby->m_Tab, kTabNone);
  EXPECT_EQ(g_Attend, 0);
  // The lobby settling again the same day shows nothing.
  lobby->StandByLobby();
  EXPECT_EQ(lobby->m_Tab, kTabNone);
}

TEST_F(AttendScreenTest, DaySevenBlinksTheLargeCellStampsTheWeekAndOffersABox) {
  EnterLobby();
  g_AttendDay = 6;
  for (int t = 0; t < 40; ++t) EXPECT_EQ(CAttendScreen::CellLit(6, t), t % 20 <= 14) << t;
  for (int day = 0; day < kAttendDays; ++day) {
    EXPECT_EQ(CAttendScreen::Stamped(day), day <= 6) << day;
    if (day != 6) {
      EXPECT_FALSE(CAttendScreen::CellLit(day, 0)) << day;
    }
  }
  SetGold(100);
  SetJewel(3);
  g_Attend = 1;
  ASSERT_TRUE(lobby->OpenScreen(LobbyScreen::kAttend, kTabAttend, 0));
  Click(kCtrlBack);
  app->Step(2);
  ASSERT_EQ(lobby->m_Tab, kTabAttend) << "the calendar closes only through its reward";
  Tap(120, 100);
  EXPECT_EQ(lobby->m_RewardKind, 0);
  EXPECT_EQ(lobby->m_RewardCode, 10001) << "a random box of kind 2";
  EXPECT_EQ(lobby->m_RewardAmount, 1);
  // A second touch goes to the popup; only its button closes the calendar.
  Tap(120, 100);
  EXPECT_EQ(lobby->m_Tab, kTabAttend);
  Click(kCtrlRewardOk);
  app->Step(2);
  EXPECT_EQ(lobby->m_Tab, kTabNone);
  EXPECT_EQ(Gold(), 100);
  EXPECT_EQ(Jewel(), 3) << "the calendar credits nothing itself";
}

TEST_F(AttendScreenTest, EachDayOffersItsOwnEntryAndNoneFromTheTwentyEighthIndexOn) {
  EnterLobby();
  struct Case {
    int day, code, amount;
  } const cases[] = {{0, 9997, 200}, {1, 10000, 3}, {20, 10003, 1}, {27, 9999, 30}, {28, -1, 0}, {60, -1, 0}};
  for (const Case& c : cases) {
    g_AttendDay = c.day;
    g_Attend = 1;
    lobby->m_RewardCode = -1;
    ASSERT_TRUE(lobby->OpenScreen(LobbyScreen::kAttend, kTabAttend, 0));
    Tap(400, 240);
    EXPECT_EQ(lobby->m_RewardCode, c.code) << c.day;
    if (c.code >= 0) {
      EXPECT_EQ(lobby->m_RewardAmount, c.amount) << c.day;
      Click(kCtrlRewardOk);
    }
    app->Step(2);
    EXPECT_EQ(lobby->m_Tab, kTabNone) << c.day;
    EXPECT_EQ(g_Attend, 0) << c.day;
  }
}

}  // namespace
}  // namespace lobbytest

// The arena screen on the real program: friends ordered by arena score with medals on the first
// three rows, how far the lists scroll, the tickets and their purchase, the first-ten-matches
// button, the information popup's lock and pages, the start into matching with its give-up, and
// the offer to befriend the last opponent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "battle/CGameBattleGlobals.h"
#include "lobby/CArenaScreen.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyTestUtil.h"
#include "net/AccountGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "net/SocialGlobals.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Graphics.h"

namespace lobbytest {
namespace {

// The score ordering is checked on the bare function; the fixture tests drive the launched game.
// They imitate server answers by writing g_NetWorkCtrl and the account globals, and when the arena
// is already open they send the lobby the matching kLobbyMess message. Input comes in two forms:
// Click hands a control message straight to the lobby, while Tap and the drags pass through touch
// at screen coordinates. Results are read back from the screen's controls, the lobby's popup lock
// and the globals, and the medals from the recorded draw log. EnterLobby has to run before Open or
// Click, because both use the lobby pointer it sets.
constexpr int kFrameFirstMedal = 6;

class ArenaScreenTest : public LobbyTest {
 protected:
  // The result is borrowed from lobby->m_pScreen and is null if another screen came up, so callers
  // assert it. Tests that leave the arena in a loop call this again instead of keeping the old
  // pointer.
  CArenaScreen* Open() {
    Click(kCtrlArena);
    app->Step(2);
    EXPECT_EQ(lobby->m_Tab, kTabArena);
    return dynamic_cast<CArenaScreen*>(lobby->m_pScreen.get());
  }
  // Fills the buddy records from index 0 in the given order and sends no message. The list must
  // fit m_BuddyList, as nothing here caps it. A failed ASSERT returns from this helper only, not
  // from the calling test.
  static void SetFriends(std::initializer_list<int> scores) {
    ASSERT_NE(g_NetWorkCtrl, nullptr);
    int i = 0;
    for (int s : scores) {
      _BUDDYDATA& b = g_NetWorkCtrl->m_BuddyList[i];
      b = _BUDDYDATA{};
      b.score = s;
      b.grade = 1 + i % 6;
      b.leader = i % 8;
      std::snprintf(b.nick, sizeof b.nick, "friend%d", i);
      ++i;
    }
    // Records past the new count keep their old contents; only the count hides them.
    g_FriendCnt = i;
  }
  // Scores fall by 40 a row from 1000, so the rows are already in ranking order: with n = 12 the
  // last one has 560. `ranked` keeps n as given, while m_RankCnt is capped at the size of the
  // entry table.
  static void SetRanked(int n) {
    ASSERT_NE(g_NetWorkCtrl, nullptr);
    _RANKDATA& r = g_NetWorkCtrl->m_RankInfo;
    r = _RANKDATA{};
    r.ranked = n;
    r.rank = 3;
    for (int j = 0; j < n && j < proto::kRankEntryMax; ++j) {
      std::snprintf(r.entry[j].nick, sizeof r.entry[j].nick, "player%02d", j + 1);
      r.entry[j].score = 1000 - 40 * j;
      r.entry[j].grade = 6 - j % 6;
      r.entry[j].leader = j % 8;
    }
    g_NetWorkCtrl->m_RankCnt = std::min(n, proto::kRankEntryMax);
  }
  // Quads of one frame of a sheet in the last frame drawn.
  int ArenaQuadsOf(int sheet, int frame) const {
    const SpriteSheet* s = g_Grp->GetSheet(sheet);
    // A missing sheet or frame counts as no quads, so the caller's expectation fails instead of
    // the lookup going out of range.
    if (s == nullptr || frame >= static_cast<int>(s->frames.size())) return 0;
    const SpriteFrame& f = s->frames[frame];
    int n = 0;
    for (const engine::DrawRecord& r : app->Recording()->GetLog()) {
      if (r.kind != engine::DrawKind::kQuad || r.quad.texture != s->texture) continue;
      // Any three corners of an upright rectangle include both its lowest u and its lowest v, so
      // this finds the frame's top left corner even if the quad is mirrored.
      const float u = std::min({r.quad.corner[0].u, r.quad.corner[1].u, r.quad.corner[2].u});
      const float v = std::min({r.quad.corner[0].v, r.quad.corner[1].v, r.quad.corner[2].v});
      if (std::abs(u - f.x) <= 0.5f && std::abs(v - f.y) <= 0.5f) ++n;
    }
    return n;
  }
  // Drags the list far up and lets it settle.
  void DragListUp() {
    // 26 moves of 10 pixels, one frame apart, carry the finger 260 pixels.
    app->TouchDown(0, 200, 440);
    for (int y = 430; y >= 180; y -= 10) {
      app->TouchMove(0, 200, static_cast<float>(y));
      app->Step();
    }
    app->TouchUp(0, 200, 180);
    app->Step(240);
  }
  static bool PopupShown(int id) { return g_Message != nullptr && g_Message->GetPopID() == id; }
};

TEST(ArenaFriendOrder, HighestScoreFirstWithTiesInListOrder) {
  struct Case {
    std::vector<int32_t> scores;
    // Indices into `scores`, top row first: {50, 90, 70} gives {1, 2, 0} because 90 stands at
    // index 1.
    std::vector<int> order;
  } const cases[] = {
      {{50, 90, 70}, {1, 2, 0}},
      {{10, 20, 10, 20}, {1, 3, 0, 2}},  // equal scores keep the server's order
      {{-5, 0, -100, 3}, {3, 1, 0, 2}},  // signed
      {{7}, {0}},
  };
  for (const Case& c : cases) {
    int order[kArenaFriendMax] = {};
    OrderArenaFriends(c.scores.data(), static_cast<int>(c.scores.size()), order);
    EXPECT_EQ(std::vector<int>(order, order + c.scores.size()), c.order);
  }
}

TEST_F(ArenaScreenTest, FriendsAreListedByScoreWithMedalsOnTheFirstThree) {
  EnterLobby();
  SetFriends({50, 90, 70});
  CArenaScreen* s = Open();
  ASSERT_NE(s, nullptr);
  Tap(190, 80);  // the friends tab
  EXPECT_EQ(s->m_ArenaTab, 1);
  ASSERT_EQ(s->GetShownCount(), 3);
  int shown[3] = {};
  for (int j = 0; j < 3; ++j) {
    ArenaRow row;
    ASSERT_TRUE(s->GetShownRow(j, &row));
    shown[j] = row.score;
  }
  EXPECT_EQ(shown[0], 90);
  EXPECT_EQ(shown[1], 70);
  EXPECT_EQ(shown[2], 50);
  // The medals are counted in the log of a frame drawn after the tab changed.
  app->Step();
  for (int j = 0; j < 3; ++j)
    EXPECT_EQ(ArenaQuadsOf(kSheetArenaPieces, kFrameFirstMedal + j), 1) << "medal " << j;

  // A new list from the server is ordered again.
  SetFriends({5, 1, 9, 3});
  // The screen is already open here, so the changed records have to be announced.
  lobby->SendMess(kLobbyMessFriends, 0, 0, 0);
  ArenaRow top;
  ASSERT_TRUE(s->GetShownRow(0, &top));
  EXPECT_EQ(top.score, 9);
  EXPECT_EQ(s->GetShownCount(), 4);
}

TEST_F(ArenaScreenTest, TwelveRankedPlayersScrollAtMost380Pixels) {
  EnterLobby();
  CArenaScreen* s = Open();
  ASSERT_NE(s, nullptr);
  SetRanked(12);
  lobby->SendMess(kLobbyMessRanks, 0, 0, 0);
  EXPECT_EQ(s->ScrollMax(), 380);
  for (int k = 0; k < 3; ++k) DragListUp();  // further than the list reaches
  // Only the distance is compared, so the test does not depend on the sign of the sling position.
  // The end may be missed by up to one pixel but never passed.
  const float pos = s->UI().GetSlingPos(kCtrlArenaScroll, kSlingVertical);
  EXPECT_LE(std::fabs(pos), 380.f);
  EXPECT_GE(std::fabs(pos), 379.f) << "the drags reach the end";
  // The friends tab starts at its top; three friends do not scroll.
  SetFriends({1, 2, 3});
  lobby->SendMess(kLobbyMessFriends, 0, 0, 0);
  Tap(190, 80);
  EXPECT_EQ(s->UI().GetSlingPos(kCtrlArenaScroll, kSlingVertical), 0.f);
  EXPECT_EQ(s->ScrollMax(), 0);
  Tap(70, 80);
  EXPECT_EQ(s->m_ArenaTab, 0);
  EXPECT_EQ(s->ScrollMax(), 380);
}

TEST_F(ArenaScreenTest, SeasonButtonShowsReadyOnlyAtExactlyTenMatches) {
  EnterLobby();
  struct Case {
    int played, frame;
    bool opens;
  } const cases[] = {
      {9, kFrameArenaSeason, false}, {10, kFrameArenaSeasonReady, true}, {11, kFrameArenaSeason, false}};
  for (const Case& c : cases) {
    // The count is set before the arena opens, and every pass ends by leaving the arena, so each
    // case starts with a freshly opened screen.
    g_PlayArenaCnt = c.played;
    SetGold(500);
    CArenaScreen* s = Open();
    ASSERT_NE(s, nullptr);
    int sheet = -1, frame = -1;
    s->UI().GetImage(kCtrlArenaSeason, &sheet, &frame);
    EXPECT_EQ(frame, c.frame) << c.played;
    Click(kCtrlArenaSeason);
    EXPECT_EQ(lobby->m_PopupLock, c.opens ? kArenaLockReward : 0) << c.played;
    if (c.opens) {
      EXPECT_EQ(lobby->m_RewardKind, 6);
      EXPECT_EQ(lobby->m_RewardCode, 9997);
      EXPECT_EQ(lobby->m_RewardAmount, 2);
      // The loop relies on the control ids from kCtrlArenaSeason to kCtrlArenaParty being
      // consecutive. The back button belongs to the lobby's own table, m_pUI, and is checked
      // separately.
      for (int id = kCtrlArenaSeason; id <= kCtrlArenaParty; ++id) EXPECT_EQ(s->UI().GetEnable(id), 0) << id;
      EXPECT_EQ(lobby->m_pUI->GetEnable(kCtrlBack), 0);
      Click(kCtrlRewardOk);
      EXPECT_EQ(lobby->m_PopupLock, 0);
      for (int id = kCtrlArenaSeason; id <= kCtrlArenaParty; ++id) EXPECT_EQ(s->UI().GetEnable(id), 1) << id;
      EXPECT_EQ(lobby->m_pUI->GetEnable(kCtrlBack), 1);
    }
    EXPECT_EQ(Gold(), 500) << "the popup only shows the reward";
    Click(kCtrlBack);
    app->Step(2);
    EXPECT_EQ(lobby->m_Tab, kTabNone);
  }
}

TEST_F(ArenaScreenTest, InformationPopupLocksTheScreenAndTurnsItsPages) {
  EnterLobby();
  CArenaScreen* s = Open();
  ASSERT_NE(s, nullptr);
  Click(kCtrlArenaInfo);
  EXPECT_EQ(lobby->m_PopupLock, kArenaLockInfo);
  EXPECT_EQ(s->m_InfoPage, 0);
  EXPECT_EQ(s->UI().GetEnable(kCtrlArenaParty), 0);
  Tap(280, 70);
  EXPECT_EQ(s->m_InfoPage, 1);
  Tap(190, 80);  // on the list tabs' place the popup's rewards page answers, not the friends tab
  EXPECT_EQ(s->m_InfoPage, 0);
  EXPECT_EQ(s->m_ArenaTab, 0);
  // Click skips the hit test, so this shows that the message itself is refused under the lock, not
  // merely that touches miss the button.
  Click(kCtrlArenaParty);
  EXPECT_FALSE(s->IsPartyOpen()) << "locked under the popup";
  Tap(700, 20);  // the close button
  app->Step(4);
  EXPECT_EQ(lobby->m_PopupLock, 0);
  EXPECT_EQ(s->UI().GetEnable(kCtrlArenaParty), 1);
  EXPECT_EQ(lobby->m_pUI->GetEnable(kCtrlBack), 1);
}

TEST_F(ArenaScreenTest, WithoutTicketsTheStartOffersTenForTenDiamonds) {
  EnterLobby();
  struct Case {
    int jewel;
    int tickets, jewelAfter, diaOffer;
  } const cases[] = {{10, 10, 0, 0}, {9, 0, 9, 1}, {25, 10, 15, 0}};
  // Ten diamonds are just enough and leave 0; nine buy nothing, stay unspent and raise the diamond
  // offer; 25 leave 15.
  for (const Case& c : cases) {
    // The case before may have left ten tickets, which would keep the purchase popup from
    // appearing.
    g_EnterPoint = 0;
    g_DiaBuyPop = 0;
    SetJewel(c.jewel);
    CArenaScreen* s = Open();
    ASSERT_NE(s, nullptr);
    Click(kCtrlArenaParty);
    ASSERT_TRUE(s->IsPartyOpen());
    int sheet = -1, frame = -1;
    s->UI().GetImage(kCtrlArenaStart, &sheet, &frame);
    EXPECT_EQ(frame, kFrameArenaNoTicketText) << "the empty-ticket label";
    Click(kCtrlArenaStart);
    ASSERT_TRUE(PopupShown(kPopupArenaTickets)) << c.jewel;
    Click(kPopupConfirmId);
    EXPECT_FALSE(PopupShown(kPopupArenaTickets));
    EXPECT_EQ(g_EnterPoint, c.tickets) << c.jewel;
    EXPECT_EQ(Jewel(), c.jewelAfter) << c.jewel;
    EXPECT_EQ(g_DiaBuyPop, c.diaOffer) << c.jewel;
    s->UI().GetImage(kCtrlArenaStart, &sheet, &frame);
    EXPECT_EQ(frame, c.tickets > 0 ? kFrameArenaStart : kFrameArenaNoTicketText) << c.jewel;
    EXPECT_EQ(lobby->m_MatchStart, -1) << "buying tickets starts nothing";
    // The nine-diamond case leaves its offer pending, so it is cleared before the screens are
    // closed.
    g_DiaBuyPop = 0;
    Click(kCtrlBack);  // the party screen
    EXPECT_FALSE(s->IsPartyOpen());
    EXPECT_EQ(s->UI().GetEnable(kCtrlArenaParty), 1);
    Click(kCtrlBack);  // the arena
    app->Step(2);
    EXPECT_EQ(lobby->m_Tab, kTabNone);
    EXPECT_EQ(g_MainScrollStop, 0);
  }
}

TEST_F(ArenaScreenTest, StartWithoutAServerGivesUpAfterTwentySecondsAndSpendsNothing) {
  EnterLobby();
  g_EnterPoint = 3;
  SetJewel(7);
  SetGold(900);
  CArenaScreen* s = Open();
  ASSERT_NE(s, nullptr);
  Click(kCtrlArenaParty);
  Click(kCtrlArenaStart);
  EXPECT_TRUE(lobby->m_ItemPopup) << "the battle items are chosen first";
  Click(kCtrlItemOk);  // confirming presses the start again
  EXPECT_FALSE(lobby->m_ItemPopup);
  // The start stays disabled during the wait and is enabled again once the wait is given up.
  EXPECT_EQ(s->UI().GetEnable(kCtrlArenaStart), 0);
  app->Step(40);  // the hand-over fade
  EXPECT_TRUE(app->LogContains("Start Conect!"));
  EXPECT_TRUE(app->LogContains("RegistPacket"));
  // m_MatchStart is -1 while no wait runs, so zero already counts as a started one.
  ASSERT_GE(lobby->m_MatchStart, 0) << "the wait for an opponent runs";
  EXPECT_EQ(lobby->m_Tab, kTabArena) << "the arena stays under the wait";
  EXPECT_EQ(lobby->m_Fade, 0);
  // One millisecond past the twenty seconds; moving the clock by hand spares stepping through all
  // those frames.
  app->Clock().AdvanceMillis(20001);
  app->Step(2);
  EXPECT_EQ(lobby->m_MatchStart, -1);
  ASSERT_NE(lobby->m_pQuestBox, nullptr) << "the no-opponent box";
  EXPECT_EQ(s->UI().GetEnable(kCtrlArenaStart), 1);
  EXPECT_EQ(g_EnterPoint, 3);
  EXPECT_EQ(Jewel(), 7);
  EXPECT_EQ(Gold(), 900);
  EXPECT_EQ(g_Proc, lobby) << "no battle without the match data";
}

TEST_F(ArenaScreenTest, BackFromAMatchTheArenaOpensAndTheOpponentCanBeBefriended) {
  // These are set before EnterLobby because the lobby acts on them while it comes up, and it
  // resets both g_RegistFriend and g_Dungeon to 0.
  g_RegistFriend = 1;
  g_Dungeon = 2;
  std::snprintf(g_strOppName, sizeof g_strOppName, "%s", "Rival");
  EnterLobby();
  EXPECT_EQ(g_RegistFriend, 0);
  EXPECT_EQ(lobby->m_Tab, kTabArena) << "the lobby comes back on the arena";
  EXPECT_EQ(g_Dungeon, 0);
  ASSERT_TRUE(PopupShown(kPopupOpponent));
  // The name and its terminator fill only six bytes, so a plain copy would leave an 'x' in the
  // last byte. A zero there shows that the whole buffer was cleared, which the string comparison
  // alone could not.
  std::memset(g_TmpNickName, 'x', sizeof g_TmpNickName);
  // Emptied so that the packets found below can only come from the confirmation.
  app->ClearLog();
  Click(kPopupConfirmId);
  EXPECT_FALSE(PopupShown(kPopupOpponent));
  EXPECT_STREQ(g_TmpNickName, "Rival");
  EXPECT_EQ(g_TmpNickName[sizeof g_TmpNickName - 1], '\0') << "zeroed before the copy";
  EXPECT_TRUE(app->LogContains("RegistPacket 3051"));
  EXPECT_TRUE(app->LogContains("RegistPacket 3035"));
}

}  // namespace
}  // namespace lobbytest

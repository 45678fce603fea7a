// The arena's turn flow and its guards: the cursor check and the snapshot that repairs a
// mismatch, the server's turn change, turn 30 with its tie, the timer, the result sheet's score,
// and what an opponent sends out of range.
#include "battle/test_arena_util.h"

namespace arenatest {
namespace {

class ArenaTurn : public ArenaTest {
 protected:
  // Sets the HP of every unit of a side (the own heroes' in the roster).
  void SetSideHp(bool opponent, int hp) {
    for (int i = 0; i < kHeroRowCount; ++i) {
      if (opponent)
        Unit(kEnemyFirstRow + i).hp = hp;
      else
        g_UnitSlot->SetHP(battle.GetPartyHero(i), hp);
    }
  }
  std::vector<int> Results() const {
    std::vector<int> out;
    for (const SentMessage& m : SentOf(ArenaSent::kResult)) out.push_back(m.a);
    return out;
  }
};

TEST_F(ArenaTurn, TheStarterMovesFirstOnceTheOpponentStoodBy) {
  for (bool starter : {true, false}) {
    SCOPED_TRACE(starter);
    g_Dungeon = kBattleArena;
    const uint8_t me[8] = {1}, other[8] = {2};
    std::memcpy(g_UserID, starter ? me : other, 8);
    std::memcpy(g_StartID, me, 8);
    battle.Init();
    started = true;
    // Nickname and stand-by go out at once; the board waits for the opponent's stand-by.
    EXPECT_EQ(SentOf(ArenaSent::kNickName).size(), 1u);
    EXPECT_EQ(SentOf(ArenaSent::kStandBy).size(), 1u);
    EXPECT_EQ(g_GameStartUP, 0);
    EXPECT_EQ(battle.boardInput, 0);
    EXPECT_EQ(g_MP, starter ? 1 : 2);
    EXPECT_EQ(battle.turnsLeft, 30);
    battle.SendMess(kArenaMessStandBy, 1, 0, 0);
    EXPECT_EQ(g_GameStartUP, 1);
    EXPECT_EQ(battle.boardInput, starter ? 1 : 0);
    EXPECT_EQ(battle.playerTurn, starter ? 1 : 0);
    EXPECT_EQ(starter ? battle.myTurnBanner : battle.oppTurnBanner, 1);
    NextDevice();
  }
}

TEST_F(ArenaTurn, AnEqualCursorChangesTheTurnAndAMismatchSendsTheBoard) {
  StartArena(true, true);
  battle.boardInput = 0;  // the chain of the turn is over
  battle.SendMess(kArenaMessAction, kArenaActionCursor, g_Util->randCursor, 0);
  Frame();
  EXPECT_EQ(SentOf(ArenaSent::kTurnChange).size(), 1u);
  EXPECT_TRUE(SentOf(ArenaSent::kSync).empty());

  // A passive cursor that differs: the board goes out as a snapshot, no turn change.
  battle.SendMess(kArenaMessAction, kArenaActionCursor, g_Util->randCursor + 7, 0);
  Frame();
  const std::vector<SentMessage> sync = SentOf(ArenaSent::kSync);
  ASSERT_EQ(sync.size(), 1u);
  // The 66 bytes of the snapshot, then the runes waiting under the cells.
  ASSERT_EQ(sync[0].len, 66 + kBoardCells);
  EXPECT_EQ(IntAt(sync[0].bytes.data()), g_Util->randCursor);
  for (int i = 0; i < kBoardCells; ++i) {
    EXPECT_EQ(sync[0].bytes[4 + i], battle.board[i].kind) << i;
    EXPECT_EQ(sync[0].bytes[66 + i], battle.board[i].nextKind) << i;
  }
  for (int row = 0; row < 2 * kHeroRowCount; ++row)
    EXPECT_EQ(IntAt(sync[0].bytes.data() + 34 + 4 * row), battle.GetRowHP(row)) << row;
  EXPECT_EQ(SentOf(ArenaSent::kTurnChange).size(), 1u);
  const SentMessage snapshot = sync[0];
  const int activeCursor = g_Util->randCursor;
  std::vector<int> activeKinds, activeNext;
  for (const _RUNE& r : battle.board) {
    activeKinds.push_back(r.kind);
    activeNext.push_back(r.nextKind);
  }

  // The passive device whose cursor went astray takes the snapshot's cursor (the network layer
  // does) and kinds, then sends its cursor again.
  NextDevice();
  StartArena(false, false);
  for (_RUNE& r : battle.board) r.kind = r.nextKind = kRuneBlocked;
  g_Util->randCursor = activeCursor;
  g_debugCnt = snapshot.len;
  std::memcpy(g_debugBuffer, snapshot.bytes.data() + 4, snapshot.len - 4);
  battle.SendMess(kArenaMessAction, kArenaActionSync, 0, 0);
  for (int i = 0; i < kBoardCells; ++i) {
    EXPECT_EQ(battle.board[i].kind, activeKinds[i]) << i;
    EXPECT_EQ(battle.board[i].nextKind, activeNext[i]) << i;
  }
  const std::vector<SentMessage> actions = SentOf(ArenaSent::kAction);
  ASSERT_FALSE(actions.empty());
  EXPECT_EQ(actions.back().a, kArenaActionCursor);
  EXPECT_EQ(actions.back().b, activeCursor);
}

TEST_F(ArenaTurn, TheServersTurnChangeHandsTheBoardToTheOtherPlayer) {
  StartArena(true, true);
  battle.boardInput = 0;
  battle.board[3].selState = kRuneSelHead;
  battle.SendMess(kArenaMessTurnChange, 1, 0, 0);
  Frame();
  EXPECT_EQ(battle.playerTurn, 0);
  EXPECT_EQ(battle.boardInput, 0);
  EXPECT_EQ(battle.turnsLeft, 29);
  EXPECT_EQ(battle.turnTimer, 1200);
  EXPECT_EQ(g_MP, 2);
  EXPECT_EQ(g_MP2, 2);
  EXPECT_NE(battle.board[3].selState, kRuneSelHead);
  EXPECT_EQ(battle.oppTurnBanner, 1);
  battle.SendMess(kArenaMessTurnChange, 0, 0, 0);
  Frame();
  EXPECT_EQ(battle.playerTurn, 1);
  EXPECT_EQ(battle.boardInput, 1);
  EXPECT_EQ(battle.myTurnBanner, 1);
}

TEST_F(ArenaTurn, APacketAheadOfTheTurnChangeWaitsForIt) {
  StartArena(true, true);
  battle.boardInput = 0;
  // The server's turn change and the opponent's first packet come in one frame.
  battle.SendMess(kArenaMessTurnChange, 1, 0, 0);
  const uint8_t start[][5] = {{10, 0, 24, 24, 0}, {10, 0, 3, 1, 0}};
  std::memcpy(g_RecvRuneBuffer, start, sizeof start);
  battle.SendMess(kArenaMessRunes, 2, 0, 0);
  EXPECT_EQ(battle.playerTurn, 1);
  EXPECT_EQ(battle.phase, kPhaseInput);
  Frame();
  EXPECT_EQ(battle.playerTurn, 0);
  Frame();
  EXPECT_EQ(battle.headIndex, 3 + kBoardCols * 1);
  EXPECT_EQ(battle.phase, kPhaseChain);
}

TEST_F(ArenaTurn, TheLastTurnIsDecidedByHpAndATieLosesForTheDeviceThatDecides) {
  struct Case {
    int own, opp;
    bool deciding;
    int result;                // kResultNone while the server's word is awaited
    std::vector<int> results;  // results this device sent (1 = a win)
  };
  const Case cases[] = {
      {300, 300, true, kResultDefeat, {}}, {300, 300, false, kResultNone, {1}},
      {300, 200, true, kResultNone, {1}},  {300, 200, false, kResultNone, {1}},
      {200, 300, true, kResultDefeat, {}}, {200, 300, false, kResultNone, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.own << " against " << c.opp << (c.deciding ? " deciding" : ""));
    StartArena(true, true);
    battle.turnsLeft = 1;
    battle.boardInput = 0;
    // The device whose turn comes with the last change decides.
    battle.playerTurn = c.deciding ? 0 : 1;
    SetSideHp(false, c.own);
    SetSideHp(true, c.opp);
    battle.SendMess(kArenaMessTurnChange, 0, 0, 0);
    Frame();
    EXPECT_EQ(battle.turnsLeft, 0);
    EXPECT_EQ(battle.result, c.result);
    EXPECT_EQ(Results(), c.results);
    NextDevice();
  }
}

TEST_F(ArenaTurn, TheTimerCountsDownAndEndsTheTurnWithoutAnAttack) {
  StartArena(true, true);
  battle.turnTimer = 61;
  Frame();  // 60: one second is shown
  EXPECT_TRUE(SentOf(ArenaSent::kTurnChange).empty());
  Frames(61);
  EXPECT_EQ(battle.turnTimer, -1000);
  EXPECT_EQ(battle.boardInput, 0);
  EXPECT_EQ(SentOf(ArenaSent::kTurnChange).size(), 1u);
  Frames(10);
  EXPECT_EQ(SentOf(ArenaSent::kTurnChange).size(), 1u);
}

TEST_F(ArenaTurn, AFallenSideEndsTheMatchAndTheResultSheetShowsTheScore) {
  // Every opponent down: the win is claimed once.
  StartArena(true, true);
  SetSideHp(true, 0);
  Frames(3);
  EXPECT_EQ(Results(), std::vector<int>{1});
  g_UserGrade = 2;
  g_MyGameScore = 100;
  g_ArenaContinueWin = 26;  // counted up by the win that was sent
  battle.SendMess(kArenaMessResult, 1, 0, 0);
  EXPECT_EQ(battle.result, kResultOver);
  // 12 for a win at grade 2 and a streak bonus of 2 x min(25, 20).
  EXPECT_EQ(battle.ArenaScoreAfter(), 100 + 12 + 40);
  battle.SendMess(kArenaMessResult, 0, 0, 0);
  EXPECT_EQ(battle.result, kResultOver);  // the first word stands
  NextDevice();

  // Its own side down on its turn: the device loses at once and claims nothing.
  StartArena(true, true);
  battle.boardInput = 0;
  SetSideHp(false, 0);
  g_ArenaContinueWin = 4;
  g_UserGrade = 5;
  g_MyGameScore = 100;
  Frame();
  EXPECT_EQ(battle.result, kResultDefeat);
  EXPECT_EQ(g_ArenaContinueWin, 0);
  EXPECT_TRUE(Results().empty());
  EXPECT_EQ(battle.ArenaScoreAfter(), 100 - 9);
}

TEST_F(ArenaTurn, WhatTheOpponentSendsOutOfRangeIsRefused) {
  StartArena(false, false);
  // Rune packets of an impossible size are refused without starting a replay.
  for (int n : {-1, 51, 1000}) {
    battle.SendMess(kArenaMessRunes, n, 0, 0);
    EXPECT_EQ(battle.logActive, 0) << n;
  }
  // Cells off the board and unknown markers are skipped; the cell after them is replayed.
  const uint8_t entries[][5] = {{10, 0, 24, 24, 0}, {10, 0, 10, 0, 0},  {10, 0, 0, 3, 0},
                                {10, 0, 24, 25, 0}, {10, 0, 200, 7, 0}, {10, 0, 2, 1, 0}};
  std::memcpy(g_RecvRuneBuffer, entries, sizeof entries);
  battle.SendMess(kArenaMessRunes, 6, 0, 0);
  Frame();
  EXPECT_EQ(battle.headIndex, 2 + kBoardCols * 1);
  EXPECT_TRUE(Logged("is neither a cell nor a marker"));
  // A credited list with a kind outside 0..4 is refused; the replayed list stays.
  g_RecvRuneCnt = 2;
  g_RecVRuneList[0] = 0;
  g_RecVRuneList[1] = 9;
  const uint8_t end[][5] = {{10, 0, 25, 25, 0}};
  std::memcpy(g_RecvRuneBuffer, end, sizeof end);
  battle.SendMess(kArenaMessRunes, 1, 0, 0);
  Frames(2);
  EXPECT_TRUE(Logged("the credited list (2 kinds) is refused"));
  EXPECT_EQ(std::count(battle.consumed, battle.consumed + kArenaCreditedMax, 9), 0);

  // Game actions naming rows outside 0..7, marks outside -1..3 and counts below 0 are ignored.
  battle.opponentFocus = -1;
  for (int v : {4, -2, 100}) battle.SendMess(kArenaMessAction, kArenaActionFocus, v, 0);
  EXPECT_EQ(battle.opponentFocus, -1);
  battle.SendMess(kArenaMessAction, kArenaActionFocus, 3, 0);
  EXPECT_EQ(battle.opponentFocus, 3);
  for (int action : {kArenaActionAwaken, kArenaActionSkill, kArenaActionAwakenEnd})
    for (int v : {-1, 8, 1 << 20}) battle.SendMess(kArenaMessAction, action, v, 0);
  battle.changeCount = 2;
  battle.SendMess(kArenaMessAction, kArenaActionChangeCount, -5, 0);
  EXPECT_EQ(battle.changeCount, 2);
  // A snapshot with a kind past 6 or a length short of a board leaves the board alone.
  const int kind0 = battle.board[0].kind;
  std::memset(g_debugBuffer, 7, kBoardCells);
  g_debugCnt = 66;
  battle.SendMess(kArenaMessAction, kArenaActionSync, 0, 0);
  g_debugCnt = 10;
  std::memset(g_debugBuffer, 1, kBoardCells);
  battle.SendMess(kArenaMessAction, kArenaActionSync, 0, 0);
  EXPECT_EQ(battle.board[0].kind, kind0);
}

TEST_F(ArenaTurn, ThePlayersOwnSpComesBackWhenTheMatchEnds) {
  g_RememberSP = 37;  // kept by the match's start
  StartArena(true, true);
  EXPECT_EQ(g_MP, 1);
  battle.SendMess(kArenaMessTurnChange, 1, 0, 0);
  Frame();
  EXPECT_EQ(g_MP, 2);
  battle.Free();
  started = false;
  EXPECT_EQ(g_MP, 37);
}

TEST_F(ArenaTurn, TheOpponentsPartyIsRangeChecked) {
  g_Dungeon = kBattleArena;
  for (int p = 0; p < kArenaOpponentCount; ++p) g_OppsiteInfo[p].hero = static_cast<int16_t>(p);
  g_OppsiteInfo[1].hero = -1;  // an empty place
  g_OppsiteInfo[2].hero = 99;  // no such hero: hero 0 fights there
  g_OppsiteInfo[3].weaponItem = 5000;
  battle.Init();
  started = true;
  EXPECT_EQ(Unit(kEnemyFirstRow + 0).unitId, 0);
  EXPECT_EQ(Unit(kEnemyFirstRow + 1).unitId, -1);
  EXPECT_EQ(Unit(kEnemyFirstRow + 2).unitId, 0);
  EXPECT_EQ(Unit(kEnemyFirstRow + 3).unitId, 3);
  EXPECT_EQ(g_OppsiteInfo[3].weaponItem, -1);
  for (int p : battle.enemyPositions) EXPECT_NE(p, kEnemyFirstRow + 1);
}

TEST_F(ArenaTurn, RowsAreMirroredBetweenTheDevices) {
  const int rows[][2] = {{0, 4}, {3, 7}, {4, 0}, {7, 3}, {-1, -1}, {8, -1}};
  for (const auto& r : rows) EXPECT_EQ(ArenaMirrorRow(r[0]), r[1]) << r[0];
}

TEST_F(ArenaTurn, AFullReplayQueueDropsThePacketAndKeepsTheRest) {
  StartArena(false, false);
  const uint8_t start[][5] = {{10, 0, 24, 24, 0}, {10, 0, 0, 0, 0}};
  std::memcpy(g_RecvRuneBuffer, start, sizeof start);
  battle.SendMess(kArenaMessRunes, 2, 0, 0);
  for (int i = 0; i < kArenaPacketQueue + 1; ++i) battle.SendMess(kArenaMessRunes, 0, 0, 0);
  EXPECT_EQ(g_NextRunePt, kArenaPacketQueue);
  EXPECT_TRUE(Logged("the replay queue is full"));
}

}  // namespace
}  // namespace arenatest

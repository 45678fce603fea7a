// Fixtures of the rune board tests: a dungeon battle past its banner with the enemies far from
// acting, boards laid out cell by cell, chains made by touches on the cells' centres, and
// captures of what the board tells a battle script.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "battle/test_battle_util.h"
#include "data/CMissionCtrlGlobals.h"

namespace battletest {

struct ScriptEvent {
  int event, a, b;
  bool operator==(const ScriptEvent& o) const { return event == o.event && a == o.a && b == o.b; }
};

// What a fake battle script is and was told.
struct FakeScript {
  bool running = false;
  bool clickMode = false;
  bool holdsFight = false;
  bool waitsAttack = false;
  std::vector<ScriptEvent> events;
  int moves = 0, releases = 0;
};
inline FakeScript& Script() {
  static FakeScript s;
  return s;
}

class RuneTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    Script() = FakeScript();
    BattleLinks links = GetBattleLinks();
    links.ScriptExists = [] { return Script().running; };
    links.ScriptRunning = [] { return Script().running; };
    links.ScriptAsk = [](int q) {
      if (q == kScriptAskClickMode) return Script().clickMode ? 1 : 0;
      if (q == kScriptAskHoldsFight) return Script().holdsFight ? 1 : 0;
      if (q == kScriptAskWaitsAttack) return Script().waitsAttack ? 1 : 0;
      return 0;
    };
    links.ScriptNotify = [](int event, int a, int b) { Script().events.push_back({event, a, b}); };
    links.ScriptTouchMove = [](int, int) { ++Script().moves; };
    links.ScriptTouchOut = [](int, int) { ++Script().releases; };
    SetBattleLinks(links);
    WriteDungeon({WavesStage(1)});
    StartDungeon();
    SkipBanners();
    HoldEnemies();
    g_MP = 5;
  }

  // No enemy acts at the next turn change, so a finished chain goes back to the input phase.
  void HoldEnemies() {
    for (int row : battle.enemyPositions)
      if (row >= 0) Unit(row).countdown = 99;
  }

  // Lays out the board row by row: '0'..'6' set a settled, uncursed cell of that kind.
  void Layout(const std::vector<std::string>& rows) { LayBoard(battle, rows); }
  _RUNE& Rune(int col, int row) { return battle.board[col + kBoardCols * row]; }

  // The centre of a plain cell, and a point at an offset inside it.
  static int CellX(int col, int offset = 30) { return 92 + 61 * col + offset; }
  static int CellY(int row, int offset = 30) { return 288 + 61 * row + offset; }

  // Touches the first cell and drags over the others, without releasing.
  void Drag(const std::vector<std::pair<int, int>>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) {
      const int x = CellX(cells[i].first), y = CellY(cells[i].second);
      if (i == 0)
        battle.TouchIn(x, y);
      else
        battle.TouchMove(x, y);
    }
  }
  void Release() { battle.TouchOut(static_cast<int>(battle.touchX), static_cast<int>(battle.touchY)); }

  std::vector<int> Consumed() const {
    return std::vector<int>(battle.consumed, battle.consumed + battle.consumedCount);
  }
  std::vector<int> KindCount() const {
    return std::vector<int>(std::begin(battle.kindCount), std::end(battle.kindCount));
  }
  // The effects of a kind now in the ring, as (x, y, a) in ring order.
  std::vector<std::vector<int>> Effects(int kind) const {
    std::vector<std::vector<int>> out;
    for (int i = 0; i < kEffectMax; ++i) {
      const _EFFECTDATA* e = g_EffectCtrl->GetEffect(i);
      if (e != nullptr && e->kind == kind) out.push_back({e->ex, e->ey, static_cast<int>(e->a)});
    }
    return out;
  }
};

}  // namespace battletest

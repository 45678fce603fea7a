// Stages of the content pack played headless with touches on the board and the skill buttons,
// from the first frame to a victory with its rewards and to a defeat with its offer to continue;
// and the same victory played twice gives the same state after every turn.
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "battle/test_combat_util.h"

namespace combattest {
namespace {

constexpr int kCellPitch = 61, kBoardLeft = 92, kBoardTop = 288;
constexpr int kButtonY = 245;  // the height this play taps the skill buttons at
// The content's first dungeon: stage 1 has three waves, stage 2 ten with a boss.
constexpr int kShortStage = 1;
constexpr int kLongStage = 2;
constexpr int kShortStageGold = 250;
constexpr int kShortStageExp = 35;
constexpr int kFrameLimit = 60000;

std::string PackDir() {
  const char* dir = std::getenv("EV_CONTENT_DIR");
  return dir != nullptr ? dir : "";
}

std::string MotionFile(int id, const char* form) {
  return "unit/battle/battle" + std::to_string(id) + "/battle_" + std::to_string(id) + "_" + form + ".mot";
}

class CombatPlay : public CombatTest {
 protected:
  // The pack's stage files; its units when it has them, fighters of the fixture otherwise.
  bool UsePack(int stage) {
    const std::filesystem::path pack(PackDir());
    if (PackDir().empty() || !std::filesystem::exists(pack / "dungeon/technical/tclist.dun")) return false;
    CDungeonInfo info;
    info.Load("dungeon/technical/tclist.dun");
    info.LoadStage(0, kDungeonTechnical);
    const _STAGEDATA* s = info.GetStage(stage);
    if (s == nullptr) return false;
    const bool packUnits = std::filesystem::exists(pack / MotionFile(0, "n"));
    const std::filesystem::path root(engine::Files::GetPackageRoot());
    for (int hero = 0; hero < 4 && packUnits; ++hero) {
      for (const char* form : {"n", "s"}) {
        if (!std::filesystem::exists(pack / MotionFile(hero, form))) continue;
        std::error_code ec;
        std::filesystem::remove(root / MotionFile(hero, form), ec);
        std::filesystem::create_symlink(pack / MotionFile(hero, form), root / MotionFile(hero, form), ec);
      }
    }
    if (!packUnits) {
      Stats monster;
      monster.hp = 60;
      monster.attack = 12;
      for (const auto& wave : s->waveMonster)
        for (int id : wave)
          if (id > 0) WriteFighter(id, monster);
    }
    return true;
  }

  static int CellX(int cell) { return kBoardLeft + kCellPitch * (cell % kBoardCols) + kCellPitch / 2; }
  static int CellY(int cell) { return kBoardTop + kCellPitch * (cell / kBoardCols) + kCellPitch / 2; }

  bool Wields(int kind) {
    for (int hero = 0; hero < 4; ++hero)
      if (combat::IsAlive(battle, hero) && Unit(hero).weaponType == kind + 1) return true;
    return false;
  }
  static bool Usable(const _RUNE& r) { return r.curse == 0 && r.lifeState == 4 && r.selState == 0; }

  // The longest chain a greedy finger finds: from a rune of a living hero's colour onto
  // neighbours of that colour, or wild ones when there is none.
  std::vector<int> PlanChain() {
    std::vector<int> best;
    for (int start = 0; start < kBoardCells; ++start) {
      const _RUNE& r = battle.board[start];
      if (r.kind > 3 || !Usable(r) || !Wields(r.kind)) continue;
      std::vector<int> path{start};
      bool used[kBoardCells] = {};
      used[start] = true;
      for (int at = start;;) {
        int next = -1;
        for (int dr = -1; dr <= 1; ++dr) {
          for (int dc = -1; dc <= 1; ++dc) {
            const int c = at % kBoardCols + dc, row = at / kBoardCols + dr;
            if (c < 0 || c >= kBoardCols || row < 0 || row >= kBoardRows) continue;
            const int n = c + kBoardCols * row;
            if (used[n] || !Usable(battle.board[n])) continue;
            if (battle.board[n].kind == r.kind) {
              if (next < 0 || battle.board[next].kind != r.kind) next = n;
            } else if (battle.board[n].kind == 5 && next < 0) {
              next = n;
            }
          }
        }
        if (next < 0) break;
        used[next] = true;
        path.push_back(next);
        at = next;
      }
      if (path.size() > best.size()) best = path;
    }
    return best;
  }

  // Awakens a hero whose gauge is full, or uses the skill of an awakened one; true when a
  // skill started.
  bool UseSkills() {
    for (int hero = 0; hero < 4; ++hero) {
      if (!combat::IsAlive(battle, hero) || g_UnitSlot->GetAwakenCount(hero) < kAwakenMax) continue;
      Tap(kButtonX + kButtonPitch * hero, kButtonY);
      if (battle.phase == kPhaseAttack) return true;
    }
    return false;
  }

  // Plays until a result; the state hash at the start of every turn of the player.
  std::vector<uint64_t> Play(bool skills) {
    std::vector<uint64_t> turns;
    bool inTurn = false;
    for (int frame = 0; frame < kFrameLimit && battle.result == kResultNone; ++frame) {
      const bool input = battle.phase == kPhaseInput && battle.playerTurn != 0 && battle.waveBanner == 0 &&
                         g_BattleProc == 0 && g_BgFadeState == 0;
      if (!input) {
        inTurn = false;
        Step();
        continue;
      }
      if (!inTurn) turns.push_back(battle.GetStateHash());
      inTurn = true;
      if (skills && UseSkills()) continue;
      const std::vector<int> chain = PlanChain();
      if (chain.empty()) {
        Step();
        continue;
      }
      battle.TouchIn(CellX(chain[0]), CellY(chain[0]));
      for (size_t i = 1; i < chain.size() && battle.phase == kPhaseChain; ++i)
        battle.TouchMove(CellX(chain[i]), CellY(chain[i]));
      battle.TouchOut(CellX(chain.back()), CellY(chain.back()));
      Step();
    }
    return turns;
  }
};

TEST_F(CombatPlay, AContentStageIsWonAndItsRewardsAreGiven) {
  if (!UsePack(kShortStage)) GTEST_SKIP() << "the content pack (EV_CONTENT_DIR) holds the stages";
  for (int hero = 0; hero < 4; ++hero) g_UnitSlot->SetLevel(hero, 30);
  const int expBefore = g_UnitSlot->GetSlot(0)->exp;
  StartDungeon(kDungeonTechnical, 0, kShortStage);
  ASSERT_EQ(battle.waveCount, 3);
  const std::vector<uint64_t> turns = Play(true);
  ASSERT_EQ(battle.result, kResultOver) << "after " << turns.size() << " turns";
  EXPECT_GT(turns.size(), 3u);
  EXPECT_EQ(battle.waveIndex, 2);
  for (int row : battle.enemyPositions) {
    if (row >= 0) {
      EXPECT_EQ(Unit(row).action, kActionDead);
    }
  }
  EXPECT_EQ(Gold(), kShortStageGold);
  EXPECT_EQ(g_UnitSlot->GetSlot(0)->exp, expBefore + kShortStageExp);
  EXPECT_EQ(g_DugeonClear[kShortStage], 2);
  // Its first drop class is a potion class: potions, whatever the chances say.
  EXPECT_GE(g_Invetory->CheckItem(2000) + g_Invetory->CheckItem(2001), 2);
  // The result screen comes up with its exit button.
  ASSERT_GE(StepUntil([&] { return battle.resultAlpha == kResultAlphaFull; }, 30), 0);
  EXPECT_EQ(battle.resultUi->GetEnable(kButtonExit), 1);
}

TEST_F(CombatPlay, AContentStageIsLostAndTheContinueIsOffered) {
  if (!UsePack(kLongStage)) GTEST_SKIP() << "the content pack (EV_CONTENT_DIR) holds the stages";
  StartDungeon(kDungeonTechnical, 0, kLongStage);
  for (int hero = 0; hero < 4; ++hero) g_UnitSlot->SetHP(hero, 1);
  Play(false);
  ASSERT_EQ(battle.result, kResultDefeat);
  for (int hero = 0; hero < 4; ++hero) EXPECT_EQ(Unit(hero).action, kActionDead) << hero;
  EXPECT_EQ(battle.resultUi->GetEnable(kButtonContinue), 1);
  EXPECT_EQ(battle.resultUi->GetEnable(kButtonLeave), 1);
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(g_DugeonClear[kLongStage], 0);
}

TEST_F(CombatPlay, TwoPlaysOfAStageAgreeAfterEveryTurn) {
  if (!UsePack(kShortStage)) GTEST_SKIP() << "the content pack (EV_CONTENT_DIR) holds the stages";
  auto run = [&] {
    for (int hero = 0; hero < 4; ++hero) g_UnitSlot->SetLevel(hero, 30);
    StartDungeon(kDungeonTechnical, 0, kShortStage);
    return Play(true);
  };
  const std::vector<uint64_t> first = run();
  ASSERT_EQ(battle.result, kResultOver);
  ASSERT_GT(first.size(), 1u);
  EXPECT_NE(first.front(), first.back());  // the hash follows the fight
  // A fresh start: every singleton, the random table and the C library's generator.
  TearDown();
  started = false;
  battle.~CGameBattle();
  new (&battle) CGameBattle();
  SetUp();
  ASSERT_TRUE(UsePack(kShortStage));
  const std::vector<uint64_t> second = run();
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace combattest

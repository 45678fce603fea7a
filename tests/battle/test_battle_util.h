// Fixtures of the battle scene tests: a package holding the content pack plus dungeon lists, stage
// files and unit motion files written byte for byte, every singleton a battle talks to, the
// frame stepping of Process and Draw, and captures of scene switches, scene messages and log lines.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/CEffectCtrl.h"
#include "battle/CFireCtrl.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "battle/test_motion_util.h"
#include "data/CDungeonInfo.h"
#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "net/CNetWorkCtrl.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/test_graphics_util.h"
#include "save/CFileManager.h"
#include "support/HookTestUtil.h"
#include "tests/support/LeBytes.h"

namespace battletest {

// Units of the fixtures: heroes 0..3 (weapon types 1..4) and two kinds of enemy.
inline constexpr int kEnemyA = 20;
inline constexpr int kEnemyB = 21;
inline constexpr int kHeroHp = 200;
inline constexpr int kEnemyHp = 50;
inline constexpr int kEnemyHpPerLevel = 10;
// Items of the fixture table.
inline constexpr int kWeaponClass = 1;
inline constexpr int kWeaponCodes[] = {100, 101, 102};

using Bytes = testsupport::LeBytes;

struct Stage {
  std::string file = "s0";
  int exp = 50, gold = 120;
  int dropClass[kStageSetSize] = {kWeaponClass, 0, 0, 0};
  int dropChance[kStageSetSize] = {100, 0, 0, 0};
  int monster[kWaveMax][kWavePlaces] = {};
  int level[kWaveMax][kWavePlaces] = {};
  int waveCount = 0;
  int background = 2;
};

inline std::vector<uint8_t> StageBytes(const Stage& s) {
  Bytes out;
  out.Text(s.file, kStageNameSize);
  out.I32(s.exp);
  out.I32(s.gold);
  out.I32(3);  // SP price
  out.I32(0);
  for (int v : s.dropClass) out.I16(v);
  for (int v : s.dropChance) out.I16(v);
  for (const auto& wave : s.monster)
    for (int v : wave) out.I16(v);
  for (const auto& wave : s.level)
    for (int v : wave) out.I16(v);
  out.I16(s.waveCount);
  out.I16(s.background);
  EXPECT_EQ(out.b.size(), static_cast<size_t>(kStageRecordBytes));
  return out.b;
}

// A list of dungeons, each with the stage files named.
inline std::vector<uint8_t> ListBytes(const std::vector<std::vector<std::string>>& dungeons) {
  Bytes out;
  out.I32(static_cast<int>(dungeons.size()));
  for (size_t d = 0; d < dungeons.size(); ++d) {
    out.Text("dungeon" + std::to_string(d), kDunNameSize);
    out.I32(0);
    out.I32(static_cast<int>(dungeons[d].size()));
    for (int i = 0; i < kDunStageMax; ++i)
      out.Text(i < static_cast<int>(dungeons[d].size()) ? dungeons[d][i] : "", kStageFileNameSize);
    out.Text("", kDunTagBytes);
  }
  return out.b;
}

// Every motion a battle unit plays, one frame each; the death motion of two frames.
inline std::vector<motiontest::Motion> BattleMotions() {
  std::vector<motiontest::Motion> m;
  for (int action : {kActionIdle, kActionWeak, kActionMove, kActionHit, kActionAttack1})
    m.push_back(motiontest::SimpleMotion(action + kActionMotionOffset, 1, 1));
  m.push_back(motiontest::SimpleMotion(kActionDead + kActionMotionOffset, 2, 0));
  return m;
}

struct Captures {
  std::vector<int> scenes;                 // SetProcess calls
  std::vector<std::vector<int>> messages;  // SendSceneMess other than to the battle
  int bannerBar = -1;
};
inline Captures& Captured() {
  static Captures c;
  return c;
}

class BattleTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    MirrorContent();
    ResetDataGlobals();
    ResetItemRosterGlobals();
    ResetMissionGlobals();
    ResetUIGlobals();
    ResetUnitGlobals();
    ResetBattleGlobals();
    ResetBattleLinks();
    Captured() = Captures();
    srand48(7);
    g_Util = new CUtil();
    g_Enc = new CEncryption();
    g_Enc->SetValue(&g_GOLD, 0);
    g_Enc->SetValue(&g_Jewel, 0);
    g_Invetory = new CInventory();
    g_Invetory->SetItemTable(ItemTable());
    g_UnitSlot = new CUnitSlot();
    g_Mission = new CMissionCtrl();
    g_UICtrl = new CUICtrl();
    g_FireCtrl = new CFireCtrl();
    g_EffectCtrl = new CEffectCtrl();
    g_FileManager = new CFileManager();
    g_FileManager->Init();
    g_NetWorkCtrl = new CNetWorkCtrl();
    g_FirstStart = 0;
    g_PlayMode = 1;
    g_PlayWorldIndex = 0;
    // The sheets the title load keeps for every battle.
    const std::pair<int, const char*> sheets[] = {{65, "pause"},      {68, "result"},      {69, "battleitem"},
                                                  {79, "battleui"},   {88, "battle_life"}, {89, "number"},
                                                  {90, "battleicon"}, {96, "targeting"}};
    for (const auto& [slot, name] : sheets) g_Grp->LoadSprite(slot, name);
    for (int id : {kGlobalMenu5, kGlobalMenu6, kGlobalMenu7}) {
      g_UICtrl->Create(kUITypeButton, id, 400, 240, 0, 0);
      g_UICtrl->SetImage(id, 65, id == kGlobalMenu5 ? 1 : (id == kGlobalMenu6 ? 3 : 2));
    }
    for (int hero = 0; hero < kPartyMax; ++hero) {
      g_UnitSlot->Insert(hero);
      g_UnitSlot->InsertParty(hero, hero);
      motiontest::Trailer t;
      t.weaponType = hero + 1;
      t.hp = kHeroHp;
      t.height = 80;
      WriteUnit(hero, t);
    }
    for (int id : {kEnemyA, kEnemyB}) {
      motiontest::Trailer t;
      t.hp = kEnemyHp;
      t.ints[3] = kEnemyHpPerLevel;  // HP per level
      t.height = 70;
      WriteUnit(id, t);
    }
    BattleLinks links;
    links.SetProcess = [](int next) { Captured().scenes.push_back(next); };
    links.ShowBarBanner = [](int show) { Captured().bannerBar = show; };
    SetBattleLinks(links);
    testhooks::SetSaveHook(&SaveHooks::SceneMessage, [](int type, int a, int b, int c) {
      CGameBattle* current = CGameBattle::GetCurrent();
      // The game container keeps type 1 (back to the field); the rest reaches the battle.
      if (type == 1 || current == nullptr)
        Captured().messages.push_back({type, a, b, c});
      else
        current->SendMess(type, a, b, c);
    });
  }

  void TearDown() override {
    if (started) battle.Free();
    testhooks::SetSaveHook(&SaveHooks::SceneMessage, nullptr);
    delete g_FileManager;
    g_FileManager = nullptr;
    delete g_NetWorkCtrl;
    g_NetWorkCtrl = nullptr;
    ResetBattleLinks();
    ResetBattleGlobals();
    ResetUnitGlobals();
    ResetUIGlobals();
    ResetMissionGlobals();
    ResetItemRosterGlobals();
    ResetDataGlobals();
    g_PlayMode = 0;
    g_PlayWorldIndex = -1;
    RenderTest::TearDown();
  }

  // The content pack's files, linked into the test's package so that fixtures can sit beside
  // them. Fixtures are written with Write below, which never writes through a link.
  void MirrorContent() {
    const char* dir = std::getenv("EV_CONTENT_DIR");
    if (dir == nullptr || !std::filesystem::is_directory(dir)) return;
    const std::filesystem::path root(engine::Files::GetPackageRoot());
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec)) {
      if (!e.is_regular_file()) continue;
      const std::filesystem::path to = root / std::filesystem::relative(e.path(), dir);
      std::filesystem::create_directories(to.parent_path(), ec);
      std::filesystem::create_symlink(e.path(), to, ec);
    }
  }
  // A fixture file; a linked file of the pack at that name is unlinked first, not overwritten.
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(engine::Files::GetPackageRoot()) / name, ec);
    package.Write(name, bytes);
  }

  static std::vector<_ITEMDATA> ItemTable() {
    std::vector<_ITEMDATA> table;
    auto add = [&](int code, int kind, int dropClass) {
      _ITEMDATA item{};
      item.code = static_cast<int16_t>(code);
      item.kind = static_cast<int16_t>(kind);
      item.dropClass = static_cast<int16_t>(dropClass);
      item.equipPos = 1;
      table.push_back(item);
    };
    add(0, kItemKindStackFirst, 0);
    for (int code : kWeaponCodes) add(code, kItemKindEquip, kWeaponClass);
    add(2000, 3, 0);
    add(2001, 3, 0);
    add(2200, 3, 0);
    for (int code = 3000; code < 3020; ++code) add(code, 3, 0);
    return table;
  }

  void WriteUnit(int id, motiontest::Trailer t) {
    t.unitId = id;
    Write("unit/battle/battle" + std::to_string(id) + "/battle_" + std::to_string(id) + "_n.mot",
          motiontest::MotionFileBytes(BattleMotions(), 0, t));
  }

  // Writes the technical list with one dungeon of the given stages.
  void WriteDungeon(const std::vector<Stage>& stages, int type = kDungeonTechnical) {
    static const char* const lists[] = {"dungeon/technical/tclist.dun", "dungeon/raid/raidlist.dun",
                                        "dungeon/event/eventlist.dun"};
    static const char* const folders[] = {"dungeon/technical/", "dungeon/raid/", "dungeon/event/"};
    std::vector<std::string> names;
    for (const Stage& s : stages) {
      names.push_back(s.file);
      Write(std::string(folders[type]) + s.file + ".btl", StageBytes(s));
    }
    Write(lists[type], ListBytes({names}));
  }

  // A stage of `waves` waves, each with enemies at positions 0 and 1.
  static Stage WavesStage(int waves, const char* file = "s0") {
    Stage s;
    s.file = file;
    s.waveCount = waves;
    for (int w = 0; w < waves; ++w) {
      s.monster[w][0] = kEnemyA;
      s.monster[w][1] = kEnemyB;
      s.level[w][0] = w;
    }
    return s;
  }

  void StartDungeon(int type = kDungeonTechnical, int page = 0, int stage = 0) {
    g_Dungeon = kBattleDungeon;
    g_DungeonType = type;
    g_DungeonPage = page;
    g_DungeonIdx = stage;
    battle.Init();
    started = true;
  }

  // One frame as the game container runs it.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      renderer.BeginFrame();
      battle.Process();
      battle.Draw();
      g_ProcTimer = (g_ProcTimer + 1) % 65536;
    }
  }
  // Frames until `done` holds, at most `limit`; the frames taken, or -1.
  template <typename F>
  int StepUntil(F done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      Step();
    }
    return done() ? limit : -1;
  }
  void SkipBanners() {
    ASSERT_GE(StepUntil([&] { return battle.waveBanner == 0 && g_BattleProc == 0; }), 0);
  }
  void Tap(int x, int y) {
    battle.TouchIn(x, y);
    battle.TouchOut(x, y);
  }
  // A result or pause button: pressed, released, and the frames its click takes.
  void Click(int id) {
    ASSERT_TRUE(HasSheet(65) && HasSheet(68))
        << "the content pack (EV_CONTENT_DIR) holds the button pictures";
    const Point2D at = battle.resultUi->GetPos(id);
    Tap(static_cast<int>(at.x), static_cast<int>(at.y));
    Step(30);
  }

  // The player's side attacked and every enemy of the wave took lethal damage.
  void KillWave() {
    for (int row : battle.enemyPositions)
      if (_UNITDATA* u = battle.units->GetUnit(row)) u->hp = 0;
    battle.phase = kPhaseAttack;
    battle.phaseTimer = 0;
  }
  _UNITDATA& Unit(int row) { return *battle.units->GetUnit(row); }
  int HeroHp(int hero) const { return g_UnitSlot->GetHP(hero); }
  int Gold() const { return g_Enc->GetValue(&g_GOLD); }
  int Jewels() const { return g_Enc->GetValue(&g_Jewel); }
  bool Logged(const std::string& text) const {
    for (const std::string& l : log.lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // Quads drawn from a sheet (one frame of it, or any with -1) since the frame began.
  int QuadsOf(int sheet, int frame = -1) const {
    const SpriteSheet* s = g_Grp->GetSheet(sheet);
    if (s == nullptr || s->texture == engine::kNoTexture) return 0;
    int n = 0;
    for (const engine::DrawRecord& r : renderer.GetLog()) {
      if (r.kind != engine::DrawKind::kQuad || r.quad.texture != s->texture) continue;
      if (frame >= 0) {
        if (frame >= static_cast<int>(s->frames.size())) continue;
        const SpriteFrame& f = s->frames[frame];
        const float u = std::min({r.quad.corner[0].u, r.quad.corner[1].u, r.quad.corner[2].u});
        const float v = std::min({r.quad.corner[0].v, r.quad.corner[1].v, r.quad.corner[2].v});
        // The Recording renderer logs texture coordinates in pixels of the sheet's picture.
        if (std::abs(u - f.x) > 0.5f || std::abs(v - f.y) > 0.5f) continue;
      }
      ++n;
    }
    return n;
  }
  // Sheets the content pack may lack: checks of their drawing are skipped without them.
  static bool HasSheet(int sheet) {
    const SpriteSheet* s = g_Grp->GetSheet(sheet);
    return s != nullptr && s->frameCount > 0;
  }

  static constexpr int kGlobalMenu5 = 5, kGlobalMenu6 = 6, kGlobalMenu7 = 7;
  LogCapture log;
  CGameBattle battle;
  bool started = false;
};

// Lays out the board row by row: '0'..'6' set a settled cell of that kind, with the same rune
// under it.
inline void LayBoard(CGameBattle& battle, const std::vector<std::string>& rows) {
  for (int r = 0; r < kBoardRows && r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < kBoardCols && c < static_cast<int>(rows[r].size()); ++c) {
      _RUNE& rune = battle.board[c + kBoardCols * r];
      rune = _RUNE{};
      rune.kind = rune.nextKind = rows[r][c] - '0';
      rune.lifeState = kRuneLifeSettled;
      rune.col = c;
      rune.row = r;
    }
}

}  // namespace battletest

// Fuzzes a real battle: a hostile stage file and a hostile unit file (the enemies', and with the
// first byte's low bit also the first hero's) are loaded by the battle itself, which then plays a
// few hundred frames of chains drawn across the rune board and taps on the result screen. The
// sanitizers watch the rules' arithmetic and memory; the checks watch what the screen shows.
//
// Input: one flag byte, a little-endian 16-bit length, that many stage bytes, then the unit file.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/CEffectCtrl.h"
#include "battle/CFireCtrl.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "data/CDungeonInfo.h"
#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/NullAudio.h"
#include "engine/RecordingRenderer.h"
#include "frame/GameHooks.h"
#include "fuzz/support/FuzzBattleWorld.h"
#include "fuzz/support/FuzzCheck.h"
#include "net/CNetWorkCtrl.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Graphics.h"
#include "save/CFileManager.h"
#include "tests/support/LeBytes.h"

using fuzzsupport::Check;
using fuzzsupport::HeroFile;
using fuzzsupport::Package;
using fuzzsupport::World;

namespace {

constexpr int kHeroes = fuzzsupport::kBattleWorldHeroes;
constexpr int kFrames = 360;
constexpr int kFallbackEnemy = 20;
constexpr int kBoardCols = 10, kBoardRows = 3, kCellSize = 61, kFirstCellX = 124, kFirstCellY = 322;

std::vector<uint8_t> ListFile() {
  testsupport::LeBytes out;
  out.I32(1);
  out.Text("fuzz", kDunNameSize);
  out.I32(0);
  out.I32(1);
  for (int i = 0; i < kDunStageMax; ++i) out.Text(i == 0 ? "fuzz" : "", kStageFileNameSize);
  out.Text("", kDunTagBytes);
  return out.b;
}

// Before frame `frame`: a chain across one row of the board every 60 frames, and taps where the
// result screen's buttons sit.
void Touch(CGameBattle& battle, int frame) {
  const int period = frame % 60;
  const int row = (frame / 60) % kBoardRows;
  const int y = kFirstCellY + kCellSize * row;
  if (period == 0) battle.TouchIn(kFirstCellX, y);
  if (period > 0 && period < kBoardCols) battle.TouchMove(kFirstCellX + kCellSize * period, y);
  if (period == kBoardCols) battle.TouchOut(kFirstCellX + kCellSize * (kBoardCols - 1), y);
  if (period == 30 && battle.result != kResultNone) {
    battle.TouchIn(300 + 100 * row, 400);
    battle.TouchOut(300 + 100 * row, 400);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  static engine::NullAudio audio;
  static engine::RecordingRenderer renderer;
  static const Package package("ev_fuzz_battle");
  static const bool ready = [] {
    engine::SetAudio(&audio);
    engine::Files::SetPackageRoot(package.Root());
    package.Write("dungeon/technical/tclist.dun", ListFile());
    return true;
  }();
  (void)ready;
  if (size < 3) return 0;

  const uint8_t flags = bytes[0];
  const size_t stageLen = std::min<size_t>(bytes[1] | (bytes[2] << 8), size - 3);
  const std::vector<uint8_t> stage(bytes + 3, bytes + 3 + stageLen);
  const std::vector<uint8_t> unit(bytes + 3 + stageLen, bytes + size);
  package.Write("dungeon/technical/fuzz.btl", stage);
  package.RemoveUnits();
  for (int hero = 0; hero < kHeroes; ++hero) package.WriteUnit(hero, HeroFile(hero, hero + 1));
  if ((flags & 1) != 0) package.WriteUnit(0, unit);
  // The hostile unit file stands for every enemy the stage names.
  _STAGEDATA s{};
  DataFileCtrl reader;
  reader.OpenMemory(stage.data(), stage.size(), false);
  bool named = false;
  if (CDungeonInfo::ReadStage(reader, &s)) {
    for (int w = 0; w < s.waveCount; ++w)
      for (int id : s.waveMonster[w])
        if (id >= kHeroes && id < 10000) {
          package.WriteUnit(id, unit);
          named = true;
        }
  }
  if (!named) package.WriteUnit(kFallbackEnemy, unit);

  {
    World world(&renderer);
    CGameBattle battle;
    g_Dungeon = kBattleDungeon;
    g_DungeonType = g_DungeonPage = g_DungeonIdx = 0;
    battle.Init();
    for (int frame = 0; frame < kFrames; ++frame) {
      Touch(battle, frame);
      renderer.BeginFrame();
      battle.Process();
      battle.Draw();
      g_ProcTimer = (g_ProcTimer + 1) % 65536;
      Check(battle.waveIndex >= 0 && battle.waveIndex <= kWaveMax);
      for (int hero = 0; hero < kHeroes; ++hero) Check(g_UnitSlot->GetHP(hero) >= 0);
    }
    battle.Free();
  }
  return 0;
}

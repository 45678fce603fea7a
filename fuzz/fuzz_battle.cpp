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
#include "fuzz/support/FuzzCheck.h"
#include "net/CNetWorkCtrl.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Graphics.h"
#include "save/CFileManager.h"
#include "tests/support/LeBytes.h"

using fuzzsupport::Check;

namespace {

constexpr int kHeroes = 4;
constexpr int kFrames = 360;
constexpr int kFallbackEnemy = 20;
constexpr int kBoardCols = 10, kBoardRows = 3, kCellSize = 61, kFirstCellX = 124, kFirstCellY = 322;

// A hero that can play every action: one frame a motion, one sprite piece a frame.
std::vector<uint8_t> HeroFile(int unitId, int weaponType) {
  testsupport::LeBytes out;
  const int actions[] = {kActionIdle, kActionWeak, kActionMove, kActionDead, kActionHit, kActionAttack1};
  out.I16(static_cast<int>(std::size(actions)));
  out.I16(0);
  for (int action : actions) {
    out.I16(action + kActionMotionOffset);
    out.I16(0);
    out.I16(1);
    for (int v : {0, 0, kMotionLayerYOffset - 40, 0, 0, 0, 0, 0, 4, -4}) out.I16(v);
    // No movement, a melee hit mark on the attack, no missile, no sound, three steps.
    for (int v : {0, 0, action == kActionAttack1 ? 1 : 0, 0, 0, 1}) out.I16(v);
  }
  for (int v : {unitId, weaponType, 0, 0}) out.I16(v);
  for (int v : {300, 30, 10, 5, 10, 3, 2, 1, 10, 150, 0}) out.I32(v);
  out.Text("hero", 40);
  out.I16(90);
  out.I16(100);
  for (int i = 0; i < 12; ++i) out.I16(0);
  return out.b;
}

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

class Package {
 public:
  Package() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ev_fuzz_battle_XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr);
    m_root = pattern;
    Write("dungeon/technical/tclist.dun", ListFile());
  }
  ~Package() {
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  const std::string& Root() const { return m_root; }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::filesystem::path path = std::filesystem::path(m_root) / name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void WriteUnit(int id, const std::vector<uint8_t>& bytes) const {
    const std::string n = std::to_string(id);
    Write("unit/battle/battle" + n + "/battle_" + n + "_n.mot", bytes);
  }
  void RemoveUnits() const {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(m_root) / "unit", ec);
  }

 private:
  std::string m_root;
};

// Every singleton a battle talks to, made for one input and taken down after it.
class World {
 public:
  explicit World(engine::Renderer* renderer) {
    ResetRenderGlobals(renderer);
    ResetDataGlobals();
    g_Korean = 1;
    srand48(1);
    g_Util = new CUtil();
    g_Enc = new CEncryption();
    g_Enc->SetValue(&g_GOLD, 0);
    g_Enc->SetValue(&g_Jewel, 0);
    g_Invetory = new CInventory();
    g_UnitSlot = new CUnitSlot();
    for (int hero = 0; hero < kHeroes; ++hero) {
      g_UnitSlot->Insert(hero);
      g_UnitSlot->InsertParty(hero, hero);
    }
    g_Mission = new CMissionCtrl();
    g_UICtrl = new CUICtrl();
    g_FireCtrl = new CFireCtrl();
    g_EffectCtrl = new CEffectCtrl();
    g_FileManager = new CFileManager();
    g_FileManager->Init();
    g_NetWorkCtrl = new CNetWorkCtrl();
    g_FirstStart = 0;
    g_PlayMode = 1;
    InstallGameHooks();
    // The game container hands the battle's own messages back to it.
    SaveHooks hooks = GetSaveHooks();
    hooks.SceneMessage = [](int type, int a, int b, int c) {
      if (CGameBattle* battle = CGameBattle::GetCurrent(); battle != nullptr && type != 1)
        battle->SendMess(type, a, b, c);
    };
    SetSaveHooks(hooks);
  }
  ~World() {
    ResetSaveHooks();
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
    ResetRenderGlobals(nullptr);
  }
};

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
  static const Package package;
  static const bool ready = [] {
    engine::SetAudio(&audio);
    engine::Files::SetPackageRoot(package.Root());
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

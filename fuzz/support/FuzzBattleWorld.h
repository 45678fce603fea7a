// What the battle fuzz targets share: a hero file that plays every action, a throw-away content
// folder, and every singleton a battle talks to, made for one input and taken down after it.
#pragma once

#include <stdlib.h>

#include <cstdint>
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
#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "frame/GameHooks.h"
#include "fuzz/support/FuzzCheck.h"
#include "net/CNetWorkCtrl.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Graphics.h"
#include "save/CFileManager.h"
#include "tests/support/LeBytes.h"

namespace fuzzsupport {

// The party of a fuzzed battle: heroes 0 to 3 in places 0 to 3.
inline constexpr int kBattleWorldHeroes = 4;

// A hero that can play every action: one frame a motion, one sprite piece a frame.
inline std::vector<uint8_t> HeroFile(int unitId, int weaponType) {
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

class Package {
 public:
  // A fresh folder under the system's temporary one, named from `prefix`.
  explicit Package(const char* prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
    fuzzsupport::Check(mkdtemp(pattern.data()) != nullptr);
    m_root = pattern;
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
    for (int hero = 0; hero < kBattleWorldHeroes; ++hero) {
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

}  // namespace fuzzsupport

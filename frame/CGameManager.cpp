// The game container's flow: which sub-scene starts, the switch between field and battle at the
// end of a Draw, the release of the field objects, and the routing of the game's messages.
#include "frame/CGameManager.h"

#include "battle/BattleSheets.h"
#include "battle/CFireCtrl.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CUnitCtrl.h"
#include "data/CMissionCtrl.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "engine/FrameAllocations.h"
#include "engine/Log.h"
#include "field/CAStar.h"
#include "field/CFieldItem.h"
#include "field/CGameFieldMode.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "render/CQuestBox.h"
#include "render/Graphics.h"
#include "render/Sound.h"
#include "save/CFileManager.h"

namespace {

constexpr int kMissionDefeat = 4;
constexpr int kReadySound = 41;

// The field battle's start banner.
constexpr int kBannerStart = 1;
// SendMess copies this and the text position into the banner globals at each field battle's start,
// so a banner always begins from the same place.
constexpr int kBannerBandY = -60;
constexpr int kBannerTextX = -350;

// The messages the container handles itself or passes on in a cut form.
constexpr int kMessProjectile = 3;
constexpr int kMessToBattle = 7;
// Types up to this one reach the sub-scene only if SendMess has a case that forwards them.
constexpr int kMessLastIgnored = 100;

// Sheets the game uses and releases with the container.
constexpr int kStartLightSheet = 67;
// Init loads only the first two of these; the other two are loaded elsewhere but still released by
// Free.
constexpr int kReleasedSheets[] = {kStartTextSheet, kStartLightSheet, kControllerSheet, 704};

CGameManager::SubSceneFactory g_SubSceneFactory = nullptr;

// Without a factory, any mode other than kPlayBattle gives the field scene.
IProcess* MakeSubScene(int mode) {
  if (g_SubSceneFactory != nullptr) return g_SubSceneFactory(mode);
  if (mode == kPlayBattle) return new CGameBattle();
  return new CGameFieldMode();
}

bool PlaysBattlesOnly() {
  return g_Dungeon == kBattleDungeon || g_Dungeon == kBattleArena;
}

// Takes the pointer by reference so the global itself becomes null, which makes a repeated call
// harmless.
template <class T>
void FreeAndDelete(T*& object) {
  if (object == nullptr) return;
  object->Free();
  delete object;
  object = nullptr;
}

template <class T>
void Delete(T*& object) {
  delete object;
  object = nullptr;
}

}  // namespace

void CGameManager::SetSubSceneFactory(SubSceneFactory factory) {
  g_SubSceneFactory = factory;
}

// After Free the pointer is already null and nothing is deleted here.
CGameManager::~CGameManager() {
  delete m_SubScene;
}

void CGameManager::DropSubScene() {
  if (m_SubScene == nullptr) return;
  engine::MarkSceneWork();
  m_SubScene->Free();
  delete m_SubScene;
  m_SubScene = nullptr;
}

// m_SubScene is set before Init runs, so a message sent from inside Init already reaches the new
// scene.
void CGameManager::StartSubScene(int mode) {
  engine::MarkSceneWork();
  SheetBatch sheets;
  m_SubScene = MakeSubScene(mode);
  if (m_SubScene != nullptr) m_SubScene->Init();
}

void CGameManager::Init() {
  SheetBatch sheets;
  engine::Log("DETA2");
  g_Grp->LoadSprite(kStartTextSheet, "battlestarttext");
  g_Grp->LoadSprite(kStartLightSheet, "battlelight");
  // A repeated Init releases the scene of the previous one before making its own.
  DropSubScene();
  g_PlayMode = PlaysBattlesOnly() ? kPlayBattle : kPlayField;
  engine::Log("DETA3");
  m_SubScene = MakeSubScene(g_PlayMode);
  engine::Log("DETA4");
  if (m_SubScene != nullptr) m_SubScene->Init();
  engine::Log("DETA5");
}

void CGameManager::Process() {
  if (m_SubScene != nullptr) m_SubScene->Process();
}

void CGameManager::TouchIn(int x, int y) {
  if (m_SubScene != nullptr) m_SubScene->TouchIn(x, y);
}

void CGameManager::TouchOut(int x, int y) {
  if (m_SubScene != nullptr) m_SubScene->TouchOut(x, y);
}

void CGameManager::TouchMove(int x, int y) {
  if (m_SubScene != nullptr) m_SubScene->TouchMove(x, y);
}

// The switch waits until the sub-scene's Draw has returned, because a scene may request it from
// its own code and must not be deleted while that code runs. The request is cleared before the new
// scene starts, so one made during its Init survives until the next Draw.
void CGameManager::Draw() {
  if (m_SubScene != nullptr) m_SubScene->Draw();
  if (m_NextMode == kNoNextMode) return;
  g_PlayMode = m_NextMode;
  m_NextMode = kNoNextMode;
  DropSubScene();
  StartSubScene(g_PlayMode);
  // Every field battle, the prologue's (no world, played as kind 3) as the chapters', leaves its
  // monster beaten.
  if (g_PlayMode == kPlayField && !PlaysBattlesOnly() && g_BattleIndx != -1) MarkFieldUnitDefeated();
}

// Back on the field after a battle that a touched field unit started: that unit is beaten and,
// unless a script keeps it there, leaves the field.
void CGameManager::MarkFieldUnitDefeated() {
  // The index is used up before the lookup, so a unit that is not found is not looked for again on
  // the next return to the field.
  const int row = g_BattleIndx;
  g_BattleIndx = -1;
  _UNITDATA* unit = g_UnitCtrl != nullptr ? g_UnitCtrl->GetUnit(row) : nullptr;
  if (unit == nullptr) {
    engine::Log("field unit %d of the finished battle is not on the field", row);
    return;
  }
  unit->defeated = 1;
  // The mission check needs the unit's id, so it comes before the id is overwritten with -1.
  if (g_Mission != nullptr) g_Mission->CheckMission(kMissionDefeat, unit->unitId, 0);
  unit->unitId = -1;
}

void CGameManager::Free() {
  // The sub-scene goes first, while the field objects its Free may use still exist.
  DropSubScene();
  FreeAndDelete(g_Script);
  FreeAndDelete(g_MapCtrl);
  FreeAndDelete(g_UnitCtrl);
  Delete(g_Aster);
  Delete(g_FieldItem);
  Delete(g_Box);
  for (int sheet : kReleasedSheets) g_Grp->UnloadSprite(sheet);
}

// A case that breaks forwards the message with whatever arguments it left intact; one that returns
// ends it here. The result is 0 either way.
int CGameManager::SendMess(int type, int a, int b, int c) {
  switch (type) {
    case 0:
    case 24:
    case 35:
      break;
    case kMessPlayMode:
      // Only the banner is set up here; the battle scene replaces the field after kMessToBattle
      // arrives. With b = 12, g_BattleIndx becomes 12, and the return to the field marks unit 12
      // as defeated.
      if (a == kPlayBattle) {
        g_BattleProc = kBannerStart;
        g_BattleIndx = b;
        g_BattleRectY1 = kBannerBandY;
        g_BattleFade = 0;
        g_BattleTextX = kBannerTextX;
        g_Sound->Play(kReadySound, false);
      } else if (a == kPlayField) {
        m_NextMode = a;
      } else {
        engine::Log("SendMess(1, %d): no such play mode", a);
      }
      // A pending mission save is written and sent with any play-mode message, even one with an
      // unknown mode; clearing the flag keeps it to once.
      if (g_MissionPakcetRegist) {
        engine::Log("MSAVE_4");
        g_FileManager->SaveMission();
        g_NetWorkCtrl->RegistPacket(kPacketMissionSave, -1, -1, -1);
        g_MissionPakcetRegist = 0;
      }
      return 0;
    case kMessProjectile:
      // The index is checked against kFireMax before use; a valid one is dropped silently while no
      // g_FireCtrl exists.
      if (a < 0 || a >= kFireMax) {
        engine::Log("SendMess(3, %d): no such projectile", a);
      } else if (g_FireCtrl != nullptr) {
        g_FireCtrl->CreateFromFire(a, b);
      }
      return 0;
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 11:
    case 12:
      // For these types the sub-scene sees only a.
      b = 0;
      c = 0;
      break;
    case kMessToBattle:
      m_NextMode = kPlayBattle;
      return 0;
    case 10:
    case 27:
      c = 0;
      break;
    case 13:
    case 15:
      a = 0;
      b = 0;
      c = 0;
      break;
    default:
      // Type 50 has no case and stops here, while 101 goes on with a, b and c unchanged.
      if (type <= kMessLastIgnored) return 0;
      break;
  }
  if (m_SubScene != nullptr) m_SubScene->SendMess(type, a, b, c);
  return 0;
}

// The client and the server together on loopback, both real: the game's network controller on the
// fake clock (the test plays the frame loop), the game's roster, inventory, missions and the
// progress state the answers replace, and a LocalGameServer with its SQLite store.
#pragma once

#include <cstring>
#include <vector>

#include "ServerFixture.h"
#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/ListData.h"
#include "data/SaveHooks.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "net/AccountGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "net/NetProgressLinks.h"
#include "render/CQuestBox.h"

namespace servertest {

struct SceneMess {
  int type, a, b, c;
};

// Everything the account messages carry, as the device holds it.
struct DeviceState {
  int storyOpen[kNetStoryChapters] = {};
  int storyUse[kNetStoryChapters] = {};
  uint8_t stageClear[kNetStageClears] = {};
  uint8_t dungeonClear[kNetDungeonClears] = {};
  _TIMERDATA raidTimes[kNetRaidCount] = {};
  _TIMERDATA eventTimes[kNetEventCount][kNetEventEntries] = {};
  int64_t raidTimer[kNetRaidCount] = {};
  int64_t eventTimer[kNetEventCount][kNetEventEntries] = {};
  char nickName[100] = {};
  uint8_t noti[64] = {};
  int reStart = 0;
  uint8_t exitGame = 0;
  int64_t spChargeTimer = 0;
};

class LoopbackTest : public ServerTest {
 protected:
  static constexpr int kItemKinds = 30;

  void SetUp() override {
    ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine::SetClock(&m_Clock);
    engine::SetLogSink([this](std::string_view line) { clientLog.emplace_back(line); });
    ResetNetGlobals();
    ResetAccountGlobals();
    ResetMissionGlobals();
    g_Dungeon = 0;
    g_Enc = new CEncryption();
    g_Enc->SetValue(&g_GOLD, 0);
    g_Enc->SetValue(&g_Jewel, 0);
    NewDevice();
    const char names[] = "a;b;c;d;e;f;g;h;";
    CUtil::ParseListData(&g_UnitName, names, static_cast<int>(sizeof names - 1));
    InstallLinks(&device);
    s_Mess = &mess;
    SaveHooks hooks;
    hooks.SceneMessage = [](int type, int a, int b, int c) { s_Mess->push_back({type, a, b, c}); };
    hooks.RegistPacket = &CNetWorkCtrl::RegistRequest;
    SetSaveHooks(hooks);
    CNetWorkCtrl::SetRequestQueueOnline(true);
    CNetWorkCtrl::SetGameServer("127.0.0.1", Port());
    ctrl = new CNetWorkCtrl();
    g_NetWorkCtrl = ctrl;
  }

  void TearDown() override {
    delete ctrl;
    ctrl = nullptr;
    g_NetWorkCtrl = nullptr;
    delete g_NetWorkBox;
    g_NetWorkBox = nullptr;
    delete g_Box;
    g_Box = nullptr;
    CNetWorkCtrl::SetRequestQueueOnline(false);
    CNetWorkCtrl::SetGameServer("127.0.0.1", kGameServerPort);
    ResetSaveHooks();
    SetNetProgressLinks(NetProgressLinks{});
    CUtil::ParseListFree(&g_UnitName);
    delete g_UnitSlot;
    g_UnitSlot = nullptr;
    delete g_Invetory;
    g_Invetory = nullptr;
    delete g_Enc;
    g_Enc = nullptr;
    engine::SetLogSink(nullptr);
    engine::SetClock(nullptr);
    ServerTest::TearDown();
  }

  // A device with nothing on it: an empty roster and inventory (the item table loaded).
  void NewDevice() {
    delete g_UnitSlot;
    delete g_Invetory;
    g_UnitSlot = new CUnitSlot();
    g_Invetory = new CInventory();
    std::vector<_ITEMDATA> table(kItemKinds);
    for (int i = 0; i < kItemKinds; ++i) table[static_cast<size_t>(i)].code = static_cast<int16_t>(i);
    g_Invetory->SetItemTable(std::move(table));
  }

  static void InstallLinks(DeviceState* d) {
    NetProgressLinks l;
    l.storyModeOpen = d->storyOpen;
    l.storyModeUse = d->storyUse;
    l.dugeonClear = d->stageClear;
    l.dugeonTitleClear = d->dungeonClear;
    l.raidTimeData = d->raidTimes;
    l.eventTimeData = &d->eventTimes[0][0];
    l.raidTimer = d->raidTimer;
    l.eventTimer = &d->eventTimer[0][0];
    l.nickName = d->nickName;
    l.nickNameSize = sizeof d->nickName;
    l.notiMessage = d->noti;
    l.notiMessageSize = sizeof d->noti;
    l.reStart = &d->reStart;
    l.exitGame = &d->exitGame;
    l.spChargeTimer = &d->spChargeTimer;
    SetNetProgressLinks(l);
  }

  // Plays frames of 50 ms of game time until the queue has drained and the connection closed,
  // giving the real server real time to answer.
  bool Settle(int frames = 4000) {
    for (int i = 0; i < frames; ++i) {
      m_Clock.AdvanceMillis(50);
      ctrl->Process();
      if (g_NetWorkBox != nullptr) return false;
      if (ctrl->m_TotalPacketPt == 0 && ctrl->isNetWork() == 0 && ctrl->GetState() != kSocketOpen)
        return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return false;
  }

  uint64_t Account() const {
    uint64_t id = 0;
    std::memcpy(&id, g_UserID, sizeof id);
    return id;
  }

  CNetWorkCtrl* ctrl = nullptr;
  DeviceState device;
  std::vector<SceneMess> mess;
  std::vector<std::string> clientLog;

 private:
  engine::FakeClock m_Clock;
  static inline std::vector<SceneMess>* s_Mess = nullptr;
};

}  // namespace servertest

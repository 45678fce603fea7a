// The account-message tests' fixture: the network fixture plus a roster, an inventory with a
// small item table, a unit table of eight heroes, the progress state the answers replace, and
// the scene messages the handlers send.
#pragma once

#include <cstring>
#include <vector>

#include "NetTestUtil.h"
#include "data/CInventory.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUtil.h"
#include "data/ListData.h"
#include "data/SaveHooks.h"
#include "net/AccountGlobals.h"
#include "net/NetProgressLinks.h"
#include "proto/AccountMessages.h"

namespace nettest {

// Prepares the game state that the account handlers write to and records what they do with it.
// SetUp starts the network fixture, resets the globals, allocates the roster and inventory, and
// points the progress links at the fixture's own arrays, so a handler's writes land in members a
// test can read. A test wraps a body in an Answer and hands its view to a handler, then looks at
// those members, at the scene messages in mess and at the requests from Queued. TearDown clears
// the hooks and links before the base fixture deletes the controller.
struct SceneMess {
  int type, a, b, c;
};

class AccountTest : public NetCtrlTest {
 protected:
  static constexpr int kItemKinds = 20;
  static constexpr int kHeroKinds = 8;

  void SetUp() override {
    NetCtrlTest::SetUp();
    ResetAccountGlobals();
    ResetMissionGlobals();
    g_UnitSlot = new CUnitSlot();
    g_Invetory = new CInventory();
    g_Invetory->SetItemTable(std::vector<_ITEMDATA>(kItemKinds));
    // Eight names, each ended by a semicolon, to match kHeroKinds. The length passed leaves out
    // the string's closing zero: 17 bytes in the array, 16 given to the parser.
    const char names[] = "a;b;c;d;e;f;g;h;";
    CUtil::ParseListData(&g_UnitName, names, static_cast<int>(sizeof names - 1));
    NetProgressLinks l;
    l.storyModeOpen = storyOpen;
    l.storyModeUse = storyUse;
    l.dugeonClear = stageClear;
    l.dugeonTitleClear = dungeonClear;
    l.raidTimeData = raidTimes;
    l.eventTimeData = &eventTimes[0][0];
    l.raidTimer = raidTimer;
    l.eventTimer = &eventTimer[0][0];
    l.nickName = nickName;
    l.nickNameSize = sizeof nickName;
    l.notiMessage = noti;
    l.notiMessageSize = sizeof noti;
    l.reStart = &reStart;
    l.exitGame = &exitGame;
    SetNetProgressLinks(l);
    // The hook below captures nothing, so it can reach this test's vector only through the static
    // pointer, which has to be set before a message arrives.
    s_Mess = &mess;
    SaveHooks hooks;
    hooks.SceneMessage = [](int type, int a, int b, int c) { s_Mess->push_back({type, a, b, c}); };
    SetSaveHooks(hooks);
  }

  void TearDown() override {
    ResetSaveHooks();
    SetNetProgressLinks(NetProgressLinks{});
    CUtil::ParseListFree(&g_UnitName);
    delete g_UnitSlot;
    g_UnitSlot = nullptr;
    delete g_Invetory;
    g_Invetory = nullptr;
    NetCtrlTest::TearDown();
  }

  // A received answer around `body`.
  struct Answer {
    Bytes bytes;
    Answer(int32_t code, const Bytes& body) : bytes(proto::kHeaderSize + body.size()) {
      proto::Header h;
      h.length = static_cast<int32_t>(body.size());
      h.code = code;
      proto::WriteHeader(bytes.data(), h);
      if (!body.empty()) std::memcpy(bytes.data() + proto::kHeaderSize, body.data(), body.size());
    }
    proto::PacketView View() const { return proto::PacketView(bytes.data(), bytes.size()); }
  };

  // The keys the queue holds, in order.
  std::vector<int> Queued() const {
    // Entries from m_TotalPacketPt onwards are not part of the queue, so a test can empty it by
    // setting that count to 0.
    return std::vector<int>(ctrl->m_PacketCode, ctrl->m_PacketCode + ctrl->m_TotalPacketPt);
  }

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
  std::vector<SceneMess> mess;

 private:
  static inline std::vector<SceneMess>* s_Mess = nullptr;
};

}  // namespace nettest

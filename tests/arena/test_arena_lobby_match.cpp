// The arena screen's start against the real game server on loopback: the whole game pressing its
// own buttons asks for a match through the request queue and shows the matching screen; alone it
// gives up after twenty seconds or is cancelled with nothing spent, and with an opponent (a bare protocol
// client on the same server) it enters the game scene in arena mode only once the match data came, its ticket
// spent then.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "frame/CGameManager.h"
#include "lobby/CArenaScreen.h"
#include "lobby/LobbyTestUtil.h"
#include "net/AccountGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "proto/ArenaMessages.h"
#include "proto/Messages.h"
#include "proto/Packet.h"
#include "render/CUICtrl.h"
#include "server/GameServer.h"
#include "server/RawClient.h"
#include "server/ServerLog.h"

namespace lobbytest {
namespace {

constexpr uint64_t kPlayer = 0x00C0000000000011ull;
constexpr uint64_t kRival = 0x00D0000000000022ull;

class ArenaLobbyMatch : public LobbyTest {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/ev_arena_lobby_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_Dir = dir;
    server::SetLogSink([this](std::string_view line) {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_ServerLog.emplace_back(line);
    });
    server::ServerConfig config;
    config.port = 0;
    std::string error;
    ASSERT_TRUE(m_Server.Start(m_Dir + "/server.db", config, &error)) << error;
    ASSERT_TRUE(m_Server.Store().CreateAccount(kPlayer));
    ASSERT_TRUE(m_Server.Store().CreateAccount(kRival));
  }
  void TearDown() override {
    ResetGame();
    app.reset();
    CNetWorkCtrl::SetRequestQueueOnline(false);
    m_Server.Stop();
    server::SetLogSink(nullptr);
    std::system(("rm -rf " + m_Dir).c_str());
  }
  bool ServerLogged(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const std::string& l : m_ServerLog)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  // The lobby up with this device's account on the server, tickets and diamonds as given.
  void EnterOnline(int tickets) {
    EnterLobby();
    CNetWorkCtrl::SetGameServer("127.0.0.1", m_Server.Port());
    CNetWorkCtrl::SetRequestQueueOnline(true);
    std::memcpy(g_UserID, &kPlayer, sizeof kPlayer);
    g_EnterPoint = tickets;
  }
  // Frames with a little real time each for the socket and the server.
  template <typename Done>
  bool StepUntil(Done done, int frames = 1500) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      app->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
  }
  // Through the arena screen's own buttons: arena, party, start, the battle items' OK.
  void PressStart() {
    Tap(630, 352);  // the game menu's arena button
    app->Step(4);
    ASSERT_EQ(lobby->m_Tab, kTabArena);
    // The ranking is asked for on opening; its answer ends the wait that holds the touches.
    ASSERT_TRUE(StepUntil([] { return g_NetWorkCtrl->isNetWork() == 0; }));
    Tap(618, 414);  // party
    auto* arena = dynamic_cast<CArenaScreen*>(lobby->m_pScreen.get());
    ASSERT_NE(arena, nullptr);
    ASSERT_TRUE(arena->IsPartyOpen());
    Tap(618, 414);  // start
    ASSERT_TRUE(lobby->m_ItemPopup) << "the battle items first";
    Tap(300, 351);  // their OK presses the start again
    ASSERT_FALSE(lobby->m_ItemPopup);
  }

  engine::FakeClock& Clock() { return app->Clock(); }
  server::LocalGameServer m_Server;

 private:
  std::string m_Dir;
  std::mutex m_Mutex;
  std::vector<std::string> m_ServerLog;
};

TEST_F(ArenaLobbyMatch, AloneTheWaitGivesUpAfterTwentySecondsWithNothingSpent) {
  EnterOnline(3);
  SetJewel(7);
  PressStart();
  ASSERT_TRUE(StepUntil([&] { return ServerLogged("waits for an opponent"); }));
  EXPECT_EQ(g_NetWorkCtrl->m_MatchState, kMatchWaiting) << "the matching screen";
  EXPECT_GE(lobby->m_MatchStart, 0);
  Clock().AdvanceMillis(20001);
  ASSERT_TRUE(StepUntil([&] { return lobby->m_MatchStart < 0; }, 10));
  EXPECT_NE(lobby->m_pQuestBox, nullptr) << "the no-opponent box";
  ASSERT_TRUE(StepUntil([&] { return g_NetWorkCtrl->m_MatchState == kMatchHidden; }));
  EXPECT_EQ(g_EnterPoint, 3);
  EXPECT_EQ(Jewel(), 7);
  EXPECT_EQ(g_Proc, lobby);
}

TEST_F(ArenaLobbyMatch, TheMatchingScreensCancelLeavesAndTheStartAnswersAgain) {
  EnterOnline(3);
  PressStart();
  ASSERT_TRUE(StepUntil([&] { return ServerLogged("waits for an opponent"); }));
  auto* arena = dynamic_cast<CArenaScreen*>(lobby->m_pScreen.get());
  ASSERT_NE(arena, nullptr);
  EXPECT_EQ(arena->UI().GetEnable(kCtrlArenaStart), 0);
  Tap(710, 420);  // the matching screen's cancel button
  EXPECT_EQ(lobby->m_MatchStart, -1);
  EXPECT_EQ(arena->UI().GetEnable(kCtrlArenaStart), 1);
  ASSERT_TRUE(StepUntil([&] { return g_NetWorkCtrl->m_MatchState == kMatchHidden; }));
  // No give-up comes later, and nothing was spent.
  Clock().AdvanceMillis(20001);
  app->Step(2);
  EXPECT_EQ(lobby->m_pQuestBox, nullptr);
  EXPECT_EQ(g_EnterPoint, 3);
  EXPECT_EQ(g_Proc, lobby);
}

TEST_F(ArenaLobbyMatch, AMatchFoundEntersTheArenaBattleAndSpendsOneTicket) {
  EnterOnline(3);
  PressStart();
  ASSERT_TRUE(StepUntil([&] { return ServerLogged("waits for an opponent"); }));
  EXPECT_EQ(g_Dungeon, 0) << "nothing started before the match data";

  // The opponent asks for a match on the same server and sends its party once paired.
  servertest::RawClient rival(m_Server.Port());
  ASSERT_TRUE(rival.Connected());
  for (int code : {proto::kCodeLoginUser, proto::kCodeJoinChannel, proto::kCodeQuickMatchGame})
    ASSERT_TRUE(rival.Write(servertest::Packet(code, servertest::AccountBody(kRival))));
  servertest::Bytes ready = servertest::AccountBody(kRival, proto::kReadyGameSize - proto::kArenaAccountSize);
  for (int place = 0; place < proto::kArenaPartyPlaces; ++place) {
    const int16_t hero = place == 0 ? 1 : -1;
    std::memcpy(ready.data() + proto::kArenaAccountSize + place * proto::kArenaUnitRecordSize, &hero,
                sizeof hero);
  }
  bool sentReady = false, rivalCreates = false;
  ASSERT_TRUE(StepUntil([&] {
    servertest::Bytes p;
    while (rival.Read(&p, 3)) {
      const int code = proto::ReadHeader(p.data()).code;
      if (code == proto::kAnswerQuickMatch && !sentReady) {
        // The first account of the pair is the room creator, who starts the match.
        uint64_t first = 0;
        if (p.size() >= proto::kHeaderSize + sizeof first)
          std::memcpy(&first, p.data() + proto::kHeaderSize, sizeof first);
        rivalCreates = first == kRival;
        sentReady = rival.Write(servertest::Packet(proto::kCodeReadyGame, ready));
      }
      if (code == proto::kAnswerReadyGame && rivalCreates)
        rival.Write(servertest::Packet(proto::kCodeStartGame, servertest::AccountBody(kRival)));
    }
    return g_Dungeon == 2;
  }));
  // The loading scene builds the game scene.
  EXPECT_TRUE(StepUntil([&] { return dynamic_cast<CGameManager*>(g_Proc) != nullptr; }));
  EXPECT_TRUE(sentReady);
  EXPECT_EQ(g_Dungeon, 2) << "the game scene in arena mode";
  EXPECT_EQ(g_EnterPoint, 2) << "one ticket, spent when the match started";
}

}  // namespace
}  // namespace lobbytest

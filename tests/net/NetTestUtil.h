// The network tests' fixture: a real controller on the fake clock, talking to a scripted peer on
// loopback, with the frame loop's part (Process every frame, the touch on the error box) played
// by the test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ScriptedPeer.h"
#include "data/CUnitSlotGlobals.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "render/CQuestBox.h"

namespace nettest {

class NetCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SetClock(&m_Clock);
    engine::SetLogSink([this](std::string_view line) {
      std::lock_guard<std::mutex> lock(m_LogMutex);
      m_Log.emplace_back(line);
    });
    ResetNetGlobals();
    g_Dungeon = 0;
    CNetWorkCtrl::SetRequestQueueOnline(true);
    Restart();
  }

  void TearDown() override {
    delete ctrl;
    ctrl = nullptr;
    g_NetWorkCtrl = nullptr;
    delete g_NetWorkBox;
    g_NetWorkBox = nullptr;
    delete g_Box;
    g_Box = nullptr;
    peer.reset();
    CNetWorkCtrl::SetRequestQueueOnline(false);
    CNetWorkCtrl::SetGameServer("127.0.0.1", kGameServerPort);
    engine::SetLogSink(nullptr);
    engine::SetClock(nullptr);
  }

  // A fresh peer and controller.
  void Restart() {
    delete ctrl;
    delete g_NetWorkBox;
    g_NetWorkBox = nullptr;
    peer = std::make_unique<ScriptedPeer>();
    CNetWorkCtrl::SetGameServer("127.0.0.1", peer->Port());
    ctrl = new CNetWorkCtrl();
    g_NetWorkCtrl = ctrl;
    ClearLog();
  }

  // Moves the fake clock to `seconds` since the epoch.
  void SetClockSeconds(time_t seconds) { m_Clock.SetTime(seconds); }

  // One frame `ms` after the last.
  void Frame(int ms = 16) {
    m_Clock.AdvanceMillis(ms);
    ctrl->Process();
  }
  // Frames of 100 ms until `ms` have passed.
  void Frames(int ms) {
    for (int t = 0; t < ms; t += 100) Frame(100);
  }

  // Waits in real time until the worker has queued `n` pieces of news.
  bool WaitNews(size_t n, int ms = 3000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (ctrl->RecvQueueSize() < n) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Waits in real time until the worker has ended the connection.
  bool WaitClosed(int ms = 3000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (ctrl->GetState() != kSocketClosed) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Runs frames until the peer has a connection and reads the next request from it; the
  // connection is taken when there is none.
  bool NextRequest(Bytes* packet, int frames = 1000) {
    for (int i = 0; i < frames; ++i) {
      Frame(16);
      if (!peer->Connected()) {
        peer->Accept(0);
        continue;
      }
      if (peer->ReadPacket(packet, 2)) return true;
    }
    return false;
  }

  // Expects the next request to have `code` and the account-number body, then answers it.
  void Serve(int32_t code, int32_t answer, int32_t answerLength = 8) {
    Bytes request;
    ASSERT_TRUE(NextRequest(&request)) << "no request " << code;
    const proto::Header h = proto::ReadHeader(request.data());
    EXPECT_EQ(h.code, code);
    EXPECT_EQ(h.length, 8);
    EXPECT_EQ(h.magic, proto::kMagic);
    ASSERT_TRUE(peer->Write(MakePacket(answer, answerLength, 1)));
    ASSERT_TRUE(WaitNews(1));
    Frame();
  }

  // The frame loop's touch while the error box is shown.
  void TouchBox() {
    ASSERT_NE(g_NetWorkBox, nullptr);
    if (g_NetWorkBox->boxMode == kNetCloseKey) ctrl->ReSendPacket();
    delete g_NetWorkBox;
    g_NetWorkBox = nullptr;
  }

  // Frames until the queue has emptied and the connection closed after it.
  bool Settle(int frames = 200) {
    for (int i = 0; i < frames && (ctrl->isNetWork() != 0 || ctrl->GetState() == kSocketOpen); ++i) Frame();
    return ctrl->isNetWork() == 0 && ctrl->GetState() != kSocketOpen;
  }

  int Count(std::string_view text) {
    std::lock_guard<std::mutex> lock(m_LogMutex);
    int n = 0;
    for (const std::string& line : m_Log)
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }
  bool Logged(std::string_view text) { return Count(text) > 0; }
  std::vector<std::string> LinesWith(std::string_view text) {
    std::lock_guard<std::mutex> lock(m_LogMutex);
    std::vector<std::string> out;
    for (const std::string& line : m_Log)
      if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
  }
  void ClearLog() {
    std::lock_guard<std::mutex> lock(m_LogMutex);
    m_Log.clear();
  }

  CNetWorkCtrl* ctrl = nullptr;
  std::unique_ptr<ScriptedPeer> peer;

 private:
  engine::FakeClock m_Clock;
  std::mutex m_LogMutex;
  std::vector<std::string> m_Log;
};

}  // namespace nettest

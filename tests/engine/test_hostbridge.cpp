// Tests of the host bridge: lookups by name and signature, the call log, and the hand-over of
// host calls from any thread to the frame thread.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/HostBridge.h"
#include "engine/Log.h"

namespace {

using engine::HostArgs;
using engine::HostBridge;
using engine::HostCallRecord;
using engine::HostValue;

// Each test has its own bridge and collects the engine's log lines. Two directions are exercised:
// Call looks up a host method by name and signature and runs it at once, while Post and PostTask
// queue work that runs later inside Deliver, on the thread calling it. CallEntryPoint reaches the
// same entry points without the queue. Both directions write to one bounded call log, which the
// tests read to see what was asked and whether a target was found.
class HostBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetLogSink returns the sink it replaces. TearDown puts it back because this lambda writes
    // into the fixture, which is about to be destroyed.
    m_previousSink = engine::SetLogSink([this](std::string_view line) { m_lines.emplace_back(line); });
  }
  void TearDown() override { engine::SetLogSink(m_previousSink); }

  HostBridge m_bridge;
  std::vector<std::string> m_lines;
  engine::LogSink m_previousSink;
};

TEST_F(HostBridgeTest, MethodIsFoundOnlyByNameAndSignature) {
  std::vector<int> seen;
  m_bridge.RegisterMethod("SetAdMob", "(I)V", [&](HostArgs args) {
    seen.push_back(engine::ArgInt(args, 0));
    return HostValue();
  });
  m_bridge.RegisterMethod("PhoneInfo", "()[B", [](HostArgs) { return HostValue::Bytes("ko"); });

  struct Case {
    const char* name;
    const char* signature;
    bool found;
  };
  // The match is exact: "(I)I" differs from the registered "(I)V" just in its return type, and
  // "setadmob" just in case, yet both miss.
  const Case cases[] = {
      {"SetAdMob", "(I)V", true},  {"SetAdMob", "()V", false},    {"SetAdMob", "(I)I", false},
      {"setadmob", "(I)V", false}, {"ReadyGoogle", "()I", false}, {"PhoneInfo", "()[B", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + c.signature);
    // Clearing the log for each row makes log[0] the call of this row.
    m_bridge.ClearCallLog();
    const std::optional<HostValue> result = m_bridge.Call(c.name, c.signature, {HostValue::Int(4)});
    EXPECT_EQ(result.has_value(), c.found);
    const std::vector<HostCallRecord> log = m_bridge.GetCallLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].direction, HostCallRecord::Direction::ToHost);
    EXPECT_EQ(log[0].name, c.name);
    EXPECT_EQ(log[0].signature, c.signature);
    // Arguments are logged even when no method matched.
    EXPECT_EQ(log[0].args, std::vector<HostValue>{HostValue::Int(4)});
    EXPECT_EQ(log[0].found, c.found);
  }
  // One row alone reaches the SetAdMob handler; a near match that still ran it would add a second
  // 4.
  EXPECT_EQ(seen, (std::vector<int>{4}));
  EXPECT_EQ(m_bridge.Call("PhoneInfo", "()[B")->AsBytes(), "ko");

  // A skipped call says nothing: the caller goes on as if it had been made.
  EXPECT_TRUE(m_lines.empty());

  m_bridge.UnregisterMethod("SetAdMob", "(I)V");
  // After removal the same call comes back empty and the handler's list stays at one entry.
  EXPECT_FALSE(m_bridge.Call("SetAdMob", "(I)V", {HostValue::Int(1)}).has_value());
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(HostBridgeTest, TextsCrossUncutAndMistypedArgumentsReadEmpty) {
  std::string received;
  // Reading an argument of the wrong type or past the end gives 0 or an empty text, so a handler
  // needs no check of its own before reading.
  m_bridge.RegisterMethod("ShowToast", "([B)V", [&](HostArgs args) {
    received = std::string(engine::ArgBytes(args, 0));
    EXPECT_EQ(engine::ArgInt(args, 0), 0);     // bytes read as an int
    EXPECT_EQ(engine::ArgBytes(args, 5), "");  // past the end
    EXPECT_EQ(engine::ArgInt(args, 5), 0);
    return HostValue();
  });
  const std::string longText(300, 'x');
  m_bridge.Call("ShowToast", "([B)V", {HostValue::Bytes(longText)});
  // The handler receives all 300 bytes. Shortening applies to the copy kept in the log, not to the
  // call.
  EXPECT_EQ(received, longText);

  // The log keeps only the start of a long text.
  const std::vector<HostCallRecord> log = m_bridge.GetCallLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].args[0].AsBytes(), longText.substr(0, HostBridge::kCallLogBytesMax));
}

TEST_F(HostBridgeTest, CallLogKeepsTheLatestCallsInOrder) {
  const int total = static_cast<int>(HostBridge::kCallLogCapacity) + 10;
  // SetAdMob is not registered here, and unanswered calls fill the log just the same. With ten
  // calls more than the capacity, values 0 to 9 fall out, so the oldest one left is 10.
  for (int i = 0; i < total; ++i) m_bridge.Call("SetAdMob", "(I)V", {HostValue::Int(i)});
  const std::vector<HostCallRecord> log = m_bridge.GetCallLog();
  ASSERT_EQ(log.size(), HostBridge::kCallLogCapacity);
  EXPECT_EQ(log.front().args[0].AsInt(), 10);
  EXPECT_EQ(log.back().args[0].AsInt(), total - 1);
  m_bridge.ClearCallLog();
  EXPECT_TRUE(m_bridge.GetCallLog().empty());
}

TEST_F(HostBridgeTest, PostsFromAnotherThreadRunOnTheFrameThreadInsideDeliverInOrder) {
  constexpr int kCalls = 2000;
  const std::thread::id frameThread = std::this_thread::get_id();
  // Atomic because the check would read it from the posting thread if a call ever ran there, which
  // is the very case this test looks for.
  std::atomic<bool> insideDeliver = false;
  std::vector<int> order;
  int wrongThread = 0, outsideDeliver = 0;
  // Counts violations instead of asserting inside a handler, so the results are compared once,
  // after all calls ran.
  auto check = [&] {
    if (std::this_thread::get_id() != frameThread) ++wrongThread;
    if (!insideDeliver) ++outsideDeliver;
  };
  m_bridge.SetEntryPoint("SetLoadBanner", [&](HostArgs args) {
    check();
    order.push_back(engine::ArgInt(args, 0));
    return HostValue();
  });

  std::thread host([&] {
    for (int i = 0; i < kCalls; ++i) {
      // Every tenth post, from 5 on, is a task instead of a named call, and it records its index
      // as negative. Mixing the two kinds shows that they share one order.
      if (i % 10 == 5) {
        // The index is copied, since the loop variable will have moved on by the time the task
        // runs.
        m_bridge.PostTask([&, i] {
          check();
          order.push_back(-i);
        });
      } else {
        m_bridge.Post("SetLoadBanner", {HostValue::Int(i)});
      }
    }
  });
  // The frame loop keeps delivering while the host posts.
  while (order.size() < static_cast<size_t>(kCalls)) {
    insideDeliver = true;
    m_bridge.Deliver();
    insideDeliver = false;
    std::this_thread::yield();
  }
  // The thread uses the bridge and this function's locals by reference, so it must finish before
  // they go out of scope.
  host.join();

  EXPECT_EQ(wrongThread, 0);
  EXPECT_EQ(outsideDeliver, 0);
  // A fatal check, because the loop below indexes order up to kCalls.
  ASSERT_EQ(order.size(), static_cast<size_t>(kCalls));
  for (int i = 0; i < kCalls; ++i) ASSERT_EQ(order[i], i % 10 == 5 ? -i : i) << i;
  EXPECT_EQ(m_bridge.GetPendingCount(), 0u);
}

TEST_F(HostBridgeTest, NothingArrivesBeforeDeliverAndPostsDuringDeliverWaitForTheNext) {
  std::vector<std::string> calls;
  m_bridge.SetEntryPoint("SendSaveResult", [&](HostArgs) {
    calls.push_back("save");
    // Posted from inside a running Deliver. If that Deliver also ran it, a handler that posts
    // itself again could keep one frame from ending.
    m_bridge.Post("SendLoadResult", {HostValue::Int(2), HostValue::Bytes("")});
    return HostValue();
  });
  m_bridge.SetEntryPoint("SendLoadResult", [&](HostArgs args) {
    calls.push_back("load" + std::to_string(engine::ArgInt(args, 0)));
    return HostValue();
  });

  m_bridge.Post("SendSaveResult", {HostValue::Int(1)});
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(m_bridge.GetPendingCount(), 1u);
  m_bridge.Deliver();
  EXPECT_EQ(calls, (std::vector<std::string>{"save"}));
  // The one pending call is now the new SendLoadResult; the save call has left the queue.
  EXPECT_EQ(m_bridge.GetPendingCount(), 1u);
  m_bridge.Deliver();
  EXPECT_EQ(calls, (std::vector<std::string>{"save", "load2"}));
}

TEST_F(HostBridgeTest, UnregisteredEntryIsLoggedAndDroppedAndTheRestStillArrive) {
  std::vector<int> results;
  m_bridge.SetEntryPoint("SendSaveResult", [&](HostArgs args) {
    results.push_back(engine::ArgInt(args, 0));
    return HostValue();
  });
  m_bridge.Post("SendSaveResult", {HostValue::Int(1)});
  m_bridge.Post("UnknownEntry");
  m_bridge.Post("SendSaveResult", {HostValue::Int(3)});
  m_bridge.Deliver();

  EXPECT_EQ(results, (std::vector<int>{1, 3}));
  // A posted call with no entry point writes a log line, whereas a Call that finds no method stays
  // silent.
  ASSERT_EQ(m_lines.size(), 1u);
  EXPECT_NE(m_lines[0].find("UnknownEntry"), std::string::npos);
  const std::vector<HostCallRecord> log = m_bridge.GetCallLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1].direction, HostCallRecord::Direction::ToLibrary);
  EXPECT_EQ(log[1].name, "UnknownEntry");
  // The dropped call keeps its place between the two delivered ones, marked as not found.
  EXPECT_FALSE(log[1].found);
  EXPECT_TRUE(log[2].found);

  // Registering it afterwards does not bring the dropped call back.
  int late = 0;
  m_bridge.SetEntryPoint("UnknownEntry", [&](HostArgs) {
    ++late;
    return HostValue();
  });
  m_bridge.Deliver();
  EXPECT_EQ(late, 0);

  // An empty function removes an entry point.
  m_bridge.SetEntryPoint("UnknownEntry", nullptr);
  EXPECT_FALSE(m_bridge.HasEntryPoint("UnknownEntry"));
}

TEST_F(HostBridgeTest, SynchronousEntryCallReturnsTheAnswer) {
  m_bridge.SetEntryPoint("UseKey", [](HostArgs) { return HostValue::Int(1); });
  // Runs at once with no Deliver and hands back the handler's value. An unknown name gives an
  // empty optional, which must be tested before it is dereferenced.
  EXPECT_EQ(m_bridge.CallEntryPoint("UseKey")->AsInt(), 1);
  EXPECT_FALSE(m_bridge.CallEntryPoint("GetSMSCount").has_value());
}

TEST_F(HostBridgeTest, ResetEmptiesEverything) {
  int delivered = 0;
  m_bridge.RegisterMethod("vibrate", "()V", [](HostArgs) { return HostValue(); });
  m_bridge.SetEntryPoint("setpause", [&](HostArgs) {
    ++delivered;
    return HostValue();
  });
  m_bridge.Post("setpause");
  m_bridge.Call("vibrate", "()V");
  // Methods, entry points, queued calls and the call log are all cleared. The Deliver further down
  // checks that the call posted earlier does not run after all.
  m_bridge.Reset();
  EXPECT_FALSE(m_bridge.HasMethod("vibrate", "()V"));
  EXPECT_FALSE(m_bridge.HasEntryPoint("setpause"));
  EXPECT_EQ(m_bridge.GetPendingCount(), 0u);
  EXPECT_TRUE(m_bridge.GetCallLog().empty());
  m_bridge.Deliver();
  EXPECT_EQ(delivered, 0);
}

// Queued calls keep their storage for the next ones; what a task captured must not stay with it.
TEST_F(HostBridgeTest, ReusedQueueSlotsCarryNothingOver) {
  std::vector<std::string> seen;
  m_bridge.SetEntryPoint("SendLoadResult", [&](HostArgs args) {
    // A missing second argument reads as empty text, so "2:" below shows that the long text of the
    // first round did not stay behind in the reused slot.
    seen.push_back(std::to_string(ArgInt(args, 0)) + ":" + std::string(ArgBytes(args, 1)));
    return HostValue();
  });
  // The reference count serves as the probe: 1 means this local pointer is the sole owner and the
  // queue has let go of its copy.
  auto captured = std::make_shared<int>(7);
  m_bridge.PostTask([captured] { (void)captured; });
  m_bridge.Post("SendLoadResult", {HostValue::Int(1), HostValue::Bytes("a long text of the cloud file")});
  m_bridge.Deliver();
  EXPECT_EQ(captured.use_count(), 1) << "a delivered task still holds what it captured";
  // The slots of the first round now hold the second round's calls, fewer arguments included.
  m_bridge.Post("SendLoadResult", {HostValue::Int(2)});
  m_bridge.Post("SendLoadResult", {HostValue::Int(3), HostValue::Bytes("b")});
  m_bridge.Deliver();
  EXPECT_EQ(seen, (std::vector<std::string>{"1:a long text of the cloud file", "2:", "3:b"}));

  // The same check for a task that is thrown away without having run.
  m_bridge.PostTask([captured] { (void)captured; });
  m_bridge.Reset();
  EXPECT_EQ(captured.use_count(), 1) << "a reset queue still holds a task's captures";
}

}  // namespace

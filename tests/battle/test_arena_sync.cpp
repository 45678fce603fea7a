// Two devices of one arena match, one after the other in this process: the active device plays a
// chain, and its recorded traffic, delivered as sent, bunched or late, replays on the passive
// device to the same state in the room creator's orientation.
#include "battle/test_arena_util.h"
#include "support/CountingAllocator.h"

namespace arenatest {
namespace {

using Cells = std::vector<std::pair<int, int>>;

const std::vector<std::string> kBoard = {"0000111122", "0123401234", "2233001122"};

struct ChainCase {
  const char* name;
  Cells cells;
  int gap, hold;
  int mp;  // the active device's SP for colour changes and hold ticks
};

// Back and forth between two cells: every step is logged, so the log is flushed at 50.
Cells LongChain() {
  Cells c;
  for (int i = 0; i < 70; ++i) c.push_back({i % 2, 0});
  return c;
}

const ChainCase kChains[] = {
    {"tap", {{0, 0}}, 0, 2, 1},
    {"drag with a colour change", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, 7, 5, 1},
    // With 3 SP the hold ticks three times, then the empty SP ends the chain on its own.
    {"hold", {{4, 0}}, 0, 200, 3},
    {"long", LongChain(), 1, 3, 80},
};

enum class Link { kAsSent, kBunched, kLateTail };
const char* LinkName(Link l) {
  return l == Link::kAsSent ? "as sent" : (l == Link::kBunched ? "bunched" : "late tail");
}

class ArenaSync : public ArenaTest {
 protected:
  // The active device (the room creator, moving first) plays the chain to the end of its turn.
  TurnEnd PlayActive(const ChainCase& c) {
    StartArena(true, true);
    Layout(kBoard);
    g_MP = c.mp;
    PlayChain(c.cells, c.gap, c.hold);
    SettleTurn();
    return ReadTurnEnd();
  }

  // The passive device gets `traffic` over `link` and replays the turn.
  TurnEnd PlayPassive(const std::vector<SentMessage>& traffic, Link link) {
    StartArena(false, false);
    Layout(kBoard);
    const int last = traffic.empty() ? 0 : traffic.back().frame;
    size_t next = 0;
    for (int guard = 0; next < traffic.size() && guard < 5000; ++guard) {
      const int f = Sent().frame;
      while (next < traffic.size()) {
        const SentMessage& m = traffic[next];
        bool due = m.frame <= f;
        if (link == Link::kBunched) due = f >= last + 40;
        if (link == Link::kLateTail && m.frame > last / 2) due = f >= last + 60;
        if (!due) break;
        Deliver(m);
        ++next;
      }
      Frame();
    }
    EXPECT_EQ(next, traffic.size());
    for (int i = 0; i < 3000 && battle.phase != kPhaseInput; ++i) Frame();
    SettleTurn();
    return ReadTurnEnd();
  }
};

TEST_F(ArenaSync, TheReplayedTurnEndsInTheActiveDevicesStateHoweverThePacketsCome) {
  for (const ChainCase& c : kChains) {
    SCOPED_TRACE(c.name);
    const TurnEnd active = PlayActive(c);
    const std::vector<SentMessage> traffic = ChainTraffic();
    const std::vector<SentMessage> data = SentOf(ArenaSent::kGameData);
    ASSERT_FALSE(data.empty());
    // Only the last packet is final, and every packet holds 50 entries at most.
    for (size_t i = 0; i < data.size(); ++i) {
      EXPECT_EQ(IntAt(data[i].bytes.data() + 4), i + 1 == data.size() ? 1 : 0);
      EXPECT_LE(IntAt(data[i].bytes.data()), kArenaPacketEntries);
    }
    if (std::string(c.name) == "long") {
      EXPECT_GE(data.size(), 2u);
    }
    // The chain's first packet begins with the start marker and the touched cell.
    EXPECT_EQ(data[0].bytes[8 + 2], 24);
    EXPECT_EQ(data[0].bytes[8 + 5 + 2], c.cells[0].first);
    for (Link link : {Link::kAsSent, Link::kBunched, Link::kLateTail}) {
      SCOPED_TRACE(LinkName(link));
      NextDevice();
      const TurnEnd passive = PlayPassive(traffic, link);
      EXPECT_EQ(passive.cursor, active.cursor);
      EXPECT_EQ(passive.consumed, active.consumed);
      EXPECT_EQ(passive.hash, active.hash);
      // The passive device ends the turn with its cursor.
      const std::vector<SentMessage> actions = SentOf(ArenaSent::kAction);
      ASSERT_FALSE(actions.empty());
      EXPECT_EQ(actions.back().a, kArenaActionCursor);
      EXPECT_EQ(actions.back().b, passive.cursor);
    }
    NextDevice();
  }
}

TEST_F(ArenaSync, HoldTicksCarryTheMultiplierWithoutMovingTheHead) {
  const TurnEnd active = PlayActive(kChains[2]);
  const std::vector<SentMessage> data = SentOf(ArenaSent::kGameData);
  int ticks = 0;
  for (const SentMessage& m : data)
    for (int i = 0; i < IntAt(m.bytes.data()); ++i) {
      const uint8_t* e = m.bytes.data() + 8 + 5 * i;
      if (e[2] == 255 && e[3] == 255 && e[0] > 10) ++ticks;
    }
  // Three ticks of 0.1 each, logged with the multiplier they reached.
  EXPECT_GE(ticks, 3);
  EXPECT_EQ(g_MP, 0);
  const std::vector<SentMessage> traffic = ChainTraffic();
  NextDevice();
  const TurnEnd passive = PlayPassive(traffic, Link::kAsSent);
  EXPECT_EQ(passive.hash, active.hash);
}

TEST_F(ArenaSync, TheArenaFrameStepAllocatesNothing) {
  int lines = 0;
  const engine::LogSink old = engine::SetLogSink([&lines](std::string_view) { ++lines; });
  StartArena(true, true);
  Layout(kBoard);
  g_MP = 80;
  const Cells chain = LongChain();
  testsupport::StartCountingAllocations();
  PlayChain(chain, 1, 3);
  SettleTurn();
  long allocations = testsupport::StopCountingAllocations();
  EXPECT_EQ(allocations, 0) << "recording";
  const std::vector<SentMessage> traffic = ChainTraffic();
  NextDevice();
  engine::SetLogSink([&lines](std::string_view) { ++lines; });
  StartArena(false, false);
  Layout(kBoard);
  testsupport::StartCountingAllocations();
  for (const SentMessage& m : traffic) {
    Deliver(m);
    Frame();
  }
  for (int i = 0; i < 3000 && battle.phase != kPhaseInput; ++i) Frame();
  allocations = testsupport::StopCountingAllocations();
  engine::SetLogSink(old);
  EXPECT_EQ(allocations, 0) << "replaying";
}

}  // namespace
}  // namespace arenatest

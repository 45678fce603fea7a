// The script reader: events, commands and texts as written, and what it makes of counts,
// ranges and lengths that do not fit (clamped, cut on a character, the rest read past so the
// following bytes stay in step; an event whose range is not there never runs).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/DataFileCtrl.h"
#include "field/ScriptBytes.h"
#include "field/ScriptData.h"

namespace {

using scripttest::Cmd;
using scripttest::Event;
using scripttest::Script;

ScriptData Read(const std::vector<uint8_t>& bytes) {
  DataFileCtrl f;
  f.OpenMemory(bytes.data(), bytes.size(), false);
  ScriptData d;
  ReadScript(f, &d, "test.sct");
  return d;
}

TEST(ScriptRead, EventsCommandsAndTextsAsWritten) {
  Script s;
  s.events = {{1, 0, 0, 0, {{1, 2, 0, 0, 0, "안녕"}, {3, 1, -2, 5, 1}, {11, 3, 1, 0, 2}}},
              {2, 7, 1, -1, {{1, -1, 0, 0, 0, "Hello"}}}};
  const ScriptData d = Read(s.Bytes());
  ASSERT_EQ(d.eventCount, 2);
  ASSERT_EQ(d.commandCount, 4);
  EXPECT_EQ(d.events[0].evFirst, 0);
  EXPECT_EQ(d.events[0].evEnd, 3);
  EXPECT_EQ(d.events[1].evKind, 2);
  EXPECT_EQ(d.events[1].evA, 7);
  EXPECT_EQ(d.events[1].evC, -1);
  EXPECT_EQ(d.events[1].evFirst, 3);
  EXPECT_EQ(d.events[1].evDone, 0);
  EXPECT_EQ(d.commands[1].op, 3);
  EXPECT_EQ(d.commands[1].p2, -2);
  EXPECT_EQ(d.commands[1].p3, 5);
  EXPECT_EQ(d.commands[2].chain, 2);
  EXPECT_EQ(d.commands[1].textIndex, 0);  // no text
  EXPECT_STREQ(d.Text(d.commands[0].textIndex), "안녕");
  EXPECT_STREQ(d.Text(d.commands[3].textIndex), "Hello");
  EXPECT_EQ(d.commands[3].textIndex, 2);
}

TEST(ScriptRead, CountsAndRangesOutsideTheTablesAreClampedOrRefused) {
  struct Case {
    const char* what;
    Script script;
    int events, commands;
    std::vector<int> done;  // evDone per event read
  };
  Script many;
  for (int e = 0; e < 50; ++e) many.events.push_back({7, 0, 0, 0, {{11, 0, 1}}});
  Script negative;
  negative.count = -3;
  negative.events = {{1, 0, 0, 0, {{11}}}};
  // evEnd below evFirst: no commands follow it in the file, and the next event reads right.
  Script backwards;
  backwards.events = {{1, 0, 0, 0, {}, 5, 2}, {1, 0, 0, 0, {{11, 4, 4}}, 0, 1}};
  // A range past the commands read, and one that starts below zero.
  Script past;
  past.events = {{1, 0, 0, 0, {{11}}, 0, 1}, {1, 0, 0, 0, {{11}}, 5, 6}, {7, 0, 0, 0, {}, -2, -2}};
  const Case cases[] = {
      {"more events than the table holds", many, kScriptEventMax, kScriptEventMax, {}},
      {"a negative event count", negative, 0, 0, {}},
      {"an event that ends before it starts", backwards, 2, 1, {1, 0}},
      {"ranges outside the commands read", past, 3, 2, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    const ScriptData d = Read(c.script.Bytes());
    EXPECT_EQ(d.eventCount, c.events) << c.what;
    EXPECT_EQ(d.commandCount, c.commands) << c.what;
    for (size_t e = 0; e < c.done.size(); ++e)
      EXPECT_EQ(d.events[e].evDone, c.done[e]) << c.what << " event " << e;
  }
  // The event after the backwards one read its own command.
  const ScriptData d = Read(backwards.Bytes());
  EXPECT_EQ(d.commands[0].p1, 4);
}

TEST(ScriptRead, LongTextsAreCutOnACharacterAndTheRestIsReadPast) {
  // 100 three-byte characters: 300 bytes; 199 is not on a character boundary, 198 is.
  std::string korean;
  for (int i = 0; i < 100; ++i) korean += "가";
  Script s;
  s.events = {{1, 0, 0, 0, {{1, 0, 0, 0, 0, korean}, {5, 9, 8, 7, 0, "next"}}}};
  const ScriptData d = Read(s.Bytes());
  ASSERT_EQ(d.commandCount, 2);
  EXPECT_EQ(std::strlen(d.Text(d.commands[0].textIndex)), 198u);
  EXPECT_EQ(korean.compare(0, 198, d.Text(d.commands[0].textIndex)), 0);
  EXPECT_EQ(d.commands[1].p1, 9);
  EXPECT_EQ(d.commands[1].p3, 7);
  EXPECT_STREQ(d.Text(d.commands[1].textIndex), "next");
  EXPECT_EQ(CutOnCharacter("abc", 3, 199), 3);
  EXPECT_EQ(CutOnCharacter("ab가", 5, 3), 2);
  EXPECT_EQ(CutOnCharacter("ab가c", 6, 5), 5);
}

TEST(ScriptRead, TextsPastTheTableAreDroppedButTheirCommandsStay) {
  Script s;
  Event e{1};
  for (int i = 0; i < 260; ++i) e.cmds.push_back({1, i, 0, 0, 0, "t" + std::to_string(i)});
  s.events = {e};
  const ScriptData d = Read(s.Bytes());
  ASSERT_EQ(d.commandCount, 260);
  EXPECT_EQ(d.commands[198].textIndex, 199);
  EXPECT_STREQ(d.Text(d.commands[198].textIndex), "t198");
  // Text 200 and on would not fit the byte index or the table: none, and the stream stays right.
  EXPECT_EQ(d.commands[199].textIndex, 0);
  EXPECT_EQ(d.commands[259].textIndex, 0);
  EXPECT_EQ(d.commands[259].p1, 259);
  EXPECT_STREQ(d.Text(0), "");
}

TEST(ScriptRead, ATruncatedFileKeepsWhatWasWhole) {
  Script s;
  s.events = {{1, 0, 0, 0, {{11, 1, 1}, {1, 0, 0, 0, 0, "a line that is cut"}}}, {7, 0, 0, 0, {{11}}}};
  std::vector<uint8_t> bytes = s.Bytes();
  bytes.resize(2 + 11 + 10 + 10 + 5);  // inside the second command's text
  const ScriptData d = Read(bytes);
  EXPECT_EQ(d.eventCount, 1);
  EXPECT_EQ(d.commandCount, 1);
  EXPECT_EQ(d.events[0].evDone, 1);  // its range is not all there
  const ScriptData empty = Read({});
  EXPECT_EQ(empty.eventCount, 0);
}

}  // namespace

// The pause switch: the pause message reaches the game container only while a world is played.
#include <gtest/gtest.h>

#include <vector>

#include "data/CUtil.h"
#include "data/DataGlobals.h"
#include "support/HookTestUtil.h"

namespace {

std::vector<int> g_Sent;

void RecordMessage(int type, int a, int b, int c) {
  g_Sent.push_back(type);
  EXPECT_EQ(a | b | c, 0);
}

TEST(UtilPauseTest, PauseTellsThePlayedWorldAndResumeClearsTheFlag) {
  struct Case {
    int procState;
    int world;
    std::vector<int> sent;
  };
  const Case cases[] = {{3, 0, {35}}, {3, 99, {35}}, {3, -1, {}}, {2, 0, {}}};
  for (const Case& c : cases) {
    ResetDataGlobals();
    testhooks::SetSaveHook(&SaveHooks::SceneMessage, RecordMessage);
    g_Sent.clear();
    g_ProcState = c.procState;
    g_PlayWorldIndex = c.world;
    CUtil util;
    util.SetPause();
    EXPECT_EQ(g_bPause, 1);
    EXPECT_EQ(g_Sent, c.sent) << "scene " << c.procState << " world " << c.world;
    util.SetResume();
    EXPECT_EQ(g_bPause, 0);
  }
  ResetDataGlobals();
  CUtil util;
  util.SetPause();  // no scene to tell: only the flag
  EXPECT_EQ(g_bPause, 1);
}

}  // namespace

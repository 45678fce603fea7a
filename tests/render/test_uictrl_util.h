// Fixtures of the control-table and popup tests: a button sheet written into the temporary
// package, the scene messages, server requests and mission counts caught as they are sent, and a
// fake clock for the slings' fling timing.
#pragma once

#include <memory>
#include <vector>

#include "data/CEncryption.h"
#include "data/DataGlobals.h"
#include "engine/Clock.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "support/HookTestUtil.h"
#include "test_graphics_util.h"

namespace uitest {

// A call caught by one of the hooks: a scene message (type, a, b, c), a request (key, p1, p2,
// p3) or a mission count (type, value, extra, 0).
struct Call {
  int v[4];
  bool operator==(const Call& o) const {
    return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2] && v[3] == o.v[3];
  }
};

inline std::vector<Call> g_Messages;
inline std::vector<Call> g_Packets;
inline std::vector<Call> g_Missions;
// Called after a scene message is recorded, so a test can react as a scene would.
inline void (*g_OnMessage)(int type, int a, int b, int c) = nullptr;

inline void CatchMessage(int type, int a, int b, int c) {
  g_Messages.push_back({{type, a, b, c}});
  if (g_OnMessage != nullptr) g_OnMessage(type, a, b, c);
}
inline void CatchPacket(int key, int p1, int p2, int p3) {
  g_Packets.push_back({{key, p1, p2, p3}});
}
inline void CatchMission(int type, int value, int extra) {
  g_Missions.push_back({{type, value, extra, 0}});
}

// The button sheet: frame 0 normal and frame 1 pressed (100 by 40, origin at the top-left), and
// frame 2 a small badge (20 by 10, origin (5, 5)).
constexpr int kButtonSheet = 30;
constexpr int kNormal = 0;
constexpr int kPressed = 1;
constexpr int kBadge = 2;
constexpr int kButtonW = 100, kButtonH = 40;

class UITest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    engine::SetClock(&clock);
    g_Messages.clear();
    g_Packets.clear();
    g_Missions.clear();
    g_OnMessage = nullptr;
    testhooks::SetSaveHook(&SaveHooks::SceneMessage, CatchMessage);
    WriteSheet("ui", {rendertest::AniFrame{0, 0, kButtonW, kButtonH, 0, 0},
                      rendertest::AniFrame{0, 40, kButtonW, kButtonH, 0, 0},
                      rendertest::AniFrame{0, 80, 20, 10, 5, 5}});
    ASSERT_EQ(g_Grp->LoadSprite(kButtonSheet, "ui"), 1);
    table = std::make_unique<CUICtrl>();
  }
  void TearDown() override {
    table.reset();
    testhooks::SetSaveHook(&SaveHooks::SceneMessage, nullptr);
    g_OnMessage = nullptr;
    ResetUIGlobals();
    engine::SetClock(nullptr);
    RenderTest::TearDown();
  }

  // A button with the sheet's normal and pressed frames, its top-left at (x, y).
  void MakeButton(CUICtrl& t, int id, int x, int y) {
    t.Create(kUITypeButton, id, x, y, 0, 0);
    const int frames[2] = {kNormal, kPressed};
    t.SetImage(id, kButtonSheet, frames, 2);
  }

  // Steps the table until a message arrives or `limit` frames have passed; returns the frames
  // stepped (limit + 1 when none came).
  int StepUntilMessage(CUICtrl& t, int limit) {
    const size_t before = g_Messages.size();
    for (int f = 1; f <= limit; ++f) {
      t.Process();
      if (g_Messages.size() > before) return f;
    }
    return limit + 1;
  }

  engine::FakeClock clock;
  std::unique_ptr<CUICtrl> table;
};

}  // namespace uitest

// Fixtures of the unit tests: motion files written byte for byte (little-endian, as the reader
// takes them), unit sheets in a temporary package, and a battle set-up with the projectile pool,
// the effect ring and captured unit events and scene messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/CEffectCtrl.h"
#include "battle/CFireCtrl.h"
#include "battle/CUnitCtrl.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataGlobals.h"
#include "data/DataTestUtil.h"
#include "render/test_graphics_util.h"
#include "support/HookTestUtil.h"

namespace motiontest {

struct Layer {
  int code = 0, x = 0, y = 0;  // y as the unit sees it; the file stores y + 140
  int pivotX = 0, pivotY = 0, param = 0, hidden = 0;
  std::vector<int> children;
  int childX = 0, childY = 0;
};

struct Frame {
  std::vector<Layer> layers;
  int dx = 0, dy = 0, hitMark = 0, projectile = 0, sound = 0, duration = 0;
};

struct Motion {
  int id = 0;
  std::vector<Frame> frames;
  int lastFrame = -2;  // -2: frames.size() - 1
};

// The stat trailer, in file order.
struct Trailer {
  int unitId = 0, weaponType = 1, short2 = 0, short3 = 0;
  int hp = 100;
  int ints[9] = {10, 5, 3, 1, 2, 3, 4, 20, 150};  // attack .. crit damage
  int attackStyle = 0;
  std::string name = "unit";
  int height = 90, awakenedHeight = 100;
  int skill[10] = {1, 2, 0, 3, 4, 5, 6, 7, 8, 9};
  int hasAwakenedForm = 0, defaultWeapon = 0;
};

inline void PutLE16(std::vector<uint8_t>* out, int v) {
  out->push_back(static_cast<uint8_t>(v & 0xFF));
  out->push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

inline void PutLayer(std::vector<uint8_t>* out, const Layer& l) {
  for (int v : {l.code, l.x, l.y + kMotionLayerYOffset, l.pivotX, l.pivotY, l.param, l.hidden})
    PutLE16(out, v);
  PutLE16(out, static_cast<int>(l.children.size()));
  for (int c : l.children) PutLE16(out, c);
  PutLE16(out, l.childX);
  PutLE16(out, l.childY);
}

inline void PutFrame(std::vector<uint8_t>* out, const Frame& f) {
  PutLE16(out, static_cast<int>(f.layers.size()));
  for (const Layer& l : f.layers) PutLayer(out, l);
  for (int v : {f.dx, f.dy, f.hitMark, f.projectile, f.sound, f.duration}) PutLE16(out, v);
}

inline void PutTrailer(std::vector<uint8_t>* out, const Trailer& t) {
  for (int v : {t.unitId, t.weaponType, t.short2, t.short3}) PutLE16(out, v);
  rendertest::PutLE32(out, t.hp);
  for (int v : t.ints) rendertest::PutLE32(out, v);
  rendertest::PutLE32(out, t.attackStyle);
  for (size_t i = 0; i < 40; ++i) out->push_back(i < t.name.size() ? static_cast<uint8_t>(t.name[i]) : 0);
  PutLE16(out, t.height);
  PutLE16(out, t.awakenedHeight);
  for (int v : t.skill) PutLE16(out, v);
  PutLE16(out, t.hasAwakenedForm);
  PutLE16(out, t.defaultWeapon);
}

inline std::vector<uint8_t> MotionFileBytes(const std::vector<Motion>& motions, int effects,
                                            const Trailer& trailer = Trailer()) {
  std::vector<uint8_t> out;
  PutLE16(&out, static_cast<int>(motions.size()));
  PutLE16(&out, effects);
  for (const Motion& m : motions) {
    PutLE16(&out, m.id);
    PutLE16(&out, m.lastFrame == -2 ? static_cast<int>(m.frames.size()) - 1 : m.lastFrame);
    for (const Frame& f : m.frames) PutFrame(&out, f);
  }
  PutTrailer(&out, trailer);
  return out;
}

// A motion of `frames` frames each lasting `duration` + 2 steps, one body layer (sheet 0,
// frame = frame index) per frame.
inline Motion SimpleMotion(int id, int frames, int duration = 0) {
  Motion m;
  m.id = id;
  for (int i = 0; i < frames; ++i) {
    Frame f;
    f.duration = duration;
    Layer body;
    body.code = i;
    f.layers.push_back(body);
    m.frames.push_back(f);
  }
  return m;
}

// Captured unit events and scene messages.
struct Captured {
  std::vector<std::vector<int>> events;    // row, event
  std::vector<std::vector<int>> messages;  // type, a, b, c
};
inline Captured& Capture() {
  static Captured c;
  return c;
}
inline void CaptureEvent(CUnitCtrl&, int row, int event) {
  Capture().events.push_back({row, event});
}
inline void CaptureMessage(int type, int a, int b, int c) {
  Capture().messages.push_back({type, a, b, c});
}
inline int CountEvents(int row, int event) {
  int n = 0;
  for (const std::vector<int>& e : Capture().events) n += e[0] == row && e[1] == event ? 1 : 0;
  return n;
}

// A battle: Recording presentation, the package, the two pools and the captures; the game
// container's handling of scene message 3 (a missile spawning another) is stood in for.
class UnitTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Capture() = Captured();
    g_PlayMode = 1;
    g_Dungeon = 1;
    g_FireCtrl = new CFireCtrl();
    g_EffectCtrl = new CEffectCtrl();
    SetUnitEventHook(&CaptureEvent);
    testhooks::SetSaveHook(&SaveHooks::SceneMessage, [](int type, int a, int b, int c) {
      CaptureMessage(type, a, b, c);
      if (type == 3 && g_FireCtrl != nullptr) g_FireCtrl->CreateFromFire(a, b);
    });
  }
  void TearDown() override {
    testhooks::SetSaveHook(&SaveHooks::SceneMessage, nullptr);
    ResetUnitGlobals();
    ResetItemRosterGlobals();
    g_PlayMode = 0;
    g_PlayWorldIndex = -1;
    RenderTest::TearDown();
  }

  // A battle motion file of unit `id` in its normal form.
  void WriteUnit(int id, const std::vector<Motion>& motions, int effects = 0, Trailer trailer = Trailer()) {
    trailer.unitId = id;
    package.Write(UnitFile(id, "n"), MotionFileBytes(motions, effects, trailer));
  }
  static std::string UnitFile(int id, const char* form) {
    return "unit/battle/battle" + std::to_string(id) + "/battle_" + std::to_string(id) + "_" + form + ".mot";
  }
  // Steps the row `n` times, recording the action after each step.
  std::vector<int> StepActions(int row, int n) {
    std::vector<int> seen;
    for (int i = 0; i < n; ++i) {
      units.Unit_BattleProc(row);
      seen.push_back(units.units[row].action);
    }
    return seen;
  }

  LogCapture log;  // the missing sheets of the fixtures are expected; keep them off the output
  CUnitCtrl units;
};

}  // namespace motiontest

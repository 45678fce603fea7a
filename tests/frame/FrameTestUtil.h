// Fixtures of the frame tests: the game launched on the headless harness with a scripted host,
// a scene that records what reaches it, and stepping helpers that count frames until a scene
// is up. The whole game is taken down again while the harness's renderer is still alive.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataGlobals.h"
#include "data/IProcess.h"
#include "frame/FrameGlobals.h"
#include "frame/FrameReset.h"
#include "support/HeadlessApp.h"

namespace frametest {

// The frames of the start-black phase before the host is first asked if it is ready.
constexpr int kBlackFrames = 61;

// One call that reached a scene.
struct SceneCall {
  std::string op;
  int a = 0, b = 0, c = 0, d = 0;
  bool operator==(const SceneCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SceneCall& c) {
  return os << c.op << "(" << c.a << "," << c.b << "," << c.c << "," << c.d << ")";
}

// A scene that keeps every call made on it, and may ask for a scene from its Process.
class RecordingScene : public IProcess {
 public:
  explicit RecordingScene(std::vector<SceneCall>* log) : m_log(log) {}
  void Draw() override { m_log->push_back({"Draw"}); }
  void Process() override {
    m_log->push_back({"Process"});
    if (requestInProcess >= 0) SetProcess(requestInProcess);
  }
  void Init() override { m_log->push_back({"Init"}); }
  void Free() override { m_log->push_back({"Free"}); }
  void TouchIn(int x, int y) override { m_log->push_back({"TouchIn", x, y}); }
  void TouchOut(int x, int y) override { m_log->push_back({"TouchOut", x, y}); }
  void TouchMove(int x, int y) override { m_log->push_back({"TouchMove", x, y}); }
  int SendMess(int type, int a, int b, int c) override {
    m_log->push_back({"SendMess", type, a, b, c});
    return 0;
  }
  int requestInProcess = -1;

 private:
  std::vector<SceneCall>* m_log;
};

// Only the calls of one operation.
// The container's sub-scenes as recording scenes: the modes it asked for, and what was called
// on the scenes it made.
inline std::vector<int> g_ModesMade;
inline std::vector<SceneCall> g_SubCalls;
inline IProcess* MakeRecordingSub(int mode) {
  g_ModesMade.push_back(mode);
  return new RecordingScene(&g_SubCalls);
}

inline std::vector<SceneCall> CallsOf(const std::vector<SceneCall>& log, const std::string& op) {
  std::vector<SceneCall> out;
  for (const SceneCall& c : log)
    if (c.op == op) out.push_back(c);
  return out;
}

class FrameTest : public ::testing::Test {
 protected:
  ~FrameTest() override {
    ResetGame();
    app.reset();
  }

  void MakeApp(const testsupport::HeadlessApp::Settings& settings = {}) {
    app = std::make_unique<testsupport::HeadlessApp>(settings);
  }

  // Launches with a host that is ready at once, and steps through the black start.
  void LaunchReady() {
    if (!app) MakeApp();
    app->ScriptHostMethod("ReadyGoogle", "()I", {engine::HostValue::Int(1)});
    app->Launch(CreateApplication());
    app->Step(kBlackFrames);
  }

  // Steps until the current scene is a T; returns the frames stepped, or -1 after `limit`.
  template <class T>
  int StepUntil(int limit = 200) {
    for (int n = 1; n <= limit; ++n) {
      app->Step();
      if (dynamic_cast<T*>(g_Proc) != nullptr) return n;
    }
    return -1;
  }

  // Replaces the current scene with a recording one (the old one is dropped without Free).
  RecordingScene* InstallRecordingScene() {
    delete g_Proc;
    auto* scene = new RecordingScene(&calls);
    g_Proc = scene;
    return scene;
  }

  std::unique_ptr<testsupport::HeadlessApp> app;
  std::vector<SceneCall> calls;
};

}  // namespace frametest

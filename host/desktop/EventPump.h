// The window's events for one frame: mouse and fingers become touch sets in engine space (and
// lines of a recording), keys go to the edit box or the back key, window changes resize the
// picture or send the game to the background, and the close button asks the game to end.
#pragma once

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/GlWindow.h"
#include "engine/Renderer.h"
#include "engine/View.h"
#include "host/desktop/HostServices.h"
#include "host/desktop/Replay.h"

namespace desktop {

class EventPump {
 public:
  EventPump(engine::GlWindow* window, engine::Renderer& renderer, engine::View& view, HostServices& host,
            engine::Application& app, ReplayRecorder* recorder, int windowWidth, int windowHeight);

  // Handles every pending event; `frame` stamps recorded touches. Sets *quit when the window
  // closes a game that has no way to end itself.
  void Poll(long frame, bool* quit);

 private:
  void Touch(engine::Director::TouchPhase phase, int id, float windowX, float windowY, long frame);

  engine::GlWindow* m_window;
  engine::Renderer& m_renderer;
  engine::View& m_view;
  HostServices& m_host;
  engine::Application& m_app;
  ReplayRecorder* m_recorder;
  // Pointer events come in window points, which differ from drawable pixels on dense screens.
  engine::View m_pointerView;
  bool m_mouseDown = false;
  bool m_background = false;
};

// Queues one scripted touch of a replay.
void QueueReplayEvent(const ReplayEvent& e);

}  // namespace desktop

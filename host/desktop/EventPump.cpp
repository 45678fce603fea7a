// The SDL events of a windowed game turned into the game's touches, keys and host calls.
#include "host/desktop/EventPump.h"

#include <SDL.h>

#include "engine/HostBridge.h"
#include "engine/Keys.h"
#include "engine/Log.h"
#include "engine/TextEntryBox.h"

namespace desktop {

using Phase = engine::Director::TouchPhase;

// `window` may be null: Poll tests it before every use. The pointer view gets its size here
// because no size event need come before the first click.
EventPump::EventPump(engine::GlWindow* window, engine::Renderer& renderer, engine::View& view,
                     HostServices& host, engine::Application& app, ReplayRecorder* recorder, int windowWidth,
                     int windowHeight)
    : m_window(window), m_renderer(renderer), m_view(view), m_host(host), m_app(app), m_recorder(recorder) {
  m_pointerView.SetFrameSize(windowWidth, windowHeight);
}

// The touch is queued for the Director first, so a missing or closed recorder affects the
// recording alone. Everything here takes window points; WindowToEngine does the conversion into
// the space the Director expects.
void EventPump::Touch(Phase phase, int id, float windowX, float windowY, long frame) {
  engine::Touch t;
  t.id = id;
  m_pointerView.WindowToEngine(windowX, windowY, &t.x, &t.y);
  engine::Director::Get().QueueTouches(phase, &t, 1);
  if (m_recorder == nullptr || !m_recorder->IsOpen()) return;
  ReplayEvent e{};
  e.frame = frame;
  e.kind = phase == Phase::Began   ? ReplayEvent::Kind::Down
           : phase == Phase::Moved ? ReplayEvent::Kind::Move
                                   : ReplayEvent::Kind::Up;
  e.id = id;
  // Recordings hold whole units with y counted down from the top, while engine y counts up. The
  // cast drops the fraction, so x 123.7 is written as 123 and a replayed touch can lie just under
  // one unit from the live one. QueueReplayEvent turns y back the same way, so both must change
  // together.
  e.x = static_cast<int>(t.x);
  e.y = static_cast<int>(engine::kDesignHeight - t.y);
  m_recorder->Write(e);
}

// Drains the whole SDL queue, even after a quit event. `*quit` is only ever set to true here, so
// the caller must start it as false.
void EventPump::Poll(long frame, bool* quit) {
  engine::Director& director = engine::Director::Get();
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    // Looked up again for each event, since handling one event may open, close or replace the box.
    // The cast gives null when there is no box or it is of another type.
    auto* box = dynamic_cast<engine::TextEntryBox*>(director.GetEditBox());
    switch (ev.type) {
      case SDL_QUIT:
        // The game ends itself through its entry point; a game without one closes at once.
        if (engine::GetHostBridge().HasEntryPoint("nativeNotifyFinish"))
          m_host.OnWindowClose();
        else
          *quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && m_window != nullptr) {
          int dw = 0, dh = 0;
          // Two sizes are kept apart: the view and renderer take drawable pixels, the pointer view
          // takes the event's window points. Mixing them would shift touches on dense screens.
          m_window->GetDrawableSize(&dw, &dh);
          m_view.SetFrameSize(dw, dh);
          m_renderer.SetOutputSize(dw, dh);
          m_pointerView.SetFrameSize(ev.window.data1, ev.window.data2);
        } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED && !m_background) {
          // The flag pairs the two application calls. SDL also reports a restore when a maximized
          // window returns to normal size, and that must not count as coming back to the
          // foreground.
          m_background = true;
          m_app.DidEnterBackground();
        } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED && m_background) {
          m_background = false;
          m_app.WillEnterForeground();
        }
        break;
      case SDL_KEYDOWN:
        // The order decides who gets a key: F11 works even while typing, and an open box takes
        // Escape before it can count as the back key.
        if (ev.key.keysym.sym == SDLK_F11 && m_window != nullptr) {
          m_window->ToggleFullscreen();
        } else if (box && box->IsOpen()) {
          box->HandleKey(engine::KeyFromSdl(ev.key.keysym.sym));
        } else if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) {
          m_host.OnBackKey();
        }
        break;
      case SDL_TEXTINPUT:
        if (box && box->IsOpen()) box->HandleTextInput(ev.text.text);
        break;
      case SDL_TEXTEDITING:
        if (box && box->IsOpen()) box->HandleTextEditing(ev.edit.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL can also report a finger as a made-up mouse event marked SDL_TOUCH_MOUSEID. The
        // finger cases below handle the real one, so letting it in here would queue the touch
        // twice.
        if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID) {
          // The box is asked in design units with y still counted down from the top: in a frame
          // twice as wide as the design, window x 200 becomes 100.
          float gx = ev.button.x * static_cast<float>(engine::kDesignWidth) / m_pointerView.GetFrameWidth();
          float gy = ev.button.y * static_cast<float>(engine::kDesignHeight) / m_pointerView.GetFrameHeight();
          // This break leaves the switch before m_mouseDown is set, so the drag and release after
          // a click the box took do not reach the game either.
          if (box && box->IsVisible() && box->HandleClick(gx, gy)) break;
          m_mouseDown = true;
          Touch(Phase::Began, 0, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), frame);
        }
        break;
      case SDL_MOUSEMOTION:
        if (m_mouseDown && ev.motion.which != SDL_TOUCH_MOUSEID)
          Touch(Phase::Moved, 0, static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y), frame);
        break;
      case SDL_MOUSEBUTTONUP:
        // A release counts only after a press that was passed on, so the game gets no Ended
        // without its Began.
        if (ev.button.button == SDL_BUTTON_LEFT && m_mouseDown && ev.button.which != SDL_TOUCH_MOUSEID) {
          m_mouseDown = false;
          Touch(Phase::Ended, 0, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), frame);
        }
        break;
      // The id keeps fingers apart from the mouse: finger 0 becomes touch 1, and finger 1002
      // becomes touch 3.
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Finger ids start above the mouse's touch 0.
        const int id = 1 + static_cast<int>(ev.tfinger.fingerId % 1000);
        const Phase phase = ev.type == SDL_FINGERDOWN     ? Phase::Began
                            : ev.type == SDL_FINGERMOTION ? Phase::Moved
                                                          : Phase::Ended;
        // SDL gives finger positions as fractions of the window, so 0.5 in a window 800 points
        // wide is 400, the unit Touch expects.
        Touch(phase, id, ev.tfinger.x * m_pointerView.GetFrameWidth(),
              ev.tfinger.y * m_pointerView.GetFrameHeight(), frame);
        break;
      }
      default:
        break;
    }
  }
}

void QueueReplayEvent(const ReplayEvent& e) {
  // Text goes straight to the edit box instead of the touch queue; with no box open it is logged
  // and dropped.
  if (e.kind == ReplayEvent::Kind::Text) {
    auto* box = dynamic_cast<engine::TextEntryBox*>(engine::Director::Get().GetEditBox());
    if (box != nullptr && box->IsOpen())
      box->HandleTextInput(e.text.c_str());
    else
      engine::Log("replay: text at frame %ld with no edit box open", e.frame);
    return;
  }
  engine::Touch t;
  t.id = e.id;
  t.x = static_cast<float>(e.x);
  t.y = static_cast<float>(engine::kDesignHeight - e.y);
  const Phase phase = e.kind == ReplayEvent::Kind::Down   ? Phase::Began
                      : e.kind == ReplayEvent::Kind::Move ? Phase::Moved
                                                          : Phase::Ended;
  engine::Director::Get().QueueTouches(phase, &t, 1);
}

}  // namespace desktop

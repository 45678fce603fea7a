// The director: runs one frame at a time on the frame thread. The order of a frame is fixed:
//  1. queued touch sets are delivered to the touch listener, in arrival order;
//  2. queued host calls are delivered (HostBridge::Deliver);
//  3. HTTP completions are delivered (HttpClient::Poll);
//  4. the renderer clears to opaque black and resets the scissor;
//  5. the frame callback runs (all the game's logic and immediate drawing);
//  6. the retained edit box is drawn on top, then the host's overlays;
//  7. the frame ends (the host presents or captures it).
// Pacing is the host's business: a window runs 60 frames per second, a headless run as fast as
// it can with time taken from the frame count.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Touch.h"

namespace engine {

class Renderer;
class EditBox;

class Director {
 public:
  static Director& Get();

  static constexpr int kFramesPerSecond = 60;

  void SetRenderer(Renderer* renderer) { m_renderer = renderer; }
  Renderer* GetRenderer() const { return m_renderer; }

  // The layer's per-frame callback. Stopped callbacks skip step 5 but the frame is still drawn.
  void SetFrameCallback(std::function<void()> callback) { m_frameCallback = std::move(callback); }
  void StopFrameCallbacks() { m_callbacksRunning = false; }
  void StartFrameCallbacks() { m_callbacksRunning = true; }
  bool AreFrameCallbacksRunning() const { return m_callbacksRunning; }

  void SetTouchListener(TouchListener* listener) { m_touchListener = listener; }
  void SetEditBox(EditBox* box) { m_editBox = box; }
  EditBox* GetEditBox() const { return m_editBox; }
  void SetOverlay(std::function<void(Renderer&)> overlay) { m_overlay = std::move(overlay); }

  // Touch sets from the host's input, delivered at the start of the next frame.
  enum class TouchPhase : uint8_t { Began, Moved, Ended };
  void QueueTouches(TouchPhase phase, const Touch* touches, int count);

  // Runs one frame (steps 1 to 7).
  void StepFrame();
  uint64_t GetFrameCount() const { return m_frameCount; }

  // Asks the application to close; the current frame finishes first.
  void End() { m_ending = true; }
  bool IsEnding() const { return m_ending; }

  // Back to a fresh director (tests).
  void Reset();

 private:
  Director();
  struct QueuedSet {
    TouchPhase phase;
    int count;
    Touch touches[kMaxTouchesPerSet];
  };

  Renderer* m_renderer = nullptr;
  std::function<void()> m_frameCallback;
  std::function<void(Renderer&)> m_overlay;
  TouchListener* m_touchListener = nullptr;
  EditBox* m_editBox = nullptr;
  bool m_callbacksRunning = true;
  bool m_ending = false;
  uint64_t m_frameCount = 0;
  std::vector<QueuedSet> m_touchQueue;  // reserved up front; a frame never grows it in practice
  std::vector<QueuedSet> m_delivering;
};

}  // namespace engine

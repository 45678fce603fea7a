// The director's frame: touches, host calls and HTTP completions first, then the game's frame
// callback, then the retained nodes.
#include "engine/Director.h"

#include <algorithm>

#include "engine/EditBox.h"
#include "engine/HostBridge.h"
#include "engine/HttpClient.h"
#include "engine/Renderer.h"

namespace engine {

namespace {
constexpr size_t kTouchQueueReserve = 64;
}

Director& Director::Get() {
  static Director director;
  return director;
}

Director::Director() {
  m_touchQueue.reserve(kTouchQueueReserve);
  m_delivering.reserve(kTouchQueueReserve);
}

void Director::Reset() {
  m_renderer = nullptr;
  m_frameCallback = nullptr;
  m_overlay = nullptr;
  m_touchListener = nullptr;
  m_editBox = nullptr;
  m_callbacksRunning = true;
  m_ending = false;
  m_frameCount = 0;
  m_touchQueue.clear();
  m_delivering.clear();
}

void Director::QueueTouches(TouchPhase phase, const Touch* touches, int count) {
  QueuedSet set;
  set.phase = phase;
  set.count = std::clamp(count, 0, kMaxTouchesPerSet);
  std::copy(touches, touches + set.count, set.touches);
  if (set.count > 0) m_touchQueue.push_back(set);
}

void Director::StepFrame() {
  // Touch sets. Swapped out first so a listener may queue more for the next frame.
  m_delivering.swap(m_touchQueue);
  for (const QueuedSet& set : m_delivering) {
    if (!m_touchListener) break;
    switch (set.phase) {
      case TouchPhase::Began:
        m_touchListener->TouchesBegan(set.touches, set.count);
        break;
      case TouchPhase::Moved:
        m_touchListener->TouchesMoved(set.touches, set.count);
        break;
      case TouchPhase::Ended:
        m_touchListener->TouchesEnded(set.touches, set.count);
        break;
    }
  }
  m_delivering.clear();

  // Host calls, then HTTP completions, so every callback runs on this thread.
  GetHostBridge().Deliver();
  GetHttpClient().Poll();

  // The frame itself: clear, the game's logic and drawing, the edit box and the host's overlays
  // on top, then the end of the frame.
  if (m_renderer) m_renderer->BeginFrame();
  if (m_callbacksRunning && m_frameCallback) m_frameCallback();
  if (m_renderer) {
    if (m_editBox && m_editBox->IsVisible()) m_editBox->Draw(*m_renderer);
    if (m_overlay) m_overlay(*m_renderer);
    m_renderer->EndFrame();
  }
  ++m_frameCount;
}

}  // namespace engine

// The 800x480 design area stretched over the whole output (no borders, aspect not kept), and the
// mapping of window pixels to engine space.
#pragma once

#include "engine/Renderer.h"

namespace engine {

class View {
 public:
  void SetFrameSize(int width, int height) {
    m_frameWidth = width > 0 ? width : 1;
    m_frameHeight = height > 0 ? height : 1;
  }
  int GetFrameWidth() const { return m_frameWidth; }
  int GetFrameHeight() const { return m_frameHeight; }
  float GetScaleX() const { return static_cast<float>(m_frameWidth) / kDesignWidth; }
  float GetScaleY() const { return static_cast<float>(m_frameHeight) / kDesignHeight; }
  // The content scale factor of the design area: 1, since the stretch is carried by the view.
  float GetContentScaleFactor() const { return 1.f; }

  // Window pixel (top-left origin) to engine space (bottom-left origin, design pixels).
  void WindowToEngine(float wx, float wy, float* ex, float* ey) const {
    *ex = wx * kDesignWidth / m_frameWidth;
    *ey = kDesignHeight - wy * kDesignHeight / m_frameHeight;
  }

 private:
  int m_frameWidth = kDesignWidth;
  int m_frameHeight = kDesignHeight;
};

}  // namespace engine

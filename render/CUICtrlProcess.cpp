// The control table's frame step: the press scale and click of buttons, the opening and closing
// of message boxes, the fling and rubber-band return of slings, and the events sent to the scene.
#include <algorithm>
#include <cmath>

#include "data/DataGlobals.h"
#include "render/CUICtrl.h"

namespace {

constexpr int kCounterWrap = 100;
constexpr float kPressScaleStep = 0.04f;
constexpr float kPressedScale = 0.92f;
constexpr int kBoxSteps = 8;  // a box opens or closes over eight steps per side

// One eighth of the final size, at least a pixel so that a tiny box still finishes.
int BoxStep(int size) {
  return std::max(size / kBoxSteps, 1);
}

}  // namespace

void CUICtrl::ExeEvent(int id, int kind) {
  SendSceneMess(0, id, kind, 0);
}

void CUICtrl::Process() {
  if (++m_Counter > kCounterWrap) m_Counter = 0;
  // Indexed, not ranged: an event may destroy or create controls of this very table.
  for (int i = 0; i < kUIControlMax; ++i) {
    Control& c = m_Ctrl[i];
    if (c.type == kUITypeFree || c.show != 1 || c.enable != 1) continue;
    if (c.type == kUITypeButton) {
      ProcessButton(c);
    } else if (c.type == kUITypeMessageBox) {
      ProcessMessageBox(c);
    } else if (c.type == kUITypeSling && c.slingIndex >= 0 && c.slingIndex < kUISlingMax) {
      ProcessSling(m_Sling[c.slingIndex]);
    }
  }
}

void CUICtrl::ProcessButton(Control& c) {
  if (c.state == kButtonPressed) {
    if (c.scale > kPressedScale) c.scale -= kPressScaleStep;
    return;
  }
  if (c.state != kButtonReleasedInside && c.state != kButtonReleasedOutside) return;
  if (c.scale < 1.f) {
    c.scale += kPressScaleStep;
    return;
  }
  const bool click = c.state == kButtonReleasedInside;
  c.state = kButtonIdle;
  // The control is settled before the scene hears of it: the scene may destroy it at once.
  if (click) ExeEvent(c.id, kEventClick);
}

void CUICtrl::ProcessMessageBox(Control& c) {
  if (c.state == kBoxOpening) {
    if (c.boxWidth != c.w) {
      c.boxWidth = static_cast<int16_t>(c.boxWidth < c.w ? std::min(c.boxWidth + BoxStep(c.w), c.w) : c.w);
    } else if (c.boxHeight != c.h) {
      c.boxHeight = static_cast<int16_t>(c.boxHeight < c.h ? std::min(c.boxHeight + BoxStep(c.h), c.h) : c.h);
    } else {
      c.state = kBoxOpen;
      ExeEvent(c.id, kEventBoxOpened);
    }
    return;
  }
  if (c.state != kBoxClosing) return;
  if (c.boxHeight > kUIBoxStartSize) {
    c.boxHeight = static_cast<int16_t>(std::max(c.boxHeight - BoxStep(c.h), kUIBoxStartSize));
    return;
  }
  c.boxWidth = static_cast<int16_t>(c.boxWidth - BoxStep(c.w));
  if (c.boxWidth <= kUIBoxStartSize) Destroy(c.id);
}

void CUICtrl::ProcessSling(Sling& s) {
  if (!IsAxis(s.axis)) return;
  const int a = s.axis;
  const float edge = static_cast<float>(s.edge[a]);
  const float top = static_cast<float>(-s.min[a]);     // the position at the start of the range
  const float bottom = static_cast<float>(-s.max[a]);  // and at its end
  float& pos = s.pos[a];
  float& bounce = s.bounce[a];

  if (s.dragging) {
    pos = std::clamp(pos, bottom - edge, std::max(top + edge, bottom - edge));
    return;
  }

  if (s.flingDir == -1) {
    // One bounce step, never past zero, so a bounce left over from another edge size ends.
    const float step = std::min(edge, std::fabs(bounce));
    if (bounce > 0.f) {
      pos += step;
      bounce -= step;
    } else if (bounce < 0.f) {
      pos -= step;
      bounce += step;
    }
    if (pos > top) pos = std::max(pos - edge, top);
    if (pos < bottom) pos = std::min(pos + edge, bottom);
    return;
  }

  pos += s.flingDir == kFlingGrow ? s.flingSpeed : -s.flingSpeed;
  s.flingSpeed -= s.reduce;
  if (s.flingSpeed < 1) s.flingDir = -1;
  if (pos > edge + top) {
    pos = edge + top;
    s.flingDir = -1;
    bounce += edge;
  }
  if (pos < bottom - edge) {
    pos = bottom - edge;
    s.flingDir = -1;
    bounce -= edge;
  }
  if (pos >= top) {
    s.flingDir = -1;
    bounce += edge;
  }
  if (pos <= bottom) {
    s.flingDir = -1;
    bounce -= edge;
  }
}

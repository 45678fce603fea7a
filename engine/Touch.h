// Touch sets as the engine delivers them: each touch has an engine id and a location in engine
// space (design pixels, origin bottom-left, y up). The mouse is touch 0; fingers keep their ids.
#pragma once

namespace engine {

struct Touch {
  int id;
  float x, y;
};

constexpr int kMaxTouchesPerSet = 10;

class TouchListener {
 public:
  virtual ~TouchListener() = default;
  virtual void TouchesBegan(const Touch* touches, int count) = 0;
  virtual void TouchesMoved(const Touch* touches, int count) = 0;
  // A cancelled touch arrives as an ended one, so a tracked finger is never left dangling.
  virtual void TouchesEnded(const Touch* touches, int count) = 0;
};

}  // namespace engine

// The screens that open over the field and belong to other folders above it (the hero screen,
// the shop, the option screen): the field reaches them through this one table, which their owner
// installs at start-up. Until a screen is installed its button shows nothing and says so once.
#pragma once

// A screen that runs over the field while it is open (the shop): the field gives it the frame, draws
// it over a veil, hands it the touches and shows it every control message first, and drops it
// once it is done.
class IFieldScreen {
 public:
  virtual ~IFieldScreen() = default;
  virtual void Process() = 0;
  virtual void Draw() = 0;
  virtual void TouchIn(int x, int y) = 0;
  virtual void TouchMove(int x, int y) = 0;
  virtual void TouchOut(int x, int y) = 0;
  // True when the screen handled control `id`.
  virtual bool CtrlMessage(int id) = 0;
  virtual bool IsDone() const = 0;
};

struct FieldScreens {
  // Opens the screen over the field (mode 1: opened from the field).
  void (*OpenHeroScreen)() = nullptr;
  // Builds the shop over the field with its sheets loaded; the field owns it until it is done.
  IFieldScreen* (*OpenShop)() = nullptr;
  void (*OpenOptions)() = nullptr;
  // Raises position buff `slot` for its gold (the lobby and the field share this rule); true
  // when it was raised.
  bool (*RaisePositionBuff)(int slot) = nullptr;
  // The hero screen while it is open over the field: it takes the field's frame (the field
  // waits), draws on top, and takes the touches (phase 0 in, 1 move, 2 out) and control clicks.
  bool (*ScreenOpen)() = nullptr;
  void (*ScreenProcess)() = nullptr;
  void (*ScreenDraw)() = nullptr;
  void (*ScreenTouch)(int phase, int x, int y) = nullptr;
  bool (*ScreenMessage)(int id) = nullptr;
};

void SetFieldScreens(const FieldScreens& screens);
const FieldScreens& GetFieldScreens();

// True while a screen is open over the field.
inline bool FieldScreenOpen() {
  const FieldScreens& s = GetFieldScreens();
  return s.ScreenOpen != nullptr && s.ScreenOpen();
}

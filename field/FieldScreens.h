// The screens that open over the field and belong to other folders above it (the hero screen,
// the shop, the option screen): the field reaches them through this one table, which their owner
// installs at start-up. Until a screen is installed its button shows nothing and says so once.
#pragma once

struct FieldScreens {
  // Opens the screen over the field (mode 1: opened from the field).
  void (*OpenHeroScreen)() = nullptr;
  void (*OpenShop)() = nullptr;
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

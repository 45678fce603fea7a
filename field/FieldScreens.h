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
};

void SetFieldScreens(const FieldScreens& screens);
const FieldScreens& GetFieldScreens();

// The items lying on the field map (g_FieldItem, reset with every map): up to 20, each jumping
// out when dropped, settling, and picked up when the party leader walks over it.
#pragma once

#include <cstdint>

inline constexpr int kFieldItemMax = 20;

struct _FIELDITEM {
  int32_t fiCode = -1;  // item code, -1 empty
  int16_t fiX = 0, fiY = 0;
  int16_t fiTimer = 0;   // frames since the drop
  int16_t fiLanded = 0;  // 1 once it can be picked up
  int16_t fiLift = 0;    // vertical offset of the jump
};

class CFieldItem {
 public:
  CFieldItem() { Initialize(); }
  void Initialize();
  // Takes the first empty slot; with none free nothing happens.
  void Create(int code, int x, int y);
  void Process();
  void Draw(int slot);

  _FIELDITEM items[kFieldItemMax];
};

extern CFieldItem* g_FieldItem;

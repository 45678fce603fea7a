// The tiled dialog box of the field, the quests, the lobby's notices and the network errors (g_Box
// for the scene's own box): it opens growing and turning, closes shrinking, and its close mark and
// OK area close it.
#pragma once

// Box states.
inline constexpr int kQuestBoxOpening = 0;
inline constexpr int kQuestBoxOpen = 1;
inline constexpr int kQuestBoxClosing = 2;
inline constexpr int kQuestBoxClosed = 3;
// boxMode values with a meaning of their own; any other value is a mission box.
inline constexpr int kQuestBoxPlain = 0;
inline constexpr int kQuestBoxNetwork = 250712;
// The longest text a box keeps (bytes, cut on a character boundary).
inline constexpr int kQuestBoxTextMax = 400;

class CQuestBox {
 public:
  // A box of cols x rows tiles of tileW x tileH centred on (cx, cy), showing `text` (a text-field
  // text: <R> breaks the line) in plain and network mode, or mission `mission`'s text otherwise.
  void Create(int sheet, int frame, int cx, int cy, int tileW, int tileH, int cols, int rows,
              const char* text, int mode, int mission);
  void Process();
  void Draw();
  // The close mark and the OK area start the closing; true when the touch hit one of them.
  bool TouchIn(int x, int y);
  // Closing has ended: the owner deletes the box.
  bool IsClosed() const { return boxState == kQuestBoxClosed; }

  int sheet = 77;
  int frame = 0;
  int left = 0, top = 0;
  int tileW = 19, tileH = 19;
  int cols = 0, rows = 0;
  float boxScale = 0.f;
  int boxAngle = 0;
  int boxState = kQuestBoxOpening;
  // 0 plain, 250712 the network error box, else a mission box.
  int boxMode = kQuestBoxPlain;
  int boxMission = -1;
  bool visible = true;
  bool confirm = false;
  // The text the box was created with, so an owner can tell whether it already shows a message.
  char boxText[kQuestBoxTextMax + 1] = {};
};

extern CQuestBox* g_Box;

// The tiled dialog box of the field, the quests and the network errors (g_Box for the field's
// own box). This is the part the frame loop and the network layer use: the box's kind, its
// creation, and its step and drawing.
#pragma once

inline constexpr int kQuestBoxTextMax = 400;

class CQuestBox {
 public:
  // A box of cols x rows tiles of tileW x tileH from `sheet`, centred on (cx, cy), showing `text`
  // (lines broken at "<R>").
  static CQuestBox* Create(int sheet, int frame, int cx, int cy, int tileW, int tileH, int cols, int rows,
                           const char* text, int mode, int mission);
  void Process();
  void Draw();

  // 0 plain, 250712 the network error box, else a mission box.
  int boxMode = 0;
  int boxMission = 0;
  int boxSheet = 0;
  int boxFrame = 0;
  int boxLeft = 0;
  int boxTop = 0;
  int tileW = 0;
  int tileH = 0;
  int cols = 0;
  int rows = 0;
  char boxText[kQuestBoxTextMax + 1] = {};
};

extern CQuestBox* g_Box;

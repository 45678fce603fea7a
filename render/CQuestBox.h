// The tiled dialog box of the field, the quests and the network errors (g_Box for the field's
// own box). This is the part the frame loop uses: the box's kind, and its step and drawing.
#pragma once

class CQuestBox {
 public:
  void Process();
  void Draw();

  // 0 plain, 250712 the network error box, else a mission box.
  int boxMode = 0;
};

extern CQuestBox* g_Box;

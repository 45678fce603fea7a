// The dialog box's creation, step and drawing; its opening animation and mission contents come
// with the field's boxes.
#include "render/CQuestBox.h"

#include <cstring>

#include "render/CMessage.h"
#include "render/Font.h"
#include "render/Graphics.h"

CQuestBox* g_Box = nullptr;

namespace {

constexpr int kTextSize = 20;
constexpr int kLineHeight = 30;

// The nine-slice frame of a tile in a box of cols x rows: 0..2 top, 3..5 middle, 6..8 bottom.
int TileFrame(int col, int row, int cols, int rows) {
  const int r = row == 0 ? 0 : row == rows - 1 ? 2 : 1;
  const int c = col == 0 ? 0 : col == cols - 1 ? 2 : 1;
  return 3 * r + c;
}

}  // namespace

CQuestBox* CQuestBox::Create(int sheet, int frame, int cx, int cy, int tileW, int tileH, int cols, int rows,
                             const char* text, int mode, int mission) {
  auto* box = new CQuestBox();
  box->boxSheet = sheet;
  box->boxFrame = frame;
  box->tileW = tileW;
  box->tileH = tileH;
  box->cols = cols;
  box->rows = rows;
  box->boxLeft = cx - tileW * cols / 2;
  box->boxTop = cy - tileH * rows / 2;
  box->boxMode = mode;
  box->boxMission = mission;
  CopyTextCut(box->boxText, kQuestBoxTextMax, text);
  return box;
}

void CQuestBox::Process() {}

void CQuestBox::Draw() {
  if (g_Grp == nullptr || cols <= 0 || rows <= 0) return;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i)
      g_Grp->SpriteBlt(boxSheet, boxFrame + TileFrame(i, j, cols, rows), boxLeft + tileW * i,
                       boxTop + tileH * j);
  if (g_Font == nullptr || boxText[0] == '\0') return;

  // The lines, centred in the box as a block.
  const char* lines[8];
  int lengths[8];
  int count = 0;
  const char* at = boxText;
  while (count < 8) {
    const char* brk = std::strstr(at, "<R>");
    lines[count] = at;
    lengths[count] = brk != nullptr ? static_cast<int>(brk - at) : static_cast<int>(std::strlen(at));
    ++count;
    if (brk == nullptr) break;
    at = brk + 3;
  }
  const int size = g_Font->GetSize();
  g_Font->SetSize(kTextSize);
  const int cx = boxLeft + tileW * cols / 2;
  int y = boxTop + tileH * rows / 2 - (count - 1) * kLineHeight / 2;
  for (int i = 0; i < count; ++i, y += kLineHeight) {
    char line[kQuestBoxTextMax + 1];
    std::memcpy(line, lines[i], static_cast<size_t>(lengths[i]));
    line[lengths[i]] = '\0';
    g_Font->DrawText(line, static_cast<float>(cx), static_cast<float>(y), 1, 255, 255, 255, 255);
  }
  g_Font->SetSize(size);
}

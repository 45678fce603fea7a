// The cloud boxes' shared pieces: the cell box, the emblems and the progress bar, all frames of
// the box sheet, which is loaded at start and kept for the whole run.
#include "save/CloudDialogDraw.h"

#include <algorithm>

#include "render/Graphics.h"

namespace {

constexpr int kProgressBack = 31;
constexpr int kProgressFill = 32;
constexpr int kProgressBackWidth = 204;
constexpr int kProgressFillWidth = 200, kProgressFillHeight = 8;

int Edge(int index, int count) {
  return index == 0 ? 0 : index == count - 1 ? 2 : 1;
}

}  // namespace

int CloudCellFrame(int col, int row, int cols, int rows) {
  return 3 * Edge(row, rows) + Edge(col, cols);
}

void DrawCloudCellBox(int cols, int rows, int left, int top) {
  if (g_Grp == nullptr) return;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i)
      g_Grp->SpriteBlt(kCloudBoxSheet, CloudCellFrame(i, j, cols, rows),
                       static_cast<float>(left + kCloudBoxCell * i),
                       static_cast<float>(top + kCloudBoxCell * j));
}

void DrawCloudEmblem(int frame, int x, int y) {
  if (g_Grp != nullptr) g_Grp->SpriteBlt(kCloudBoxSheet, frame, static_cast<float>(x), static_cast<float>(y));
}

void DrawCloudProgress(int percent, int x, int y) {
  if (g_Grp == nullptr) return;
  const int left = x - kProgressBackWidth / 2;
  g_Grp->SpriteBlt(kCloudBoxSheet, kProgressBack, static_cast<float>(left), static_cast<float>(y));
  const int width = kProgressFillWidth * std::clamp(percent, 0, 100) / 100;
  // The fill's origin puts it 2 pixels inside the back.
  if (width > 0)
    g_Grp->SpriteBlt4(kCloudBoxSheet, kProgressFill, left, y, 0, 0, width, kProgressFillHeight, kOpaque, 0, 0,
                      0);
}

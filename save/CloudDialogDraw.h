// The drawn pieces the cloud transfer's boxes share (the lobby's upload dialog, the title's
// download box and the network error box): the cell box of the box sheet, the emblems and the
// progress bar.
#pragma once

// The box sheet's slot and its frames used here.
inline constexpr int kCloudBoxSheet = 77;
inline constexpr int kCloudBoxCell = 19;  // the cells' grid step in pixels
inline constexpr int kCloudYesFrame = 25;
inline constexpr int kCloudNoFrame = 26;
inline constexpr int kCloudEmblemUp = 27;
inline constexpr int kCloudEmblemDown = 28;
inline constexpr int kCloudEmblemDone = 29;
inline constexpr int kCloudEmblemFailed = 30;

// A box of `cols` by `rows` cells with its top left cell at (left, top): the corner, edge and
// middle cells (frame 3·r + c with r and c 0 for the first, 2 for the last, else 1).
void DrawCloudCellBox(int cols, int rows, int left, int top);
// The frame of the cell in column `col` and row `row` of such a box.
int CloudCellFrame(int col, int row, int cols, int rows);
// One emblem (kCloudEmblem*) centred at (x, y).
void DrawCloudEmblem(int frame, int x, int y);
// The progress bar centred on x with its top at y, filled to `percent` (clamped to 0..100).
void DrawCloudProgress(int percent, int x, int y);

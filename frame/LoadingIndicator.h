// The loading indicator: seven pieces of sheet 805 ("ui_loading") in a row, one of them lit with
// its cap raised. The frame loop, the loading scene and the network wait draw it at their heights.
#pragma once

inline constexpr int kLoadingSheet = 805;
inline constexpr int kLoadingPieces = 7;
inline constexpr int kLoadingCapRaise = 4;

// Draws the pieces at (400, y); piece `lit` (0..6) uses its lit frame and a cap raised by 4.
void DrawLoadingIndicator(int y, int lit);

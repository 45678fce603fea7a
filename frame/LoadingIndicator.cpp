// Drawing of the loading indicator.
#include "frame/LoadingIndicator.h"

#include "render/Graphics.h"

namespace {
constexpr int kCentreX = 400;
// Sheet frames run unlit 0..6, lit 7..13, caps 14..20: with `lit` 2, piece 2 draws frames 9 and
// 16.
constexpr int kLitFrameOffset = 7;
constexpr int kCapFrameOffset = 14;
}  // namespace

// A `lit` outside 0..6 matches no piece, so all of them draw unlit.
void DrawLoadingIndicator(int y, int lit) {
  if (g_Grp == nullptr) return;
  for (int i = 0; i < kLoadingPieces; ++i) {
    if (i == lit) {
      g_Grp->SpriteBlt(kLoadingSheet, i + kLitFrameOffset, kCentreX, y);
      g_Grp->SpriteBlt(kLoadingSheet, i + kCapFrameOffset, kCentreX, y - kLoadingCapRaise);
    } else {
      g_Grp->SpriteBlt(kLoadingSheet, i, kCentreX, y);
      g_Grp->SpriteBlt(kLoadingSheet, i + kCapFrameOffset, kCentreX, y);
    }
  }
}

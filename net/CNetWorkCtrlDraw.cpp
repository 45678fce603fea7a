// The controller's drawing after the scene: the arena matching screen and the network wait veil,
// both with the seven-part spinner of sheet 805.
#include "data/DataGlobals.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

constexpr int kScreenW = 800;
constexpr int kScreenH = 480;
constexpr int kSpinnerSheet = 805;
constexpr int kSpinnerX = 400;
constexpr int kSpinnerY = 220;
constexpr int kSpinnerParts = 7;
constexpr int kSpinnerFramesPerPart = 6;
// Offsets into the sheet, by part number: frames 0 to 6 are the unlit parts, 7 to 13 the lit ones
// and 14 to 20 the caps.
constexpr int kSpinnerLitOffset = 7;
constexpr int kSpinnerCapOffset = 14;
constexpr int kSpinnerCapLift = 4;
constexpr int kMatchPictureFrame = 21;
constexpr int kTextLeavingMatch = 159;
constexpr int kLeavingTextY = 260;
constexpr int kCancelSheet = 65;
constexpr int kCancelFrame = 2;
constexpr int kCancelX = 650;
constexpr int kCancelY = 440;
constexpr int kWaitVeilAlpha = 175;

}  // namespace

void CNetWorkCtrl::DrawSpinner() {
  // Each part stays lit for 6 ticks, so a round takes 42. At timer 50 the remainder is 8 and part
  // 1 is lit: frame 8 is drawn, with its cap, frame 15, raised to y 216.
  const int active = (g_ProcTimer % (kSpinnerParts * kSpinnerFramesPerPart)) / kSpinnerFramesPerPart;
  for (int i = 0; i < kSpinnerParts; ++i) {
    const bool lit = i == active;
    g_Grp->SpriteBlt(kSpinnerSheet, lit ? i + kSpinnerLitOffset : i, kSpinnerX, kSpinnerY);
    g_Grp->SpriteBlt(kSpinnerSheet, i + kSpinnerCapOffset, kSpinnerX,
                     lit ? kSpinnerY - kSpinnerCapLift : kSpinnerY);
  }
}

// The matching screen covers the scene completely, and the wait veil may then be laid over it, so
// the order matters.
void CNetWorkCtrl::Draw() {
  if (g_Grp == nullptr) return;
  if (m_MatchState > kMatchHidden) {
    g_Grp->FillRect(0, 0, kScreenW, kScreenH, 0, 0, 0, 255);
    DrawSpinner();
    if (m_MatchState == kMatchLeaving) {
      // Without a font only the text is left out; the spinner and cancel picture still appear.
      if (g_Font != nullptr)
        g_Font->DrawText(kTextLeavingMatch, kSpinnerX, kLeavingTextY, 1, 255, 255, 255, 255);
    } else {
      g_Grp->SpriteBlt(kSpinnerSheet, kMatchPictureFrame, kSpinnerX, kSpinnerY);
    }
    g_Grp->SpriteBlt(kCancelSheet, kCancelFrame, kCancelX, kCancelY);
  }
  // An open network box suppresses the veil, which would otherwise darken it.
  if (isNetWork() == 1 && g_NetWorkBox == nullptr) {
    g_Grp->FillRectAlpha(0, 0, kScreenW, kScreenH, 0, 0, 0, kWaitVeilAlpha);
    DrawSpinner();
  }
}

// Drawing the popup: the veil, the nine-part frame of sheet 25 with its title icon, the title and
// texts, the portraits of the friend and opponent popups, the divider and the buttons.
#include "render/CMessage.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

constexpr int kFrameSheet = 25;
constexpr int kFrameFirst = 19;
constexpr int kFrameX = 220, kFrameY = 90, kFrameW = 360, kFrameH = 300;
constexpr int kTitleIconFrame = 72;
constexpr int kTitleIconX = 168, kTitleIconY = 108;

constexpr int kTitleSize = 18, kTextSize = 16, kText2Size = 20, kDefaultSize = 16;
constexpr int kTitleX = 180, kTitleBottom = 138;
constexpr int kTextCentreX = 400, kTextY = 230, kText2Y = 265;
constexpr int kTextR = 240, kTextG = 203, kTextB = 162;

constexpr int kPortraitSheet = 853;
constexpr int kPortraitX = 372, kPortraitY = 160;
constexpr int kPortraitTextDrop = 30;

// The divider above the buttons: three lines, dark to light.
constexpr int kDividerX = 180, kDividerY = 320, kDividerW = 440;

// Pieces of the frame, counted from its first frame.
enum FramePiece { kTopLeft, kTop, kTopRight, kLeft, kMiddle, kRight, kBottomLeft, kBottom, kBottomRight };

}  // namespace

void CMessage::DrawBox(int first, int x, int y, int w, int h) {
  if (g_Grp == nullptr) return;
  Graphics& g = *g_Grp;
  // A piece stretched across the whole box width, drawn about the box's middle.
  auto stretched = [&](int piece, int rowY) {
    const int width = g.GetSpriteSizeX(kFrameSheet, first + piece);
    if (width <= 0) return;
    g.SpriteBlt3(kFrameSheet, first + piece, x + w / 2, rowY, static_cast<float>(w) / width, 1.f);
  };
  auto row = [&](int leftPiece, int rowY) {
    stretched(leftPiece + 1, rowY);
    g.SpriteBlt(kFrameSheet, first + leftPiece, x, rowY);
    g.SpriteBlt(kFrameSheet, first + leftPiece + 2, x + w, rowY);
  };

  row(kTopLeft, y);
  // A sheet without these frames has no heights: then there are no middle rows to step through.
  const int step = g.GetSpriteSizeY(kFrameSheet, first + kMiddle) - 1;
  if (step > 0) {
    for (int rowY = y + g.GetSpriteSizeY(kFrameSheet, first + kTop) - 1; rowY + step <= y + h; rowY += step)
      row(kLeft, rowY);
  }
  row(kBottomLeft, y + h);
}

void CMessage::DrawPopup() {
  if (m_PopID < 0 || g_Grp == nullptr) return;
  Graphics& g = *g_Grp;
  g.FillRect(0, 0, engine::kDesignWidth, engine::kDesignHeight, 0, 0, 0, kPopupVeilAlpha);
  DrawBox(kFrameFirst, kFrameX, kFrameY, kFrameW, kFrameH);
  g.SpriteBlt(kFrameSheet, kTitleIconFrame, kTitleIconX, kTitleIconY);

  if (g_Font != nullptr) {
    g_Font->SetSize(kTitleSize);
    g_Font->DrawText(m_Title, kTitleX, kTitleBottom, kAlignLeft, kTextR, kTextG, kTextB, 255);
  }

  int drop = 0;
  if (m_PopID == kPopupFriend || m_PopID == kPopupOpponent) {
    const int frame = m_PopID == kPopupFriend ? (m_FriendIndex >= 0 ? CallFriendPortrait(m_FriendIndex) : -1)
                                              : CallOpponentPortrait();
    if (frame >= 0) g.SpriteBlt(kPortraitSheet, frame, kPortraitX, kPortraitY);
    drop = kPortraitTextDrop;
  }

  if (g_Font != nullptr) {
    g_Font->SetSize(kTextSize);
    g_Font->DrawText(m_Text, kTextCentreX, kTextY + drop, kAlignCentre, kTextR, kTextG, kTextB, 255);
    if (m_Text2[0] != '\0') {
      g_Font->SetSize(kText2Size);
      g_Font->DrawText(m_Text2, kTextCentreX, kText2Y + drop, kAlignCentre, kTextR, kTextG, kTextB, 255);
    }
    g_Font->SetSize(kDefaultSize);
  }

  g.FillRect(kDividerX, kDividerY, kDividerW, 3, 0, 0, 4, 255);
  g.FillRect(kDividerX, kDividerY + 1, kDividerW, 2, 54, 32, 18, 255);
  g.FillRect(kDividerX, kDividerY + 2, kDividerW, 1, 27, 18, 3, 255);

  m_PopupCtrl.Draw(kPopupConfirmId);
  if (m_Buttons == kPopupTwoButtons) m_PopupCtrl.Draw(kPopupCancelId);
}

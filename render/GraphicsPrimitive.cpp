// Filled and outlined rectangles, wide lines, the scissor clip and the tiled nine-part boxes
// that frame every panel and popup.
#include "render/Graphics.h"

namespace {

constexpr int kOutlineWidth = 2;
constexpr float kLineWidth = 24.f;

// Colour components are bytes: only their low 8 bits count.
float Channel(int v) {
  return (v & 0xFF) / 255.f;
}
engine::Rgba Colour(int r, int g, int b, int a) {
  return {Channel(r), Channel(g), Channel(b), Channel(a)};
}

// The nine frames of a box, in sheet order from its first frame.
enum BoxPiece {
  kPieceTopLeft,
  kPieceTop,
  kPieceTopRight,
  kPieceLeft,
  kPieceMiddle,
  kPieceRight,
  kPieceBottomLeft,
  kPieceBottom,
  kPieceBottomRight,
};

}  // namespace

void Graphics::FillRect(int x, int y, int w, int h, int r, int g, int b, int a) {
  if (m_Renderer != nullptr) m_Renderer->FillRect(x, y, w, h, Colour(r, g, b, a));
}

void Graphics::FillRectAlpha(int x, int y, int w, int h, int r, int g, int b, int a) {
  FillRect(x, y, w, h, r, g, b, a);
}

void Graphics::DrawRect(int x, int y, int w, int h, int r, int g, int b) {
  DrawRect(x, y, w, h, r, g, b, kOutlineWidth);
}

void Graphics::DrawRect(int x, int y, int w, int h, int r, int g, int b, int lineWidth) {
  if (m_Renderer == nullptr || lineWidth <= 0) return;
  // The outline lies inside the rectangle, so a clip to the same rectangle keeps all of it.
  const engine::Rgba c = Colour(r, g, b, kOpaque);
  m_Renderer->FillRect(x, y, w, lineWidth, c);
  m_Renderer->FillRect(x, y + h - lineWidth, w, lineWidth, c);
  m_Renderer->FillRect(x, y + lineWidth, lineWidth, h - 2 * lineWidth, c);
  m_Renderer->FillRect(x + w - lineWidth, y + lineWidth, lineWidth, h - 2 * lineWidth, c);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2, int r, int g, int b) {
  if (m_Renderer != nullptr) m_Renderer->DrawLine(x1, y1, x2, y2, kLineWidth, Colour(r, g, b, kOpaque));
}

void Graphics::SetClip(int x, int y, int w, int h) {
  if (m_Renderer != nullptr) m_Renderer->SetScissor(x, y, w, h);
}

void Graphics::EndClip() {
  if (m_Renderer != nullptr) m_Renderer->ClearScissor();
}

void Graphics::DrawBox(int sheet, int firstFrame, int x, int y, int w, int h, int tileW, int tileH) {
  // The columns and rows are counted by dividing by the tile size.
  if (tileW <= 0 || tileH <= 0) return;
  const int n = w / tileW, m = h / tileH;
  const int gw = w % tileW, gh = h % tileH;
  const int lastX = x + (n - 1) * tileW;
  auto piece = [&](int p) { return firstFrame + p; };
  auto whole = [&](int p, int px, int py) { SpriteBlt(sheet, piece(p), px, py, 0); };
  // A slice starts at the frame's top-left and is `sw` by `sh`; a size of -1 keeps the frame's.
  auto slice = [&](int p, int px, int py, int sw, int sh) {
    const SpriteFrame* f = FindFrame(sheet, piece(p));
    if (f == nullptr) return;
    SpriteBlt4(sheet, piece(p), px, py, 0, 0, sw < 0 ? f->width : sw, sh < 0 ? f->height : sh, kOpaque, 0, 0,
               0);
  };

  // Row 0.
  whole(kPieceTopLeft, x, y);
  for (int j = 1; j <= n - 2; ++j) whole(kPieceTop, x + j * tileW, y);
  if (gw >= 1) slice(kPieceTop, lastX, y, gw, -1);
  whole(kPieceTopRight, x + w, y);

  // The full middle rows.
  for (int i = 1; i <= m - 2; ++i) {
    const int rowY = y + i * tileH;
    whole(kPieceLeft, x, rowY);
    for (int j = 1; j <= n - 2; ++j) whole(kPieceMiddle, x + j * tileW, rowY);
    if (gw >= 1) slice(kPieceMiddle, lastX, rowY, gw, -1);
    whole(kPieceRight, x + w, rowY);
  }

  // The last row: the part of a row left over, then the bottom frames aligned to the bottom edge.
  if (gh > 0) {
    const int rowY = y + (m - 1) * tileH;
    slice(kPieceLeft, x, rowY, -1, gh);
    for (int j = 1; j <= n - 2; ++j) slice(kPieceMiddle, x + j * tileW, rowY, -1, gh);
    if (gw >= 1) slice(kPieceMiddle, lastX, rowY, gw, gh);
    slice(kPieceRight, x + w, rowY, -1, gh);
  }
  whole(kPieceBottomLeft, x, y + h);
  for (int j = 1; j <= n - 2; ++j) whole(kPieceBottom, x + j * tileW, y + h);
  if (gw >= 1) slice(kPieceBottom, lastX, y + h, gw, -1);
  whole(kPieceBottomRight, x + w, y + h);
}

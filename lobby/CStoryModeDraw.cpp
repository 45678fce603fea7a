// Drawing and touching the story chapters: one tall button per chapter with its name, its
// progress and what a touch costs now (diamonds to open, SP for the first entry, or nothing).
#include <cstdio>
#include <cstdlib>

#include "data/CMissionCtrlGlobals.h"
#include "data/DataFileCtrl.h"
#include "lobby/CGameLobby.h"
#include "lobby/CStoryMode.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "save/SaveState.h"

namespace {

// Draws the chapter buttons and turns touches into control messages, with both sides using the
// same centre and size constants so that the visible button is the area that answers. TouchIn
// remembers the chapter pressed, Draw darkens it, and TouchOut sends the message only if the
// finger lifts over the same chapter. Nothing is charged or opened here. The saved marks are read
// again on every Draw, so the cost line follows a change without any refresh call.
constexpr int kChapterStages[kStoryChapters] = {9, 9, 9, 6};
constexpr const char* kChapterNames[2][kStoryChapters] = {
    {"Chapter 1", "Chapter 2", "Chapter 3", "Chapter 4"}, {"제1장", "제2장", "제3장", "제4장"}};
// The chapter's colour, darkened while it is locked.
constexpr int kTint[kStoryChapters][3] = {{70, 120, 60}, {60, 90, 140}, {130, 70, 50}, {90, 60, 120}};

// Texts are placed by their middle; the font draws from a little above it.
constexpr int kChapterTextDrop = 9;

// A black copy one pixel right and down goes first, so the coloured text lands on top of its own
// shadow.
void ChapterText(const char* text, int x, int y0, int r, int g, int b) {
  const int y = y0 + kChapterTextDrop;
  g_Font->DrawText(text, static_cast<float>(x + 1), static_cast<float>(y + 1), kAlignCentre, 0, 0, 0, 255);
  g_Font->DrawText(text, static_cast<float>(x), static_cast<float>(y), kAlignCentre, r, g, b, 255);
}

}  // namespace

// Edges are included: chapter 0 covers x 29 to 201 and chapter 1 covers 219 to 391, so x 210
// between them gives -1. The rows that answer are y 137 to 387.
int CStoryMode::HitTest(int x, int y) {
  if (std::abs(y - kChapterY) > kChapterH / 2) return -1;
  for (int i = 0; i < kStoryChapters; ++i)
    if (std::abs(x - (kChapterX0 + kChapterDx * i)) <= kChapterW / 2) return i;
  return -1;
}

bool CStoryMode::TouchIn(int x, int y) {
  m_Pressed = HitTest(x, y);
  return m_Pressed >= 0;
}

void CStoryMode::TouchOut(int x, int y) {
  // The press is cleared before the message goes out, so the highlight ends even when the finger
  // lifts elsewhere and no message is sent.
  const int pressed = m_Pressed;
  m_Pressed = -1;
  if (pressed >= 0 && HitTest(x, y) == pressed)
    m_Lobby.SendMess(kLobbyMessCtrl, kCtrlChapterFirst + pressed, 2, 0);
}

void CStoryMode::Draw() {
  if (g_Grp == nullptr || g_Font == nullptr) return;
  // Covers y 52 to 480, leaving the top 52 rows of the lobby undimmed.
  g_Grp->FillRectAlpha(0, 52, 800, 428, 10, 8, 20, 170);
  const int lang = g_Korean ? 1 : 0;
  char line[64];
  for (int i = 0; i < kStoryChapters; ++i) {
    const int cx = kChapterX0 + kChapterDx * i, left = cx - kChapterW / 2, top = kChapterY - kChapterH / 2;
    const bool locked = g_StoryModeOpen[i] == 0;
    // A locked chapter gets half its tint, and a press takes 12 (25 / 2) off the red. The lowest
    // red is chapter 1 locked and pressed, 60 / 2 - 12 = 18, so the value stays above zero.
    const int dim = locked ? 2 : 1, press = m_Pressed == i ? 25 : 0;
    g_Grp->FillRect(left, top, kChapterW, kChapterH, kTint[i][0] / dim - press / 2, kTint[i][1] / dim,
                    kTint[i][2] / dim, 255);
    g_Grp->FillRect(left + 6, top + 6, kChapterW - 12, kChapterH / 3, kTint[i][0] / dim + 40,
                    kTint[i][1] / dim + 40, kTint[i][2] / dim + 40, 255);
    g_Grp->DrawRect(left, top, kChapterW, kChapterH, locked ? 130 : 246, locked ? 130 : 206,
                    locked ? 130 : 120, 3);
    g_Font->SetSize(22);
    ChapterText(kChapterNames[lang][i], cx, top + 40, 255, 255, 255);
    g_Font->SetSize(15);
    // Whole percent, rounded down: 4 of 9 stages shows 44. The index test keeps chapters beyond
    // the progress table at 0 instead of reading past its end.
    const int progress = i < kStageProgressCount ? g_StageProgress[i] * 100 / kChapterStages[i] : 0;
    std::snprintf(line, sizeof line, g_Korean ? "진행 %d%%" : "Progress %d%%", progress);
    ChapterText(line, cx, top + 120, 230, 230, 210);
    // The tests follow the order SelectChapter uses, locked first and then not yet entered, with
    // the same cost constants, so the line names the price the next touch will ask.
    if (locked)
      std::snprintf(line, sizeof line, g_Korean ? "다이아 %d개로 열기" : "Open for %d diamonds",
                    kChapterOpenJewel);
    else if (g_StoryModeUse[i] == 0)
      std::snprintf(line, sizeof line, g_Korean ? "입장 SP %d" : "Enter for %d SP", kChapterEntrySP);
    else
      std::snprintf(line, sizeof line, g_Korean ? "입장" : "Enter");
    ChapterText(line, cx, top + kChapterH - 40, locked ? 255 : 170, locked ? 210 : 235, locked ? 120 : 255);
  }
}

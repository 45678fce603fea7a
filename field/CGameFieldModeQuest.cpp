// The field's quest list and pause overlay: the active quests one page each (number and title,
// text, progress, rewards, a stamp once done) paged by two arrows and closed by its button, and
// the pause panel with its resume, leave and cancel buttons.
#include <algorithm>
#include <cstdio>

#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "field/CGameFieldMode.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "render/ItemDraw.h"

// Pages through the active quests and draws the pause panel. OpenQuestList sets g_FieldQuest and
// picks a page, QuestListTouch then moves g_QuestIndex or clears g_FieldQuest, and DrawQuestList
// looks the page's mission up again each time it draws. The one thing remembered about a quest is
// m_QuestTextFor, the mission whose text was last laid out in the font's shared text field.
// DrawPause depends on the paused flag and shares just the veil with the list.
int g_FieldQuest = 0;
// Position among the active quests, counted from 0, not a mission number.
int g_QuestIndex = 0;

namespace {

constexpr int kPanelFrame = 2, kLeftFrame = 3, kRightFrame = 4, kCloseFrame = 5, kStampFrame = 6;
constexpr int kPanelX = 130, kPanelY = 40;
// Touch areas; a touch above kArrowTop does nothing.
constexpr int kArrowTop = 200, kArrowBottom = 269;
// The left edges also place the arrow pictures, so moving a touch area moves its picture too.
constexpr int kLeftX1 = 151, kLeftX2 = 189, kRightX1 = 619, kRightX2 = 659;
// The close button's picture and its label are placed from these same edges.
constexpr int kCloseX1 = 356, kCloseX2 = 439, kCloseY1 = 379, kCloseY2 = 409;
constexpr int kVeilAlpha = 170;

// Texts of the language file.
constexpr int kTextClose = 5, kTextRewards = 181, kTextInProgress = 224, kTextComplete = 228,
              kTextQuests = 292, kTextNoQuests = 366;
constexpr int kQuestTextSize = 16;
constexpr int kQuestTextWidth = 380, kQuestTextX = 210, kQuestTextY = 136;
constexpr int kStampX = 586, kStampY = 150;
constexpr int kRewardIconX = 520, kRewardIconStep = 60, kRewardIconY = 330;

// The pause panel of the "pause" sheet and its two field buttons.
constexpr int kPauseSheet = 65;
constexpr int kPausePanelFrame = 0, kPauseTitleFrame = 4;
// Control identifiers for g_UICtrl, not frames of the sheet.
constexpr int kPauseButtons[] = {5, 6, 7};

// Answers 0 without a mission table, so a count above 0 also tells the callers that g_Mission is
// set.
int QuestCount() {
  return g_Mission != nullptr ? g_Mission->GetActiveCount() : 0;
}

// Needs g_Font, which DrawQuestList checks before its first text, and leaves the font at the given
// size.
void Text(const char* text, int size, int x, int y, int align, int r, int g, int b) {
  g_Font->SetSize(size);
  g_Font->DrawText(text, static_cast<float>(x), static_cast<float>(y), align, r, g, b, 255);
}

void Text(int id, int size, int x, int y, int align, int r, int g, int b) {
  Text(g_Font->GetString(id), size, x, y, align, r, g, b);
}

}  // namespace

// Opens on the last active quest: with 3 active the index is 2. With none, the -1 is raised to 0.
void CGameFieldMode::OpenQuestList() {
  g_FieldQuest = 1;
  g_QuestIndex = std::max(QuestCount() - 1, 0);
  // The quest box may have filled the shared text field since the list was last open, so the page
  // is made to build its text again.
  m_QuestTextFor = -1;
}

// Gets each touch while the list is open, as TouchIn asks for the list first. The edges belong to
// the areas, and touches outside them do nothing.
void CGameFieldMode::QuestListTouch(int x, int y) {
  if (y < kArrowTop) return;
  const int count = QuestCount();
  if (y <= kArrowBottom && x >= kLeftX1 && x <= kLeftX2) {
    if (g_QuestIndex > 0) --g_QuestIndex;
  } else if (y <= kArrowBottom && x >= kRightX1 && x <= kRightX2) {
    // With no quests count - 1 is -1, so the index stays at 0.
    if (g_QuestIndex < count - 1) ++g_QuestIndex;
  } else if (x >= kCloseX1 && x <= kCloseX2 && y >= kCloseY1 && y <= kCloseY2) {
    g_FieldQuest = 0;
  }
}

void CGameFieldMode::DrawQuestList() {
  if (!g_FieldQuest || g_Font == nullptr) return;
  g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, kVeilAlpha);
  g_Grp->SpriteBlt(kFieldUiSheet, kPanelFrame, kPanelX, kPanelY);
  Text(kTextQuests, 22, 400, 74, kAlignCentre, 255, 214, 110);
  g_Grp->SpriteBlt(kFieldUiSheet, kCloseFrame, kCloseX1, kCloseY1);
  Text(kTextClose, 16, (kCloseX1 + kCloseX2) / 2, kCloseY2 - 7, kAlignCentre, 255, 255, 255);

  const int count = QuestCount();
  // The number of active quests may have dropped since the index was set: index 2 with one quest
  // left draws entry 0.
  const int entry = std::clamp(g_QuestIndex, 0, std::max(count - 1, 0));
  const _MISSIONSLOT* slot = count > 0 ? g_Mission->GetActive(entry) : nullptr;
  const _STORYMISSION* quest = slot != nullptr ? g_Mission->GetMission(slot->mission) : nullptr;
  // Covers an empty list as well as a slot or mission that isn't found. Below this return both
  // slot and quest are set.
  if (quest == nullptr) {
    Text(kTextNoQuests, 18, 400, 232, kAlignCentre, 230, 230, 230);
    g_Font->SetSize(kQuestTextSize);
    return;
  }
  char line[kMisTitleSize + 32];
  std::snprintf(line, sizeof line, "%d / %d", entry + 1, count);
  Text(line, 15, 640, 74, kAlignRight, 200, 200, 210);
  // Missions count from 0 and are shown from 1, so mission 4 reads "5." before its title.
  std::snprintf(line, sizeof line, "%d.%s", slot->mission + 1, quest->misTitle);
  Text(line, 20, 400, 116, kAlignCentre, 255, 255, 255);
  g_Grp->FillRect(170, 124, 460, 2, 230, 190, 90, 140);

  // The text field is shared with the quest box, so the page builds it again when it changed.
  if (m_QuestTextFor != slot->mission) {
    m_QuestTextFor = slot->mission;
    // The title left the font at size 20, so the size is set before the text is laid out.
    g_Font->SetSize(kQuestTextSize);
    g_Font->CreateTextFiled(quest->misText, kQuestTextWidth, 235, 235, 235, 255);
  }
  g_Font->DrawTextFiled(kQuestTextX, kQuestTextY, kAlignLeft);

  const bool done = slot->state == kMisCompleted;
  if (done) {
    g_Grp->SpriteBlt(kFieldUiSheet, kStampFrame, kStampX, kStampY);
    Text(kTextComplete, 16, 400, 282, kAlignCentre, 120, 230, 120);
  } else if ((quest->misType == kMisCollect || quest->misType == kMisDefeat) && quest->misTarget > 0) {
    // Reached by collect and defeat quests that have a target. Progress past the target is shown
    // as the target, so 12 of 10 reads "10 / 10".
    std::snprintf(line, sizeof line, "%s  %d / %d", g_Font->GetString(kTextInProgress),
                  std::min<int>(slot->progress, quest->misTarget), quest->misTarget);
    Text(line, 16, 400, 282, kAlignCentre, 140, 220, 255);
  } else {
    Text(kTextInProgress, 16, 400, 282, kAlignCentre, 140, 220, 255);
  }

  Text(kTextRewards, 16, kQuestTextX, 312, kAlignLeft, 255, 214, 110);
  if (quest->rewardValue[0] > 0) {
    std::snprintf(line, sizeof line, "%d EXP", quest->rewardValue[0]);
    Text(line, 18, kQuestTextX + 10, 340, kAlignLeft, 140, 220, 255);
  }
  if (quest->rewardValue2[0] > 0) {
    std::snprintf(line, sizeof line, "%d GOLD", quest->rewardValue2[0]);
    Text(line, 18, kQuestTextX + 130, 340, kAlignLeft, 255, 214, 110);
  }
  if (g_Invetory != nullptr) {
    int shown = 0;
    for (int r = 0; r < kMisRewardCount; ++r) {
      if (quest->rewardKind[r] != kRewardItem) continue;
      // Counts the icons drawn and not the reward places, so a reward of another kind leaves no
      // gap. The icons go to x 520, 580 and so on.
      const int x = kRewardIconX + kRewardIconStep * shown++;
      DrawItem(*g_Invetory, quest->rewardValue[r], x, kRewardIconY, -1);
      // The amount given, when it is more than one.
      if (quest->rewardValue2[r] > 1) {
        std::snprintf(line, sizeof line, "x%d", quest->rewardValue2[r]);
        Text(line, 14, x + 26, kRewardIconY + 24, kAlignRight, 255, 255, 255);
      }
    }
  }

  // An arrow shows when there is a page on its side. A single quest has neither.
  if (entry > 0) g_Grp->SpriteBlt(kFieldUiSheet, kLeftFrame, kLeftX1, kArrowTop);
  if (entry < count - 1) g_Grp->SpriteBlt(kFieldUiSheet, kRightFrame, kRightX1, kArrowTop);
  // The font is left at the same size here as on the early return for an empty list.
  g_Font->SetSize(kQuestTextSize);
}

void CGameFieldMode::DrawPause() {
  if (!paused) return;
  g_Grp->FillRectAlpha(0, 0, 800, 480, 0, 0, 0, kVeilAlpha);
  g_Grp->SpriteBlt(kPauseSheet, kPausePanelFrame, 400, 240);
  g_Grp->SpriteBlt(kPauseSheet, kPauseTitleFrame, 400, 240);
  // The buttons are drawn last, over the panel. They can still be pressed because TouchIn asks the
  // control tables before it stops at the paused flag.
  if (g_UICtrl != nullptr)
    for (int id : kPauseButtons) g_UICtrl->Draw(id);
}

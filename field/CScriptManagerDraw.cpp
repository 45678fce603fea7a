// What a script draws over the scene: the screen fade, the pointing hand or the click points, the
// red frame, the emoticons over the units, the conversation box with face, name, typed text,
// skip button and continue arrow, and the tutorial picture.
#include <algorithm>
#include <cstring>

#include "battle/CUnitCtrl.h"
#include "data/CUtil.h"
#include "data/DataFileCtrl.h"
#include "engine/FrameAllocations.h"
#include "engine/Renderer.h"
#include "field/CMapCtrl.h"
#include "field/CScriptManager.h"
#include "field/FieldGlobals.h"
#include "render/CQuestBox.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

constexpr int kScreenFadeStep = 25, kFull = 255;
constexpr int kFingerSheet = 71, kDialogSheet = 75, kEmoticonSheet = 72;
constexpr int kBoxX = 400, kBoxY = 233, kFaceX = 400, kFaceY = 246;
constexpr int kOffScreenY = -2000;
constexpr int kTextX = 30, kTextY = 430, kTextSize = 26, kTextWidth = 740;
constexpr int kNameX = 40, kNameY = 397, kSpeakerNameSize = 30;
constexpr int kCellSize = 61, kBoardX = 124, kBoardY = 322;
constexpr int kRectLine = 5;
constexpr int kEmoticonRise = 70;
constexpr int kFrameBox = 0, kFrameSkip = 1, kFrameArrow = 2;
// The yes/no answer areas of a quest box that asks the script's question (x 309..389, 409..489).
constexpr int kYesX = 309, kNoX = 409, kAnswerY = 298, kAnswerW = 81, kAnswerH = 24, kAnswerTextSize = 18;
constexpr int kAnswerBaseline = 4;

}  // namespace

void CScriptManager::Draw() {
  if (data == nullptr || g_Grp == nullptr) return;
  DrawScreenEffect();
  DrawPointers();
  if (rectCount >= 0 && rectCount / 2 % 2 == 0)
    g_Grp->DrawRect(rectX, rectY, rectW, rectH, 255, 0, 0, kRectLine);
  // Emoticons stand over the heads of the field units.
  if (this == g_Script && g_UnitCtrl != nullptr && g_MapCtrl != nullptr)
    for (int row = 0; row < std::min(g_UnitCtrl->unitCount, kUnitMax); ++row) {
      const _UNITDATA& u = g_UnitCtrl->units[row];
      if (unitState[row].emoticon <= 0 || u.unitId < 0 || u.hidden) continue;
      g_Grp->SpriteBlt(kEmoticonSheet, unitState[row].emoticon - 1,
                       static_cast<float>(u.x + g_MapCtrl->scrollX),
                       static_cast<float>(u.y + g_MapCtrl->scrollY - kEmoticonRise));
    }
  if (waitClick) DrawConversation();
  if (tutoPicture >= 0)
    g_Grp->SpriteBlt2(kScriptPictureSlot, 0, engine::kDesignWidth / 2, engine::kDesignHeight / 2, tutoAlpha,
                      0, 0, 0);
}

void CScriptManager::DrawAnswerButtons() {
  if (data == nullptr || g_Grp == nullptr || g_Box == nullptr || !yesNoBox ||
      g_Box->boxState != kQuestBoxOpen)
    return;
  struct Button {
    int x;
    const char* ko;
    const char* en;
    int r, g, b;
  };
  // They cover the answer areas the touches are tested against.
  constexpr Button kButtons[] = {{kYesX, "예", "Yes", 60, 150, 80}, {kNoX, "아니오", "No", 170, 70, 60}};
  for (const Button& b : kButtons) {
    g_Grp->FillRect(b.x, kAnswerY, kAnswerW, kAnswerH, b.r, b.g, b.b, 255);
    g_Grp->DrawRect(b.x, kAnswerY, kAnswerW, kAnswerH, 255, 235, 190, 2);
    if (g_Font != nullptr) {
      g_Font->SetSize(kAnswerTextSize);
      g_Font->DrawText(g_Korean ? b.ko : b.en, static_cast<float>(b.x + kAnswerW / 2),
                       static_cast<float>(kAnswerY + kAnswerH - kAnswerBaseline), kAlignCentre, 255, 255, 255,
                       255);
    }
  }
}

void CScriptManager::DrawScreenEffect() {
  const int faded = std::min(screenCount * kScreenFadeStep, kFull);
  switch (screenEffect) {
    case kScreenFadeInBlack:
      g_Grp->FillRectAlpha(0, 0, engine::kDesignWidth, engine::kDesignHeight, 0, 0, 0, kFull - faded);
      break;
    case kScreenFadeOutBlack:
      g_Grp->FillRectAlpha(0, 0, engine::kDesignWidth, engine::kDesignHeight, 0, 0, 0, faded);
      break;
    case kScreenBlack:
      g_Grp->FillRectAlpha(0, 0, engine::kDesignWidth, engine::kDesignHeight, 0, 0, 0, kFull);
      break;
    case kScreenFadeInWhite:
      g_Grp->FillRectAlpha(0, 0, engine::kDesignWidth, engine::kDesignHeight, 255, 255, 255, kFull - faded);
      break;
    case kScreenFadeOutWhite:
      g_Grp->FillRectAlpha(0, 0, engine::kDesignWidth, engine::kDesignHeight, 255, 255, 255, faded);
      break;
    case kScreenWhite:
      g_Grp->FillRectAlpha(0, 0, engine::kDesignWidth, engine::kDesignHeight, 255, 255, 255, kFull);
      break;
    default:
      break;
  }
}

void CScriptManager::DrawPointers() {
  if (pointCount <= 0) return;
  if (clickId >= 0) {
    // Click points: a ring of the board's cell size on each.
    for (int k = 0; k < pointCount; ++k)
      g_Grp->DrawRect(static_cast<int>(pointX[k]) * kCellSize + kBoardX - kCellSize / 2,
                      static_cast<int>(pointY[k]) * kCellSize + kBoardY - kCellSize / 2, kCellSize, kCellSize,
                      255, 220, 80, 3);
    if (handStep == 0 && handPass == 0) return;
  }
  const int at = std::clamp(handStep / kScriptHandFramesPerPoint, 0, pointCount - 1);
  const int next = std::min(at + 1, pointCount - 1);
  const float t = static_cast<float>(handStep % kScriptHandFramesPerPoint) / kScriptHandFramesPerPoint;
  const float cx = pointX[at] + (pointX[next] - pointX[at]) * t;
  const float cy = pointY[at] + (pointY[next] - pointY[at]) * t;
  g_Grp->SpriteBlt(kFingerSheet, 0, cx * kCellSize + kBoardX, cy * kCellSize + kBoardY);
}

void CScriptManager::DrawConversation() {
  g_Grp->SpriteBlt(kDialogSheet, kFrameBox, kBoxX, kBoxY);
  if (speaker >= 0) g_Grp->SpriteBlt(kScriptFaceSlot, 0, kFaceX, kFaceY);
  if (g_Font != nullptr) {
    // The line is laid out once; the typing shows more of its characters frame by frame.
    if (m_MadeTyped < 0) {
      engine::MarkSceneWork();
      g_Font->SetSize(kTextSize);
      g_Font->CreateTextFiled(line, kTextWidth, 255, 255, 255, 255);
      // Drawn whole once, off the screen, so that the typing never meets a glyph the font has
      // still to make.
      g_Font->ShowTextFiledChars(kScriptLineBytes);
      g_Font->DrawTextFiled(kTextX, kOffScreenY, 0);
      m_MadeTyped = 0;
    }
    int chars = 0;
    for (int i = 0; i < typed; ++i) chars += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 ? 1 : 0;
    g_Font->ShowTextFiledChars(typed >= lineLength ? kScriptLineBytes : chars);
    g_Font->DrawTextFiled(kTextX, kTextY, 0);
    g_Font->SetSize(kSpeakerNameSize);
    g_Font->DrawText(SpeakerName(), kNameX, kNameY, 0, 255, 235, 190, 255);
  }
  if (tutoPicture < 0) g_Grp->SpriteBlt(kDialogSheet, kFrameSkip, kBoxX, kBoxY);
  if (typed >= lineLength)
    g_Grp->SpriteBlt(kDialogSheet, kFrameArrow, kBoxX,
                     static_cast<float>(kBoxY + CUtil::GetDelay(5, 2, true)));
}

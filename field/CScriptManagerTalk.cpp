// Conversations: a line with the speaker's face and name is typed out a character a frame; a
// touch finishes the typing, the next touch completes the line, and the skip button completes
// every line that directly follows. Also the touches a running script takes: the hand pointer,
// the yes/no quest box, the battle's board clicks and the UI switches.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/ListData.h"
#include "engine/FrameAllocations.h"
#include "engine/Log.h"
#include "field/CScriptManager.h"
#include "field/ScriptGlobals.h"
#include "render/CQuestBox.h"
#include "render/Graphics.h"

namespace {

constexpr int kSkipX1 = 27, kSkipX2 = 109, kSkipY1 = 301, kSkipY2 = 339;
constexpr int kYesX1 = 309, kYesX2 = 389, kNoX1 = 409, kNoX2 = 489, kAnswerY1 = 298, kAnswerY2 = 321;
constexpr int kOpTalk = 1;
constexpr int kOpTutorialHand = 38;
constexpr int kOpTutorialPicture = 48;

bool In(int x, int y, int x1, int x2, int y1, int y2) {
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// Bytes of the UTF-8 character that starts with `lead`.
int CharBytes(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

bool CScriptManager::ExecuteTalk(int i, _SCRIPTCMD& c) {
  if (c.op != kOpTalk) return false;
  if (!c.started) {
    c.started = 1;
    StartLine(i, c);
    return true;
  }
  // One character a frame until the whole line shows; the touch completes it.
  if (typed < lineLength)
    typed = std::min(typed + CharBytes(static_cast<unsigned char>(line[typed])), lineLength);
  return true;
}

void CScriptManager::StartLine(int i, const _SCRIPTCMD& c) {
  (void)i;
  speaker = c.p1;
  // A line's first frame loads its face and lays out its text, as a scene loads its pictures.
  engine::MarkSceneWork();
  if (c.p1 >= 0 && g_Grp != nullptr) {
    char face[32];
    std::snprintf(face, sizeof face, "face/face%d", c.p1);
    g_Grp->LoadSprite(kScriptFaceSlot, face);
  }
  const char* text = data->Text(c.textIndex);
  lineLength = static_cast<int>(std::min(std::strlen(text), sizeof line - 1));
  std::memcpy(line, text, static_cast<size_t>(lineLength));
  line[lineLength] = '\0';
  typed = 0;
  m_MadeTyped = -1;
  waitClick = 1;
}

const char* CScriptManager::SpeakerName() const {
  return speaker >= 0 ? GetListEntry(&g_UnitName, speaker) : "";
}

void CScriptManager::ConverSationSkip() {
  // Every conversation line from the current one on, group after group, up to the first other
  // command.
  while (running) {
    const int first = curCmd;
    bool other = false;
    for (int k = first; k < first + groupSize && k < endCmd; ++k)
      if (data->commands[k].op != kOpTalk) other = true;
    for (int k = first; k < first + groupSize && k < endCmd && curCmd == first; ++k)
      if (data->commands[k].op == kOpTalk && !data->commands[k].done) SetNextExecute(k);
    if (other || curCmd == first) break;
    if (data->commands[curCmd].op != kOpTalk) break;
  }
  waitClick = 0;
}

bool CScriptManager::TouchIn(int x, int y) {
  if (data == nullptr) return false;
  if (g_Box != nullptr && yesNoBox && questAnswer == -1) {
    if (In(x, y, kYesX1, kYesX2, kAnswerY1, kAnswerY2)) questAnswer = 1;
    if (In(x, y, kNoX1, kNoX2, kAnswerY1, kAnswerY2)) questAnswer = 0;
    if (questAnswer >= 0) g_Box->boxState = kQuestBoxClosing;
    return true;
  }
  if (!running) return false;
  // A pointing hand over two or more points, or a tutorial picture, is put away by the touch.
  for (int k = curCmd; k < curCmd + groupSize && k < endCmd; ++k) {
    _SCRIPTCMD& c = data->commands[k];
    if (c.done || !c.started) continue;
    if ((c.op == kOpTutorialHand && pointCount >= 2) ||
        (c.op == kOpTutorialPicture && c.p2 == 1 && !waitClick)) {
      SetNextExecute(k);
      return true;
    }
  }
  // Only a conversation line takes the touch; otherwise it goes on to the scene (the battle's
  // board while a hand points at one cell).
  if (!waitClick) return false;
  if (In(x, y, kSkipX1, kSkipX2, kSkipY1, kSkipY2) && tutoPicture < 0) {
    ConverSationSkip();
    return true;
  }
  if (typed < lineLength) {
    typed = lineLength;
    return true;
  }
  for (int k = curCmd; k < curCmd + groupSize && k < endCmd; ++k)
    if (data->commands[k].op == kOpTalk && data->commands[k].started && !data->commands[k].done) {
      SetNextExecute(k);
      break;
    }
  return true;
}

void CScriptManager::TouchMove(int, int) {}

void CScriptManager::TouchOut(int, int) {}

void CScriptManager::ClickIn(int x, int y) {
  if (clickId < 0 || clickResult != -1) return;
  clickResult = 0;
  for (int k = 0; k < pointCount; ++k)
    if (static_cast<int>(pointX[k]) == x && static_cast<int>(pointY[k]) == y) clickResult = 1;
}

void CScriptManager::SetUISwitch(int id, int state) {
  g_CheckButtonID = id;
  g_CheckButtonSwitch = state;
  if (id >= 0 && id < kScriptUiFlags && state >= 0 && state < kScriptUiFlags) uiFlag[id][state] = 1;
}

void CScriptManager::ButtonPressed(int id) {
  pressedButton = id;
}

void CScriptManager::ItemInserted(int code, int held) {
  lastItemCode = code;
  lastItemCount = held;
}

void CScriptManager::PuzzleDone(int target, int result) {
  if (puzzleTarget == target) puzzleResult = result;
}

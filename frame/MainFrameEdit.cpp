// MainFrame as the shared edit box's maker and delegate: every change is copied into the input
// globals of the form being filled, and the end of an edit tells the current scene.
#include <cstring>

#include "data/DataGlobals.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TextEntryBox.h"
#include "frame/EditInput.h"
#include "frame/FrameGlobals.h"
#include "frame/MainFrame.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "proto/CommerceMessages.h"

namespace {

constexpr float kBoxWidth = 286.f;
constexpr float kBoxHeight = 43.f;
constexpr float kBoxEngineX = 400.f;
constexpr float kBoxEngineY = 267.f;  // game position (400, 213)
constexpr float kBoxFontSize = 12.f;
constexpr int kBoxMaxCharacters = 15;
constexpr int kBoxTag = 1;

// Copies at most kInputTextSize - 1 bytes into a zeroed input text, never ending inside a
// UTF-8 character.
void CopyInput(char* dst, std::string_view text) {
  std::memset(dst, 0, kInputTextSize);
  size_t n = text.size() < kInputTextSize - 1 ? text.size() : kInputTextSize - 1;
  if (n < text.size())
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(dst, text.data(), n);
}

bool InLobby() {
  return g_ProcState == kSceneLobby;
}

}  // namespace

void MainFrame::PrepareEditBox() {
  m_EditBox = std::make_unique<engine::TextEntryBox>();
  engine::TextEntryBox& box = *m_EditBox;
  box.SetSize(kBoxWidth, kBoxHeight);
  box.SetBackgroundImage("born.png");
  box.SetPosition(kBoxEngineX, kBoxEngineY);
  box.SetVisible(false);
  box.SetFontSize(kBoxFontSize);
  box.SetFontColor(255, 255, 255);
  box.SetPlaceholderColor(255, 255, 255);
  box.SetPlaceholder("");
  box.SetMaxLength(kBoxMaxCharacters);
  box.SetTag(kBoxTag);
  box.SetDelegate(this);
  SetEditBoxNode(&box);
  engine::Director::Get().SetEditBox(&box);
}

void MainFrame::EditBoxTextChanged(std::string_view text) {
  engine::Log("BOXCHANGE");
  CopyInput(g_TmpNickName, text);
  if (g_InputType == kInputGiftCode) {
    if (!text.empty()) CopyInput(g_strInputEmail, text);
  } else if (!text.empty()) {
    if (InLobby()) {
      g_NickButtonSet = 1;
    } else if (g_InputType == kInputLogin) {
      if (g_InputPos == kInputPosID) CopyInput(g_strInputID, text);
      if (g_InputPos == kInputPosPassword) CopyInput(g_strInputPass, text);
    }
  } else if (InLobby()) {
    g_NickButtonSet = 0;
  }
}

void MainFrame::EditBoxEditingDidEnd(std::string_view text) {
  engine::Log("BOXEND");
  if (g_InputType == kInputGiftCode) {
    // An empty gift code leaves the box up for another try.
    if (text.empty()) return;
    CopyInput(g_strInputEmail, text);
    SetEditEnable(false, false);
    // The typed code goes to the server; its answer shows the result and closes the gift-code box.
    if (g_NetWorkCtrl != nullptr) g_NetWorkCtrl->RegistPacket(proto::kCodeCoupon, -1, -1, -1);
  } else if (!text.empty()) {
    SendProcMess(kMessEditDone, 1, g_InputPos, 0);
    if (InLobby()) g_NickButtonSet = 1;
    SetEditEnable(false, false);
  } else {
    SendProcMess(kMessEditDone, 0, g_InputPos, 0);
    if (InLobby()) g_NickButtonSet = 0;
  }
}

// The rules of the options screen: which switch a touch hits, what turning each one does at once
// (music and effects start or stop, vibration and the fourth are read where they are used) and
// the save of the options file on every change.
#include "lobby/COptionScreen.h"

#include "engine/Audio.h"
#include "engine/Log.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyScreens.h"
#include "lobby/LobbySheets.h"
#include "render/CUICtrl.h"
#include "render/Sound.h"
#include "save/CFileManager.h"

namespace {

constexpr int kCloseX = 633, kCloseY = 15;
constexpr int kOkX = 341, kOkY = 395;

class LobbyOptionScreen : public ILobbyScreen {
 public:
  LobbyOptionScreen() = default;
  void Process() override { m_Screen.Process(); }
  void Draw() override { m_Screen.Draw(); }
  bool TouchIn(int x, int y) override {
    m_Screen.TouchIn(x, y);
    return true;  // the options hold the whole screen
  }
  void TouchMove(int x, int y) override { m_Screen.TouchMove(x, y); }
  void TouchOut(int x, int y) override { m_Screen.TouchOut(x, y); }
  bool CtrlMessage(int id, int arg) override {
    (void)arg;
    return m_Screen.CtrlMessage(id);
  }
  bool IsDone() const override { return m_Screen.IsDone(); }

 private:
  COptionScreen m_Screen;
};

ILobbyScreen* OpenOptions(CGameLobby&, int) {
  return new LobbyOptionScreen();
}

}  // namespace

void InstallOptionScreen() {
  SetLobbyScreenOpener(LobbyScreen::kOption, &OpenOptions);
}

COptionScreen::COptionScreen() : m_pUI(std::make_unique<CUICtrl>()) {
  m_pUI->Create(kUITypeButton, kCtrlOptionClose, kCloseX, kCloseY, 0, 0);
  m_pUI->SetImage(kCtrlOptionClose, kSheetCommon, kFrameClose);
  m_pUI->Create(kUITypeButton, kCtrlOptionOk, kOkX, kOkY, 0, 0);
  m_pUI->SetImage(kCtrlOptionOk, kSheetButton, kFrameButtonRewardOk);
  m_pUI->SetSecondImage(kCtrlOptionOk, kSheetButtonFont, kFrameButtonRewardOk);
}

COptionScreen::~COptionScreen() = default;

void COptionScreen::Process() {
  m_pUI->Process();
}

int COptionScreen::SwitchAt(int x, int y, int* on) {
  for (int i = 0; i < kOptionSwitches; ++i) {
    const int top = kOptionTop + kOptionDy * i;
    if (y <= top || y > top + kOptionRowH) continue;
    if (x > kOptionOnLeft && x <= kOptionOnLeft + kOptionSideW) {
      *on = 1;
      return i;
    }
    if (x > kOptionOffLeft && x <= kOptionOffLeft + kOptionSideW) {
      *on = 0;
      return i;
    }
    return -1;
  }
  return -1;
}

void COptionScreen::SetSwitch(int i, int on) {
  if (i < 0 || i >= kOptionSwitches || (g_GameOption[i] != 0) == (on != 0)) return;
  g_GameOption[i] = on != 0 ? 1 : 0;
  if (i == kOptionMusic && g_Sound != nullptr) {
    if (on)
      g_Sound->Resume(kMusicSlot);
    else
      g_Sound->Pause(kMusicSlot);
  }
  // Effects are gated where they start; the ones sounding now stop with the switch.
  if (i == kOptionEffects && !on) engine::GetAudio().StopAllEffects();
  if (g_FileManager == nullptr || g_FileManager->SaveOption() == 0)
    engine::Log("options: switch %d could not be saved", i);
}

void COptionScreen::TouchIn(int x, int y) {
  if (m_pUI->TouchIn(x, y)) return;
  int on = 0;
  const int i = SwitchAt(x, y, &on);
  if (i >= 0) SetSwitch(i, on);
}

void COptionScreen::TouchMove(int x, int y) {
  m_pUI->TouchMove(x, y);
}

void COptionScreen::TouchOut(int x, int y) {
  m_pUI->TouchOut(x, y);
}

bool COptionScreen::CtrlMessage(int id) {
  if (id != kCtrlOptionClose && id != kCtrlOptionOk) return false;
  m_Done = true;
  return true;
}

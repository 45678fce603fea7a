// The hero screen as the lobby's sub-screen: the lobby's frame, drawing, touches and control clicks
// go to one CHeroState, and the party sprites are reloaded when a weapon or the party changed.
#include "frame/HeroScreens.h"

#include <memory>

#include "data/CUnitSlot.h"
#include "field/FieldGlobals.h"
#include "field/FieldScreens.h"
#include "hero/CHeroState.h"
#include "hero/HeroSheetsLoad.h"
#include "hero/PositionBuff.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyScreens.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"

namespace {

class LobbyHeroScreen : public ILobbyScreen {
 public:
  explicit LobbyHeroScreen(CGameLobby& lobby) : m_Lobby(lobby), m_State(kHeroOwnerLobby) {
    m_State.Create(kHeroTabView);
  }

  void Process() override {
    m_State.Process(m_Lobby.m_pUnitCtrl);
    if (m_State.TakeWeaponChanged() >= 0) ReloadParty();
  }
  void Draw() override { m_State.Draw(m_Lobby.m_pUnitCtrl); }
  bool TouchIn(int x, int y) override { return m_State.TouchIn(x, y) != 0; }
  void TouchMove(int x, int y) override { m_State.TouchMove(x, y); }
  void TouchOut(int x, int y) override { m_State.TouchOut(x, y); }
  bool CtrlMessage(int id, int arg) override {
    if (id == kCtrlBack) {
      if (m_State.IsBusy()) return true;  // a paid action is still running: the screen stays
      // Leaving: the arrangement is kept and the lobby shows the party as it is now.
      if (m_State.GetState() == kHeroTabArrange) m_State.SendMess(kHeroTabArrange, 0);
      ReloadParty();
      return false;
    }
    return m_State.SendMess(id, arg);
  }
  bool IsDone() const override { return m_State.IsDone(); }
  CHeroState& State() { return m_State; }

 private:
  void ReloadParty() {
    for (int place = 0; place < kPartyMax; ++place) m_Lobby.SendMess(kLobbyMessHeroSprite, place, 0, 0);
  }

  CGameLobby& m_Lobby;
  CHeroState m_State;
};

ILobbyScreen* OpenHeroScreen(CGameLobby& lobby, int) {
  return new LobbyHeroScreen(lobby);
}

// The hero screen over the field (button 1400), closed by its own button 1150.
std::unique_ptr<CHeroState> g_FieldHero;
// The field draws and answers no message popup of its own: the one its position buff raise
// opens for a shortage is shown and answered here, like those of the hero screen.
bool g_FieldRaisePopup = false;

bool MessagePopupOpen() {
  return g_Message != nullptr && g_Message->GetPopID() != -1;
}

void OpenFieldHero() {
  if (g_FieldHero != nullptr) return;
  LoadHeroSheets();
  g_FieldHero = std::make_unique<CHeroState>(kHeroOwnerField);
  g_FieldHero->Create(kHeroTabView);
}

bool FieldRaise(int place) {
  const bool raised = RaisePositionBuff(place);
  if (!raised && MessagePopupOpen()) {
    LoadPopupSheets();
    g_FieldRaisePopup = true;
  }
  return raised;
}

bool FieldHeroOpen() {
  if (g_FieldRaisePopup && !MessagePopupOpen()) g_FieldRaisePopup = false;
  return g_FieldHero != nullptr || g_FieldRaisePopup;
}

void FieldHeroProcess() {
  if (MessagePopupOpen()) g_Message->UIProcess();
  if (g_FieldHero == nullptr) return;
  g_FieldHero->Process(g_UnitCtrl);
  // Closed by its own button: gone once the click that closed it has returned.
  if (g_FieldHero->IsDone()) {
    g_FieldHero.reset();
    g_FieldRaisePopup = false;
    UnloadHeroSheets();
  }
}

void FieldHeroDraw() {
  if (g_FieldHero != nullptr) g_FieldHero->Draw(g_UnitCtrl);
  if (MessagePopupOpen()) g_Message->DrawPopup();
}

void FieldHeroTouch(int phase, int x, int y) {
  // A shortage or notice popup over the screen takes the touches first.
  if (MessagePopupOpen()) {
    if (phase == 0) g_Message->TouchIn(x, y);
    if (phase == 1) g_Message->TouchMove(x, y);
    if (phase == 2) g_Message->TouchOut(x, y);
    return;
  }
  if (g_FieldHero == nullptr) return;
  if (phase == 0) g_FieldHero->TouchIn(x, y);
  if (phase == 1) g_FieldHero->TouchMove(x, y);
  if (phase == 2) g_FieldHero->TouchOut(x, y);
}

bool FieldHeroMessage(int id) {
  if ((id == kPopupConfirmId || id == kPopupCancelId) && MessagePopupOpen()) {
    // The field has no shop to send a shortage to: its popup just closes.
    g_Message->GetPopupCtrl().Destroy(kPopupConfirmId);
    g_Message->GetPopupCtrl().Destroy(kPopupCancelId);
    g_Message->InitPopUp();
    g_PopupCtrl = 0;
    g_FieldRaisePopup = false;
    return true;
  }
  return g_FieldHero != nullptr && g_FieldHero->SendMess(id, 0);
}

}  // namespace

CHeroState* GetLobbyHeroState(ILobbyScreen* screen) {
  auto* hero = dynamic_cast<LobbyHeroScreen*>(screen);
  return hero != nullptr ? &hero->State() : nullptr;
}

void InstallHeroScreens() {
  SetLobbyScreenOpener(LobbyScreen::kHero, &OpenHeroScreen);
  FieldScreens screens = GetFieldScreens();
  screens.RaisePositionBuff = &FieldRaise;
  screens.OpenHeroScreen = &OpenFieldHero;
  screens.ScreenOpen = &FieldHeroOpen;
  screens.ScreenProcess = &FieldHeroProcess;
  screens.ScreenDraw = &FieldHeroDraw;
  screens.ScreenTouch = &FieldHeroTouch;
  screens.ScreenMessage = &FieldHeroMessage;
  g_FieldHero.reset();
  g_FieldRaisePopup = false;
  SetFieldScreens(screens);
}

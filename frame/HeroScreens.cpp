// The hero screen as the lobby's sub-screen: the lobby's frame, drawing, touches and control clicks
// go to one CHeroState, and the party sprites are reloaded when a weapon or the party changed.
#include "frame/HeroScreens.h"

#include "data/CUnitSlot.h"
#include "field/FieldScreens.h"
#include "hero/CHeroState.h"
#include "hero/PositionBuff.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyScreens.h"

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

}  // namespace

CHeroState* GetLobbyHeroState(ILobbyScreen* screen) {
  auto* hero = dynamic_cast<LobbyHeroScreen*>(screen);
  return hero != nullptr ? &hero->State() : nullptr;
}

void InstallHeroScreens() {
  SetLobbyScreenOpener(LobbyScreen::kHero, &OpenHeroScreen);
  FieldScreens screens = GetFieldScreens();
  screens.RaisePositionBuff = &RaisePositionBuff;
  SetFieldScreens(screens);
}

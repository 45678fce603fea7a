// The one place each sub-screen of the lobby opens through: hero management, missions,
// attendance, options, the shop, the arena, the cloud upload, story mode and the dungeon lists.
// Their owners install an opener here at start; the lobby runs the open screen until it closes.
#pragma once

class CGameLobby;

enum class LobbyScreen {
  kHero,     // hero management (m_Tab 7)
  kMission,  // missions (9)
  kAttend,   // attendance (465)
  kOption,   // options (4)
  kShop,     // the shop (10); the argument is the shop state: 1 front, 3 the gold page
             // (10001..10003: the reveal of a box from mail or a mission, lobby/LobbyShop.h)
  kArena,    // the arena (15)
  kUpload,   // the cloud upload
  kStory,    // story mode (11)
  kDungeon,  // a dungeon list; the argument is its category 0..2
  kCount
};

// A sub-screen while it is open. It draws over the lobby, takes the touches first and sees every
// control message before the lobby does.
class ILobbyScreen {
 public:
  virtual ~ILobbyScreen() = default;
  virtual void Process() = 0;
  virtual void Draw() = 0;
  // True when the screen took the touch.
  virtual bool TouchIn(int x, int y) = 0;
  virtual void TouchMove(int x, int y) = 0;
  virtual void TouchOut(int x, int y) = 0;
  // True when the screen handled control `id`.
  virtual bool CtrlMessage(int id, int arg) = 0;
  // A notification of the network for the open screen (event buttons, friends, ranks).
  virtual void Notify(int type, int a, int b, int c) { (void)type, (void)a, (void)b, (void)c; }
  // True once the screen asks to be closed.
  virtual bool IsDone() const = 0;
};

// Builds the open screen for the lobby, or null when it cannot open now.
using LobbyScreenOpener = ILobbyScreen* (*)(CGameLobby& lobby, int arg);

void SetLobbyScreenOpener(LobbyScreen screen, LobbyScreenOpener opener);
LobbyScreenOpener GetLobbyScreenOpener(LobbyScreen screen);
const char* GetLobbyScreenName(LobbyScreen screen);
// Removes every opener (tests).
void ResetLobbyScreenOpeners();

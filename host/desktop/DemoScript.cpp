// The built-in sessions of a headless run without --input. The way in, as a new player plays
// it: from the black start through the title, past its promotional pictures into the lobby, past
// the greeting, a tour of the lobby's screens (both mission tabs, an option switched off and on, a
// hero's details, two shop tabs), then the prologue itself: its conversations and tutorial tapped
// through, the walk to the elder, the wolf's battle won by the chain its tutorial points at, the
// dropped charm and the exit into the second map. The prologue's taps follow the Korean text's
// typing, so the demo plays in Korean unless --lang says otherwise. With --battle, only chains.
#include "battle/CGameBattle.h"
#include "host/desktop/RunPlan.h"

namespace desktop {

namespace {

constexpr int kCellSize = 61;
constexpr int kFirstCellX = 124;  // centre of the board's top-left cell, game coordinates
constexpr int kFirstCellY = 322;
constexpr long kChainPeriod = 240;       // room for the heroes' attacks and the enemies' answer
constexpr long kBattleFirstChain = 400;  // after the start, the title load and the battle's banner
constexpr int kBattleChains = 34;

struct Touch {
  long frame;
  char kind;  // 'D' down, 'M' move, 'U' up
  int x, y;
};

// The way in: the promotional pictures are up by frame 400 (the advertisement loads 120 frames
// after the title first asks for one).
constexpr Touch kWayIn[] = {
    {420, 'D', 770, 20},
    {421, 'U', 770, 20},  // the pictures' close corner: on to the lobby
    {560, 'D', 400, 315},
    {561, 'U', 400, 315},  // the greeting's OK
};

// The lobby's screens, each held open across one of the screenshots taken every 600 frames, so
// that the pictures show every screen: missions (1200 daily, 1800 achievements), options with the
// vibration switched off (2400), the first hero (3000), the second hero's details (3600) and the
// shop's draw and gold tabs (4200, 4800). Nothing is bought: a new player has no diamonds.
constexpr Touch kLobbyTour[] = {
    {620, 'D', 645, 432},  {621, 'U', 645, 432},   // missions, the daily tab
    {1220, 'D', 236, 100}, {1221, 'U', 236, 100},  // the achievements tab
    {1820, 'D', 30, 26},   {1821, 'U', 30, 26},    // home
    {1860, 'D', 765, 25},  {1861, 'U', 765, 25},   // the options
    {1900, 'D', 543, 235}, {1901, 'U', 543, 235},  // vibration off
    {2420, 'D', 437, 235}, {2421, 'U', 437, 235},  // and on again
    {2460, 'D', 390, 415}, {2461, 'U', 390, 415},  // OK
    {2500, 'D', 560, 432}, {2501, 'U', 560, 432},  // the heroes
    {3020, 'D', 60, 175},  {3021, 'U', 60, 175},   // the second hero
    {3060, 'D', 500, 77},  {3061, 'U', 500, 77},   // its details
    {3620, 'D', 598, 111}, {3621, 'U', 598, 111},  // closed
    {3660, 'D', 30, 26},   {3661, 'U', 30, 26},    // home
    {3700, 'D', 730, 432}, {3701, 'U', 730, 432},  // the shop, its draw tab
    {4220, 'D', 250, 90},  {4221, 'U', 250, 90},   // the gold tab
    {4820, 'D', 30, 26},   {4821, 'U', 30, 26},    // home
    {5400, 'D', 200, 110}, {5401, 'U', 200, 110},  // the prologue
};
// The prologue's field is up 8 frames after its button.
constexpr long kFieldUp = 5408;

// The prologue, counted from the frame its field is up.
constexpr Touch kPrologue[] = {
    {71, 'D', 400, 150},   {72, 'U', 400, 150},   {101, 'D', 400, 150},  {102, 'U', 400, 150},
    {131, 'D', 400, 150},  {132, 'U', 400, 150},  {161, 'D', 400, 150},  {162, 'U', 400, 150},
    {211, 'D', 557, 205},  {212, 'U', 557, 205},  {381, 'D', 400, 150},  {382, 'U', 400, 150},
    {411, 'D', 400, 150},  {412, 'U', 400, 150},  {491, 'D', 400, 320},  {492, 'U', 400, 320},
    {531, 'D', 740, 300},  {532, 'U', 740, 300},  {621, 'D', 400, 150},  {622, 'U', 400, 150},
    {651, 'D', 400, 150},  {652, 'U', 400, 150},  {721, 'D', 400, 150},  {722, 'U', 400, 150},
    {781, 'D', 124, 322},  {783, 'M', 185, 322},  {785, 'M', 246, 322},  {787, 'M', 307, 322},
    {789, 'M', 368, 322},  {791, 'M', 429, 322},  {793, 'M', 490, 322},  {795, 'M', 551, 322},
    {797, 'M', 612, 322},  {799, 'M', 673, 322},  {801, 'U', 673, 322},  {911, 'D', 400, 150},
    {912, 'U', 400, 150},  {941, 'D', 400, 150},  {942, 'U', 400, 150},  {1161, 'D', 400, 404},
    {1162, 'U', 400, 404}, {1221, 'D', 400, 150}, {1222, 'U', 400, 150}, {1271, 'D', 400, 150},
    {1272, 'U', 400, 150}, {1331, 'D', 790, 330}, {1332, 'U', 790, 330}, {1411, 'D', 400, 150},
    {1412, 'U', 400, 150},
};

ReplayEvent MakeEvent(long frame, char kind, int x, int y) {
  ReplayEvent e{};
  e.frame = frame;
  e.kind = kind == 'D'   ? ReplayEvent::Kind::Down
           : kind == 'M' ? ReplayEvent::Kind::Move
                         : ReplayEvent::Kind::Up;
  e.x = x;
  e.y = y;
  return e;
}

}  // namespace

std::vector<ReplayEvent> DemoScript() {
  std::vector<ReplayEvent> events;
  for (const Touch& t : kWayIn) events.push_back(MakeEvent(t.frame, t.kind, t.x, t.y));
  for (const Touch& t : kLobbyTour) events.push_back(MakeEvent(t.frame, t.kind, t.x, t.y));
  for (const Touch& t : kPrologue) events.push_back(MakeEvent(kFieldUp + t.frame, t.kind, t.x, t.y));
  return events;
}

std::vector<ReplayEvent> DemoBattleScript() {
  std::vector<ReplayEvent> events;
  for (int chain = 0; chain < kBattleChains; ++chain) {
    long frame = kBattleFirstChain + chain * kChainPeriod;
    const int y = kFirstCellY + kCellSize * (chain % kBoardRows);
    for (int col = 0; col < kBoardCols; ++col) {
      events.push_back(MakeEvent(frame, col == 0 ? 'D' : 'M', kFirstCellX + kCellSize * col, y));
      frame += 2;
    }
    events.push_back(MakeEvent(frame, 'U', kFirstCellX + kCellSize * (kBoardCols - 1), y));
  }
  return events;
}

}  // namespace desktop

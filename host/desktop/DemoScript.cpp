// The built-in sessions of a headless run without --input. The way in, as a new player plays
// it: from the black start through the title, past its promotional pictures into the lobby, past
// the welcome notice into the prologue, a walk onto the wolf's round, and its battle won by
// chains drawn across the rune board, one row after another. With --battle, only the chains.
#include "battle/CGameBattle.h"
#include "host/desktop/RunPlan.h"

namespace desktop {

namespace {

constexpr int kCellSize = 61;
constexpr int kFirstCellX = 124;  // centre of the board's top-left cell, game coordinates
constexpr int kFirstCellY = 322;
constexpr long kChainPeriod = 240;  // room for the heroes' attacks and the enemies' answer

// The way in: (frame, x, y) of each tap. The promotional pictures are up by frame 400 (the
// advertisement loads 120 frames after the title first asks for one).
struct Tap {
  long frame;
  int x, y;
};
constexpr Tap kWayIn[] = {
    {420, 770, 20},    // the pictures' close corner: on to the lobby
    {560, 400, 315},   // the welcome notice's OK
    {600, 200, 110},   // the prologue
    {1000, 560, 420},  // walk down the village road
    {1300, 600, 440},  // and on, into the wolf's round
};
constexpr long kWayInFirstChain = 1900;  // the wolf's battle has shown its banner
constexpr int kWayInChains = 8;          // the wolf falls after three or four
constexpr long kBattleFirstChain = 400;  // after the start, the title load and the battle's banner
constexpr int kBattleChains = 34;

void AddTap(std::vector<ReplayEvent>* events, long frame, int x, int y) {
  ReplayEvent e{};
  e.frame = frame;
  e.kind = ReplayEvent::Kind::Down;
  e.x = x;
  e.y = y;
  events->push_back(e);
  e.frame = frame + 1;
  e.kind = ReplayEvent::Kind::Up;
  events->push_back(e);
}

void AddChains(std::vector<ReplayEvent>* events, long first, int chains) {
  for (int chain = 0; chain < chains; ++chain) {
    long frame = first + chain * kChainPeriod;
    const int y = kFirstCellY + kCellSize * (chain % kBoardRows);
    for (int col = 0; col < kBoardCols; ++col) {
      ReplayEvent e{};
      e.frame = frame;
      e.kind = col == 0 ? ReplayEvent::Kind::Down : ReplayEvent::Kind::Move;
      e.x = kFirstCellX + kCellSize * col;
      e.y = y;
      events->push_back(e);
      frame += 2;
    }
    ReplayEvent up = events->back();
    up.frame = frame;
    up.kind = ReplayEvent::Kind::Up;
    events->push_back(up);
  }
}

}  // namespace

std::vector<ReplayEvent> DemoScript() {
  std::vector<ReplayEvent> events;
  for (const Tap& tap : kWayIn) AddTap(&events, tap.frame, tap.x, tap.y);
  AddChains(&events, kWayInFirstChain, kWayInChains);
  return events;
}

std::vector<ReplayEvent> DemoBattleScript() {
  std::vector<ReplayEvent> events;
  AddChains(&events, kBattleFirstChain, kBattleChains);
  return events;
}

}  // namespace desktop

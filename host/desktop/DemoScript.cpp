// The built-in session of a headless run without --input: a dungeon battle of the content played
// to its result screen by chains drawn across the rune board, one row after another.
#include "host/desktop/RunPlan.h"

#include "battle/CGameBattle.h"

namespace desktop {

namespace {

constexpr long kDemoFirstChain = 400;   // after the start, the title load and the battle's banner
constexpr long kDemoChainPeriod = 240;  // room for the heroes' attacks and the enemies' answer
constexpr int kDemoChains = 34;
constexpr int kCellSize = 61;
constexpr int kFirstCellX = 124;  // centre of the board's top-left cell, game coordinates
constexpr int kFirstCellY = 322;

}  // namespace

std::vector<ReplayEvent> DemoScript() {
  std::vector<ReplayEvent> events;
  for (int chain = 0; chain < kDemoChains; ++chain) {
    long frame = kDemoFirstChain + chain * kDemoChainPeriod;
    const int y = kFirstCellY + kCellSize * (chain % kBoardRows);
    for (int col = 0; col < kBoardCols; ++col) {
      ReplayEvent e{};
      e.frame = frame;
      e.kind = col == 0 ? ReplayEvent::Kind::Down : ReplayEvent::Kind::Move;
      e.x = kFirstCellX + kCellSize * col;
      e.y = y;
      events.push_back(e);
      frame += 2;
    }
    ReplayEvent up = events.back();
    up.frame = frame;
    up.kind = ReplayEvent::Kind::Up;
    events.push_back(up);
  }
  return events;
}

}  // namespace desktop

// The battle's part of a headless run's summary line: the result, the wave, the turn changes and
// the state hash, so a replay can be checked from outside.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "battle/CGameBattle.h"
#include "engine/RunSummary.h"

namespace {

struct BattleSummary {
  bool seen = false;
  int result = 0;
  int wave = 0;
  int turn = 0;
  uint64_t hash = 0;
};

BattleSummary& Kept() {
  static BattleSummary kept;
  return kept;
}

BattleSummary Read(const CGameBattle& b) {
  BattleSummary s;
  s.seen = true;
  s.result = b.result;
  s.wave = b.waveIndex;
  s.turn = b.turnCount;
  s.hash = b.GetStateHash();
  return s;
}

BattleSummary Current() {
  const CGameBattle* live = CGameBattle::GetCurrent();
  return live != nullptr ? Read(*live) : Kept();
}

}  // namespace

void CGameBattle::KeepSummary() const {
  Kept() = Read(*this);
}

void CGameBattle::PublishSummary() {
  // Registering again replaces the same fields, so every battle may call this.
  engine::AddSummaryField("result", [] { return std::to_string(Current().result); });
  engine::AddSummaryField("wave", [] { return std::to_string(Current().wave); });
  engine::AddSummaryField("turn", [] { return std::to_string(Current().turn); });
  engine::AddSummaryField("hash", [] {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, Current().hash);
    return std::string(text);
  });
}

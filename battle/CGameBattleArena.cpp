// The arena side of a battle (two players kept in step over the game server): the opponent's
// party from its ReadyGame records, and the scene messages the network layer sends the battle.
#include <cstdio>

#include "battle/CGameBattle.h"
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "engine/Log.h"
#include "net/ArenaOpponent.h"

namespace {

// The opponent's heroes are ids 0..7; its weapon an entry of the item table.
constexpr int kHeroIdLast = kLastRandomHero;
constexpr int kEmptyPlace = -1;

}  // namespace

void CGameBattle::LoadArenaUnits() {
  waveCount = 1;
  for (int p = 0; p < kArenaOpponentCount; ++p) {
    const int row = kEnemyFirstRow + p;
    ACCOUNTUNITINFO& info = g_OppsiteInfo[p];
    _UNITDATA* u = units->GetUnit(row);
    if (info.hero == kEmptyPlace) {
      *u = _UNITDATA{};
      continue;
    }
    if (info.hero < 0 || info.hero > kHeroIdLast) {
      engine::Log("arena: the opponent's place %d names hero %d; hero 0 fights there", p, info.hero);
      info.hero = 0;
    }
    if (info.weaponItem != -1 &&
        (g_Invetory == nullptr || g_Invetory->GetItemData(info.weaponItem) == nullptr)) {
      engine::Log("arena: the opponent's hero %d wears item %d, which is not in the table", info.hero,
                  info.weaponItem);
      info.weaponItem = -1;
    }
    units->oppWeaponItem = info.weaponItem;
    units->oppCostume = info.costume == 1 ? 1 : 0;
    units->LoadUnitData(row, info.hero, false);
    u->position = static_cast<int16_t>(p);
    u->wave = 0;
    u->hp = u->maxHp;
    waveTable[0][p] = row;
    waveLevel[0][p] = info.level;
  }
}

void CGameBattle::CheckAddFriend() {
  if (g_Dungeon == kBattleArena) LinkOfferArenaFriend();
}

int CGameBattle::ArenaSendMess(int type, int a, int b, int) {
  if (g_Dungeon != kBattleArena) return 0;
  switch (type) {
    case kArenaMessRunes:
      ReceiveRunePacket(a);
      return 0;
    case kArenaMessAction:
      ReceiveGameAction(a, b);
      return 0;
    case kArenaMessTurnChange:
      turnChangeReceived = 1;
      return 0;
    case kArenaMessResult:
      ArenaResult(a == 1);
      return 0;
    case kArenaMessStandBy:
      ArenaStarted();
      return 0;
    case kArenaMessOpponentLeft:
      // The server ends the match and tells both who won.
      engine::Log("arena: the opponent left the match");
      return 0;
    default:
      return 0;
  }
}

// What the arena battle sends to the opponent, through the game-server controller: one call per
// message, so the battle's rules never build a wire packet themselves. Nothing is sent while no
// controller exists.
#pragma once

#include <cstdint>

void ArenaSendGameData(const uint8_t* data, int len);
void ArenaSendGameAction(int action, int value);
void ArenaSendSync(const uint8_t* data, int len);
void ArenaSendTurnChange();
void ArenaSendResult(bool win);
void ArenaSendStandBy();
void ArenaSendNickName();
void ArenaSendLeaveGame();
void ArenaSendUpdateUserInfo();

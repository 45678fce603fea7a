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

// What the battle sent, for a tap: the message, its two values (action and value, or the
// result's win flag) and, for GameData and the snapshot, its bytes.
enum class ArenaSent : uint8_t {
  kGameData,
  kAction,
  kSync,
  kTurnChange,
  kResult,
  kStandBy,
  kNickName,
  kLeave
};
struct ArenaSentMessage {
  ArenaSent what;
  int a, b;
  const uint8_t* data;
  int len;
};
// A tap sees every message before it goes to the controller (tests replay one device's traffic
// into another battle with it); null removes it.
using ArenaSendTap = void (*)(const ArenaSentMessage& m);
void SetArenaSendTap(ArenaSendTap tap);

// Fuzzes the passive device of an arena battle: a hostile opponent's party records, then its
// traffic as the network layer hands it over (rune-log packets with their credited kinds, game
// actions, board snapshots, turn changes and results), with frames played between the messages.
// The sanitizers watch the replay's memory; the checks watch the board, the chain and the queue.
//
// Input: 272 bytes of party records (four of 68), then messages: a type byte, a frame count
// byte, and the message's bytes (see Deliver).
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/CEffectCtrl.h"
#include "battle/CFireCtrl.h"
#include "battle/CGameBattle.h"
#include "battle/CGameBattleArenaGlobals.h"
#include "battle/CGameBattleGlobals.h"
#include "battle/CGameBattleLinks.h"
#include "battle/CUnitCtrl.h"
#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrl.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/NullAudio.h"
#include "engine/RecordingRenderer.h"
#include "frame/GameHooks.h"
#include "fuzz/support/FuzzBattleWorld.h"
#include "fuzz/support/FuzzCheck.h"
#include "net/ArenaGlobals.h"
#include "net/ArenaOpponent.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Graphics.h"
#include "save/CFileManager.h"
#include "tests/support/LeBytes.h"

using fuzzsupport::Check;
using fuzzsupport::HeroFile;
using fuzzsupport::Package;
using fuzzsupport::World;

namespace {

constexpr int kHeroes = fuzzsupport::kBattleWorldHeroes;
constexpr int kFrames = 360;

// One message of the opponent. Returns the bytes it used.
size_t Deliver(CGameBattle& battle, const uint8_t* p, size_t n) {
  if (n < 2) return n;
  const int type = p[0] % 6;
  size_t used = 2;
  switch (type) {
    case 0: {  // a rune-log packet: count byte, entries, list count byte, list bytes
      const int count = p[1] > 200 ? -1 : p[1] % 60;  // mostly in range, now and then beyond
      const size_t entries = std::min<size_t>(count > 0 ? static_cast<size_t>(count) * 5 : 0, n - used);
      std::memset(g_RecvRuneBuffer, 0, sizeof g_RecvRuneBuffer);
      std::memcpy(g_RecvRuneBuffer, p + used, std::min(entries, sizeof g_RecvRuneBuffer));
      used += entries;
      if (used < n) {
        g_RecvRuneCnt = static_cast<int8_t>(p[used++]) * 2;  // also negative and above 200
        for (int i = 0; i < proto::kRuneKindListMax && used < n; ++i)
          g_RecVRuneList[i] = static_cast<int8_t>(p[used++]);
      }
      battle.SendMess(kArenaMessRunes, count, 0, 0);
      break;
    }
    case 1: {  // a game action: kind byte, value as a signed 32-bit number
      int32_t value = 0;
      if (n >= used + 5) {
        std::memcpy(&value, p + used + 1, 4);
        battle.SendMess(kArenaMessAction, static_cast<int8_t>(p[used]), value, 0);
        used += 5;
      }
      break;
    }
    case 2: {  // a snapshot: its length and the bytes after the cursor
      const size_t len = std::min<size_t>(p[1] * 4, n - used);
      std::memset(g_debugBuffer, 0, sizeof g_debugBuffer);
      std::memcpy(g_debugBuffer, p + used, std::min(len, sizeof g_debugBuffer));
      g_debugCnt = static_cast<int>(len) + 4;
      used += len;
      battle.SendMess(kArenaMessAction, kArenaActionSync, 0, 0);
      break;
    }
    case 3:
      battle.SendMess(kArenaMessTurnChange, p[1] & 1, 0, 0);
      break;
    case 4:
      if (p[1] == 0xff) battle.SendMess(kArenaMessResult, 1, 0, 0);
      break;
    default:
      battle.SendMess(kArenaMessStandBy, 1, 0, 0);
      break;
  }
  return used;
}

void Step(CGameBattle& battle, engine::RecordingRenderer& renderer, int frames) {
  for (int f = 0; f < frames; ++f) {
    renderer.BeginFrame();
    battle.Process();
    battle.Draw();
    g_ProcTimer = (g_ProcTimer + 1) % 65536;
    Check(battle.headIndex >= -1 && battle.headIndex < kBoardCells);
    Check(battle.consumedCount >= 0 && battle.consumedCount <= kConsumedMax);
    Check(battle.runeLogCount >= 0 && battle.runeLogCount <= kRuneLogMax);
    Check(battle.opponentFocus >= -1 && battle.opponentFocus <= 3);
    Check(g_NextRunePt >= 0 && g_NextRunePt <= kArenaPacketQueue && g_CurRunePt <= g_NextRunePt);
    for (const _RUNE& r : battle.board) Check(r.kind >= 0 && r.kind <= kRuneBlocked);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  static engine::NullAudio audio;
  static engine::RecordingRenderer renderer;
  static const Package package("ev_fuzz_arena");
  static const bool ready = [] {
    engine::SetAudio(&audio);
    engine::Files::SetPackageRoot(package.Root());
    for (int hero = 0; hero <= kLastRandomHero; ++hero) package.WriteUnit(hero, HeroFile(hero, hero % 4 + 1));
    return true;
  }();
  (void)ready;
  constexpr size_t kRecords = sizeof g_OppsiteInfo;
  if (size < kRecords) return 0;
  {
    World world(&renderer);
    std::memcpy(g_OppsiteInfo, bytes, kRecords);
    g_Dungeon = kBattleArena;
    // The opponent moves first: this device replays.
    const uint8_t me[8] = {1}, other[8] = {2};
    std::memcpy(g_UserID, me, sizeof me);
    std::memcpy(g_StartID, other, sizeof other);
    CGameBattle battle;
    battle.Init();
    battle.SendMess(kArenaMessStandBy, 1, 0, 0);
    size_t at = kRecords;
    for (int messages = 0; at < size && messages < 400; ++messages) {
      const int frames = bytes[at] % 8;
      at += Deliver(battle, bytes + at, size - at);
      Step(battle, renderer, frames);
    }
    Step(battle, renderer, 60);
    battle.Free();
    ResetArenaOpponents();
    ResetArenaGlobals();
    ResetArenaBattleGlobals();
  }
  return 0;
}

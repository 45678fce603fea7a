// The arena match's server messages 4001 to 4015: the handshake (account, channel, the pair, the
// parties, the start with its shared random material), the opponent's rune logs and game actions,
// the turn change and the result. Everything from the opponent is range-checked here, so the
// battle only ever sees values it can use; a bad message is logged and dropped whole.
#include <algorithm>
#include <cstring>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CMissionCtrlGlobals.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"
#include "net/AccountGlobals.h"
#include "net/ArenaGlobals.h"
#include "net/ArenaOpponent.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetArenaLinks.h"
#include "net/NetBodies.h"
#include "proto/AccountMessages.h"
#include "proto/ArenaMessages.h"

namespace {

// Scene messages of the match.
constexpr int kMessRunes = 9;
constexpr int kMessAction = 10;
constexpr int kMessTurnChange = 11;
constexpr int kMessResult = 12;
constexpr int kMessStandBy = 13;
constexpr int kMessOpponentLeft = 15;
constexpr int kMessRuneList = 23;

constexpr int kBattleItemPrice = 500;
constexpr int kFirstArenaRewardAt = 10;

// Game actions whose value the network layer checks (the others carry counts).
constexpr int32_t kActionFocus = 0;
constexpr int32_t kActionAwaken = 1;
constexpr int32_t kActionSkill = 2;
constexpr int32_t kActionAwakenEnd = 3;
constexpr int32_t kActionChangeCount = 6;
constexpr int32_t kActionColourChange = 7;
constexpr int32_t kFocusMin = -1;
constexpr int32_t kFocusMax = 3;
constexpr int32_t kRowMax = 7;

// The board the rune log moves on, and the markers it carries besides cells.
constexpr int kBoardCols = 10;
constexpr int kBoardRows = 3;
constexpr uint8_t kMarkStart = 24;
constexpr uint8_t kMarkEnd = 25;
constexpr uint8_t kMarkTick = 255;
constexpr int kEntryCol = 2;
constexpr int kEntryRow = 3;
// A snapshot holds the 30 board kinds first; a kind is 0..6.
constexpr int kSnapshotKinds = kBoardCols * kBoardRows;
constexpr uint8_t kBoardKindMax = 6;

uint64_t Sender(const proto::PacketView& packet) {
  return proto::BodyAccount(packet);
}

bool FromPlayer(const proto::PacketView& packet) {
  return Sender(packet) == netbody::CurrentAccount();
}

// The answers the queue's arena requests wait for.
bool IsArenaAnswer(int code) {
  return code == proto::kAnswerLoginUser || code == proto::kAnswerJoinChannel ||
         code == proto::kAnswerQuickMatch || code == proto::kAnswerReadyGame;
}

bool ValidEntryCell(uint8_t col, uint8_t row) {
  if (col < kBoardCols && row < kBoardRows) return true;
  return (col == kMarkStart && row == kMarkStart) || (col == kMarkEnd && row == kMarkEnd) ||
         (col == kMarkTick && row == kMarkTick);
}

// A hero summary of the opponent's party, made safe for this device: an empty place stays empty,
// a hero this device does not know becomes hero 0, a weapon it does not know becomes none.
void CheckOpponentRecord(int place, ACCOUNTUNITINFO* info) {
  if (info->hero == proto::kArenaEmptyHero) {
    // Nothing of an empty place is kept: it fields no hero and wears nothing.
    *info = ACCOUNTUNITINFO{};
    info->hero = proto::kArenaEmptyHero;
    info->weaponItem = -1;
    return;
  }
  if (!netbody::KnownHero(info->hero)) {
    engine::Log("4008: place %d names hero %d: hero 0 instead", place, info->hero);
    info->hero = 0;
  }
  if (info->weaponItem != -1 &&
      (g_Invetory == nullptr || g_Invetory->GetItemTableData(info->weaponItem) == nullptr)) {
    engine::Log("4008: place %d wears item %d: none instead", place, info->weaponItem);
    info->weaponItem = -1;
  }
  for (int16_t& item : info->arenaItem) item = item != 0 ? 1 : 0;
}

}  // namespace

void CNetWorkCtrl::RecvLoginUser(const proto::PacketView& packet) {
  EndWait();
  netbody::SetAccount(proto::GetU64(packet.Body(), 0));
}

void CNetWorkCtrl::RecvJoinChannel(const proto::PacketView& packet) {
  EndWait();
  engine::Log("_eSCJoinChannel - > %d", proto::GetI32(packet.Body(), 0));
}

void CNetWorkCtrl::RecvLeaveChannel(const proto::PacketView&) {
  m_MatchState = kMatchHidden;
  m_bArenaLogin = 0;
  // A matching request still in flight (a cancelled QuickMatchGame) gets no answer once the
  // channel is left; the queue moves past it so the close after it is served.
  if (IsArenaAnswer(m_AwaitCode) && m_CurPacketPt < m_TotalPacketPt) {
    engine::Log("RECV:4003 request %d will get no answer: skipped", m_SendCode);
    m_AwaitCode = -1;
    m_PacketCode[m_CurPacketPt] = 0;
    if (++m_CurPacketPt >= m_TotalPacketPt) {
      ClearQueue();
      m_SendCode = -1;
      m_SendTime = 0;
      codeConnect = 0;
    }
  }
  RegistPacket(kNetCloseKey, -1, -1, -1);
}

void CNetWorkCtrl::RecvQuickMatchGame(const proto::PacketView& packet) {
  EndWait();
  engine::Log("_eSCQuickMatchGame");
  const uint64_t me = netbody::CurrentAccount();
  const uint64_t first = proto::GetU64(packet.Body(), 0);
  const uint64_t second = proto::GetU64(packet.Body(), proto::kArenaAccountSize);
  // Exactly one of the pair must be this player, and the other a real account: anything else
  // would pay for the battle items twice or pair the player with itself.
  const int mine = (first == me ? 1 : 0) + (second == me ? 1 : 0);
  const uint64_t other = first == me ? second : first;
  if (me == 0 || mine != 1 || other == 0) {
    engine::Log("_eSCQuickMatchGame: pair %llu / %llu does not hold this player once: ignored",
                static_cast<unsigned long long>(first), static_cast<unsigned long long>(second));
    return;
  }
  g_RoomCreator = first == me ? 1 : 0;
  std::memcpy(g_OppsiteID, &other, sizeof other);
  SendReadyGame();
  const int* items = GetNetArenaLinks().itemSelect;
  CEncryption& enc = netbody::Enc();
  for (int i = 0; i < kNetArenaItems; ++i) {
    if (items == nullptr || items[i] == 0) continue;
    enc.SetValue(&g_GOLD, std::max(0, enc.GetValue(&g_GOLD) - kBattleItemPrice));
    RegistPacket(kPacketUpdateUserInfo, -1, -1, -1);
  }
  HookSaveInventory();
}

void CNetWorkCtrl::RecvLeaveGame(const proto::PacketView& packet) {
  if (!FromPlayer(packet)) SendSceneMess(kMessOpponentLeft, 1, 0, 0);
  SendLeaveChannel();
}

void CNetWorkCtrl::RecvReadyGame(const proto::PacketView& packet) {
  if (FromPlayer(packet)) return;
  if (!packet.Has(0, proto::kPartyRelaySize)) {
    engine::Log("4008: party of %zu bytes, %d needed: ignored", packet.BodySize(), proto::kPartyRelaySize);
    return;
  }
  for (int place = 0; place < kArenaOpponentCount; ++place) {
    ACCOUNTUNITINFO info;
    std::memcpy(&info, packet.Body() + proto::kPartyRelayRecordsAt + place * proto::kArenaUnitRecordSize,
                sizeof info);
    CheckOpponentRecord(place, &info);
    g_OppsiteInfo[place] = info;
  }
  if (g_RoomCreator == 1) SendStartGame();
}

void CNetWorkCtrl::RecvStandBy(const proto::PacketView&) {
  SendSceneMess(kMessStandBy, 1, 0, 0);
}

void CNetWorkCtrl::RecvStartGame(const proto::PacketView& packet) {
  static proto::MatchStart start;  // 3 KB: kept out of the frame's stack
  if (!proto::ReadMatchStart(packet, &start)) return;
  std::memcpy(g_StartID, &start.firstMover, sizeof start.firstMover);
  // The runes are kinds 0..5 and the table entries 0..1999, whatever the bytes were.
  for (int i = 0; i < proto::kRuneListSize; ++i)
    g_RuneListBuffer[i] = start.runes[i] % proto::kArenaRuneKinds;
  int bad = 0;
  for (int16_t& v : start.rand) {
    if (v >= 0 && v < proto::kArenaRandRange) continue;
    v = static_cast<int16_t>(((v % proto::kArenaRandRange) + proto::kArenaRandRange) %
                             proto::kArenaRandRange);
    ++bad;
  }
  if (bad > 0) engine::Log("4011: %d random values outside 0..1999 brought into range", bad);
  if (g_Util != nullptr) g_Util->SetRandTable(start.rand, proto::kArenaRandValues);
  g_RuneListPt = 0;
  m_ArenaResultSent = false;
  m_MatchState = kMatchHidden;
  g_Dungeon = kBattleArena;
  g_RememberSP = g_MP;
  ++g_PlayArenaCnt;
  const NetArenaLinks& links = GetNetArenaLinks();
  if (g_PlayArenaCnt == kFirstArenaRewardAt && links.firstArenaDone != nullptr && !links.firstArenaDone() &&
      g_UnitSlot != nullptr) {
    const int hero = g_UnitSlot->MakeRandHero();
    if (hero >= 0 && g_UnitSlot->Insert(hero) >= 0) {
      if (links.getHeroIdx != nullptr) *links.getHeroIdx = hero;
      HookSaveInventory();
      if (links.markFirstArena != nullptr) links.markFirstArena();
    } else {
      engine::Log("4011: no hero left for the first-arena reward");
    }
  }
  --g_EnterPoint;
  RegistPacket(kPacketUpdateUserInfo, -1, -1, -1);
  if (links.startBattle != nullptr) links.startBattle();
}

void CNetWorkCtrl::RecvGameData(const proto::PacketView& packet) {
  if (FromPlayer(packet)) return;
  static proto::RuneLogPacket log;
  const proto::GameDataFault fault = proto::ReadGameData(packet, &log);
  if (fault != proto::GameDataFault::kNone) {
    engine::Log("4012: %s: rune log ignored", proto::GameDataFaultText(fault));
    return;
  }
  for (int i = 0; i < log.count; ++i) {
    const uint8_t* e = log.entries + i * proto::kRuneEntrySize;
    if (!ValidEntryCell(e[kEntryCol], e[kEntryRow])) {
      engine::Log("4012: entry %d names cell (%d, %d): rune log ignored", i, e[kEntryCol], e[kEntryRow]);
      return;
    }
  }
  std::memset(g_RecvRuneBuffer, 0, sizeof g_RecvRuneBuffer);
  std::memcpy(g_RecvRuneBuffer, log.entries, static_cast<size_t>(log.count) * proto::kRuneEntrySize);
  SendSceneMess(kMessRunes, log.count, 0, 0);
  if (log.listFlag != 1) return;
  std::fill(std::begin(g_RecVRuneList), std::end(g_RecVRuneList), 0);
  std::copy(log.list, log.list + log.listCount, g_RecVRuneList);
  g_RecvRuneCnt = log.listCount;
  SendSceneMess(kMessRuneList, 0, 0, 0);
}

void CNetWorkCtrl::RecvGameAction(const proto::PacketView& packet) {
  if (FromPlayer(packet)) return;
  const uint8_t* body = packet.Body();
  const int32_t kind = proto::GetI32(body, proto::kActionKindAt);
  const int32_t value = proto::GetI32(body, proto::kActionValueAt);
  if (kind == proto::kActionSync) {
    engine::Log("---------------------SYNC-------------");
    RecvSnapshot(packet);
    return;
  }
  if (kind == proto::kActionNickName) {
    RecvOpponentName(packet);
    return;
  }
  bool ok = true;
  switch (kind) {
    case kActionFocus:
      ok = value >= kFocusMin && value <= kFocusMax;
      break;
    case kActionAwaken:
    case kActionSkill:
    case kActionAwakenEnd:
      ok = value >= 0 && value <= kRowMax;
      break;
    case proto::kActionCursor:
      ok = value >= 0 && value <= proto::kSyncCursorMax;
      break;
    case kActionChangeCount:
    case kActionColourChange:
      ok = value >= 0;
      break;
    default:
      ok = false;
      break;
  }
  if (!ok) {
    engine::Log("4013: action %d with value %d: ignored", kind, value);
    return;
  }
  SendSceneMess(kMessAction, kind, value, 0);
}

void CNetWorkCtrl::RecvSnapshot(const proto::PacketView& packet) {
  const uint8_t* body = packet.Body();
  const int32_t len = proto::GetI32(body, proto::kSyncLengthAt);
  const int32_t rest = len - 4;
  if (rest < kSnapshotKinds || rest > kDebugBufferSize || !packet.Has(proto::kSyncCursorAt, 4 + rest)) {
    engine::Log("4013: snapshot of length %d in a body of %zu bytes: ignored", len, packet.BodySize());
    return;
  }
  const int32_t cursor = proto::GetI32(body, proto::kSyncCursorAt);
  if (cursor < 0 || cursor > proto::kSyncCursorMax) {
    engine::Log("4013: snapshot cursor %d: ignored", cursor);
    return;
  }
  const uint8_t* data = body + proto::kSyncDataAt;
  for (int i = 0; i < kSnapshotKinds; ++i) {
    if (data[i] > kBoardKindMax) {
      engine::Log("4013: snapshot kind %d at %d: ignored", data[i], i);
      return;
    }
  }
  g_debugCnt = len;
  if (g_Util != nullptr) g_Util->randCursor = cursor;
  std::memset(g_debugBuffer, 0, sizeof g_debugBuffer);
  std::memcpy(g_debugBuffer, data, static_cast<size_t>(rest));
  SendSceneMess(kMessAction, proto::kActionSync, 0, 0);
}

void CNetWorkCtrl::RecvOpponentName(const proto::PacketView& packet) {
  const uint8_t* body = packet.Body();
  if (!packet.Has(0, proto::kNickTextAt)) {
    engine::Log("4013: nickname of %zu bytes: ignored", packet.BodySize());
    return;
  }
  const int32_t n = proto::GetI32(body, proto::kNickLengthAt);
  if (n < 0 || n > proto::kArenaNickMax || !packet.Has(proto::kNickTextAt, static_cast<size_t>(n))) {
    engine::Log("4013: nickname of length %d in a body of %zu bytes: ignored", n, packet.BodySize());
    return;
  }
  g_OppContinueWin = std::max(0, proto::GetI32(body, proto::kNickWinAt));
  g_OppGrade = std::clamp(proto::GetI32(body, proto::kNickGradeAt), 0, proto::kArenaGrades - 1);
  std::memset(g_strOppName, 0, sizeof g_strOppName);
  std::memcpy(g_strOppName, body + proto::kNickTextAt, static_cast<size_t>(n));
}

void CNetWorkCtrl::RecvTurnChange(const proto::PacketView& packet) {
  SendSceneMess(kMessTurnChange, FromPlayer(packet) ? 1 : 0, 0, 0);
}

void CNetWorkCtrl::RecvResult(const proto::PacketView& packet) {
  const bool won = FromPlayer(packet);
  // A win the server decided (the opponent left or lost its connection) counts in the streak as
  // one the player sent does.
  if (won && !m_ArenaResultSent) ++g_ArenaContinueWin;
  m_ArenaResultSent = true;
  SendUpdateUserInfo();
  SendSceneMess(kMessResult, won ? 1 : 0, 0, 0);
}

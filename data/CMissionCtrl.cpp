// Story missions: reading a world's mission file, the active list, counting field events and
// paying the rewards of a completed mission.
#include "data/CMissionCtrl.h"

#include <algorithm>
#include <climits>

#include "data/CEncryption.h"
#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CWorldmapInfoText.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"

// Reads a world's missions and follows the active ones to their rewards. Read fills m_Mission and
// gives m_Active one entry per mission; Insert and RestoreActive then append to it, with
// m_ActiveCount marking the part in use. CheckMission matches a field event against the missions
// in progress, completes those that are done and has MissionComplete pay them. It ends by raising
// the stage progress of the current world. Active entries hold indexes into m_Mission, so both
// lists are emptied together.
CMissionCtrl* g_Mission = nullptr;

namespace {

// The numbers of one mission in the file, and the smallest mission: the numbers and two empty texts.
constexpr int kMisNumberBytes = 3 * 2 + kMisRewardCount * (2 + 4 + 4);
// 36 bytes of numbers and 4 for the texts make 40, so 100 remaining bytes can hold at most two
// missions.
constexpr int kMisMinBytes = kMisNumberBytes + 2 + 2;
// Boosts from which gold rewards carry a tenth more.
constexpr int kGoldBuffCount = 4;
// Integer division: 250 gold earns 25 more, and less than 10 earns nothing extra.
constexpr int kGoldBuffDivisor = 10;

// Adds in 64 bits and stops at the int limits, so a large reward cannot wrap to a negative total.
int AddSaturated(int a, int b) {
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}

bool ReadMission(DataFileCtrl& file, int index, _STORYMISSION* m) {
  *m = {};
  m->misType = static_cast<int16_t>(file.ReadShort());
  m->misParam = static_cast<int16_t>(file.ReadShort());
  m->misTarget = static_cast<int16_t>(file.ReadShort());
  for (int r = 0; r < kMisRewardCount; ++r) {
    // The file counts kinds from 0: a stored 2 becomes 9997, gold.
    const int kind = file.ReadShort() + kRewardNone;
    if (kind < kRewardNone || kind > kRewardSP) {
      engine::Log("CMissionCtrl: mission %d has reward kind %d; it pays nothing", index, kind);
      m->rewardKind[r] = static_cast<int16_t>(kRewardNone);
    } else {
      m->rewardKind[r] = static_cast<int16_t>(kind);
    }
    // Read even for a rejected kind, so that the next reward starts at the right byte.
    m->rewardValue[r] = file.ReadInt();
    m->rewardValue2[r] = file.ReadInt();
  }
  return ReadCountedText(file, m->misTitle, kMisTitleSize, "mission title") &&
         ReadCountedText(file, m->misText, kMisTextSize, "mission text");
}

}  // namespace

int CMissionCtrl::Load(const char* file) {
  Free();
  DataFileCtrl reader;
  if (reader.Open(file) == 0) return 0;
  return Read(reader);
}

int CMissionCtrl::Read(DataFileCtrl& file) {
  Free();
  int count = file.ReadInt();
  // Limits the count by the file's size before memory is reserved, so a damaged count cannot ask
  // for a huge list.
  const int fits = static_cast<int>(RemainingBytes(file) / kMisMinBytes);
  if (count < 0 || count > fits) {
    engine::Log("CMissionCtrl: %d missions where the file holds at most %d; read %d", count, fits,
                std::clamp(count, 0, fits));
    count = std::clamp(count, 0, fits);
  }
  m_Mission.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    _STORYMISSION m;
    // Checked again for each mission, because texts make missions longer than the minimum and the
    // count alone proves nothing.
    if (RemainingBytes(file) < static_cast<uint32_t>(kMisMinBytes) || !ReadMission(file, i, &m)) {
      engine::Log("CMissionCtrl: the mission file ends inside mission %d; %d missions kept", i, i);
      break;
    }
    m_Mission.push_back(m);
  }
  m_Active.assign(m_Mission.size(), _MISSIONSLOT{});
  return GetMissionCount();
}

void CMissionCtrl::Free() {
  m_Mission.clear();
  m_Mission.shrink_to_fit();
  m_Active.clear();
  m_Active.shrink_to_fit();
  // GetActive and FindActive go by this count, not by the vector's size, so it must fall to 0 with
  // the list.
  m_ActiveCount = 0;
}

const _STORYMISSION* CMissionCtrl::GetMission(int i) const {
  return i >= 0 && i < GetMissionCount() ? &m_Mission[i] : nullptr;
}

const _MISSIONSLOT* CMissionCtrl::GetActive(int i) const {
  return i >= 0 && i < m_ActiveCount ? &m_Active[i] : nullptr;
}

// The pointer stays good while missions are added, since the list does not grow; Read and Free
// invalidate it.
const _MISSIONSLOT* CMissionCtrl::FindActive(int mission) const {
  for (int i = 0; i < m_ActiveCount; ++i)
    if (m_Active[i].mission == mission) return &m_Active[i];
  return nullptr;
}

int CMissionCtrl::GetCompletedCount() const {
  int n = 0;
  for (int i = 0; i < m_ActiveCount; ++i)
    if (m_Active[i].state == kMisCompleted) ++n;
  return n;
}

void CMissionCtrl::Insert(int mission) {
  if (GetMission(mission) == nullptr) {
    engine::Log("CMissionCtrl: mission %d given, the world has %d; ignored", mission, GetMissionCount());
    return;
  }
  if (FindActive(mission) != nullptr) return;
  // Needs no bounds check: each valid mission is listed at most once and the list has an entry for
  // each.
  m_Active[m_ActiveCount++] = {mission, kMisInProgress, 0};
  PopBanner();
}

// Takes the saved state as it is: a completed mission is not paid again, and the banner does not
// pop.
bool CMissionCtrl::RestoreActive(int mission, int state, int progress) {
  if (GetMission(mission) == nullptr || FindActive(mission) != nullptr ||
      (state != kMisInProgress && state != kMisCompleted)) {
    engine::Log("CMissionCtrl: saved mission %d in state %d not restored", mission, state);
    return false;
  }
  m_Active[m_ActiveCount++] = {mission, state, progress};
  return true;
}

// One event can advance several missions. Only those in progress and of the event's type are
// looked at.
void CMissionCtrl::CheckMission(int type, int value, int value2) {
  for (int i = 0; i < m_ActiveCount; ++i) {
    _MISSIONSLOT& slot = m_Active[i];
    const _STORYMISSION& m = m_Mission[slot.mission];
    if (slot.state != kMisInProgress || m.misType != type) continue;
    bool done = false;
    if (type == kMisCollect || type == kMisDefeat) {
      if (value != m.misParam) continue;
      // Each matching event counts as one. With a target of 3 the third event completes the
      // mission.
      slot.progress = AddSaturated(slot.progress, 1);
      // At or past the target: a target of 0 or less, or a progress restored past it, still completes.
      done = slot.progress >= m.misTarget;
    } else if (type == kMisTalk || type == kMisZone) {
      done = value == m.misParam && value2 == m.misTarget;
    }
    if (!done) continue;
    // Set before paying, so that a CheckMission call made during the payment would skip this
    // mission.
    slot.state = kMisCompleted;
    MissionComplete(slot.mission);
  }
  // Runs even when nothing was completed, so completed missions restored from a save count too.
  RaiseStageProgress();
}

// Keeps the best count per world and never lowers it: with a best of 5, three completed missions
// change nothing.
void CMissionCtrl::RaiseStageProgress() {
  if (g_PlayWorldIndex < 0 || g_PlayWorldIndex >= kStageProgressCount) return;
  int& best = g_StageProgress[g_PlayWorldIndex];
  best = std::max(best, GetCompletedCount());
}

// Neither checks nor sets the mission's state, so each call pays. CheckMission's state test is
// what keeps a reward from being paid twice.
void CMissionCtrl::MissionComplete(int mission) {
  const _STORYMISSION* m = GetMission(mission);
  if (m == nullptr) {
    engine::Log("CMissionCtrl: mission %d completed, the world has %d; ignored", mission, GetMissionCount());
    return;
  }
  for (int r = 0; r < kMisRewardCount; ++r)
    PayReward(m->rewardKind[r], m->rewardValue[r], m->rewardValue2[r]);
  PopBanner();
  ShowMissionBox(mission);
}

// In the switch, return means the case is finished, while break leads to the log line at the end
// because the object to be paid into is null.
void CMissionCtrl::PayReward(int kind, int value, int value2) {
  switch (kind) {
    case kRewardExp:
      // Experience only: the level check comes with the next battle's experience.
      if (g_UnitSlot == nullptr) break;
      // Each party member gets the full value, not a share. Negative entries are skipped.
      for (int hero : g_UnitSlot->party) {
        _UNITSLOT* s = hero >= 0 ? g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(hero)) : nullptr;
        if (s == nullptr) continue;
        s->exp = AddSaturated(s->exp, value);
        HookRegistPacket(kPacketUpdateUnitInfo, hero);
      }
      return;
    case kRewardGold: {
      if (g_Enc == nullptr) break;
      int gold = value;
      if (g_BuffCnt >= kGoldBuffCount && g_Dungeon != kBattleArena)
        gold = AddSaturated(gold, value / kGoldBuffDivisor);
      g_Enc->_ADD(&g_GOLD, gold);
      HookRegistPacket(kPacketUpdateUserInfo);
      // The lobby event gets the plain value, without the boost's tenth.
      CheckLobbyMission(kLobbyEventGold, value, 0);
      return;
    }
    case kRewardItem:
      if (g_Invetory == nullptr) break;
      // Here the first value is the item code and the second the amount.
      g_Invetory->InsertItem(value, value2, kGradeRolled);
      return;
    case kRewardJewel:
      if (g_Enc == nullptr) break;
      g_Enc->_ADD(&g_Jewel, value);
      HookRegistPacket(kPacketUpdateUserInfo);
      CheckLobbyMission(kLobbyEventJewel, value, 0);
      return;
    case kRewardSP:
      g_MP = AddSaturated(g_MP, value);
      return;
    default:
      return;
  }
  engine::Log("CMissionCtrl: reward kind %d of %d not paid: its store does not exist", kind, value);
}

// Experience, levels and their rewards, hit points and awakening of the roster.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "data/CEncryption.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/HoldToInt.h"
#include "data/SaveHooks.h"
#include "engine/Log.h"

namespace {

constexpr float kHeroThresholdScale = 15.0f;
constexpr float kAccountThresholdScale = 60.0f;
constexpr float kThresholdExponent = 2.5f;
constexpr int kHpBoostPercent = 10;

// Lobby mission event: the account reached a level.
constexpr int kMissionAccountLevel = 12;

// Level-up rewards: 1 a diamond, 2 and 3 an SP refill, 5 shown only.
constexpr int kRewardDiamond = 1;
constexpr int kRewardSp = 2;
constexpr int kRewardSpFifth = 3;
constexpr int kRewardTenth = 5;

// x, raised by one when its first decimal digit is 5 or more. The digit is taken in floating
// point: ten times a threshold near the cap does not fit an int.
float RoundUpHalf(float x) {
  return std::fmod(std::trunc(10 * x), 10.0f) >= 5 ? x + 1 : x;
}

// Thresholds stop at 2^31: no experience an int holds passes it, so no level walk runs for ever.
constexpr float kThresholdCap = 2147483648.0f;

// scale x (50 L / 49)^2.5; levels below 1 (damaged saves) have no threshold.
float Threshold(float scale, int level) {
  if (level < 1) return 0.0f;
  const float t = scale * std::pow(50.0f * static_cast<float>(level) / 49.0f, kThresholdExponent);
  return t >= kThresholdCap ? kThresholdCap : RoundUpHalf(t);
}

bool HpBoostApplies() {
  return g_Dungeon != kBattleArena && g_BuffCnt >= 1;
}

int BoostHp(int v) {
  return static_cast<int>(static_cast<float>(v) + static_cast<float>(v) * kHpBoostPercent / 100.0f);
}

}  // namespace

float CUnitSlot::HeroThreshold(int level) {
  return Threshold(kHeroThresholdScale, level);
}

float CUnitSlot::AccountThreshold(int level) {
  return Threshold(kAccountThresholdScale, level);
}

int CUnitSlot::ThresholdToInt(float threshold) {
  return static_cast<int>(std::min<long long>(static_cast<long long>(threshold), INT_MAX));
}

int CUnitSlot::GetLevelExp(int, int level) const {
  return ThresholdToInt(HeroThreshold(level));
}

bool CUnitSlot::CheckLevelUp(int hero) {
  _UNITSLOT* s = FindHero(hero);
  if (s == nullptr || static_cast<float>(s->exp) < HeroThreshold(s->level)) return false;
  // The smallest level from the current one on whose threshold the experience does not pass.
  // The thresholds grow without bound, so the walk ends.
  int e = std::max(s->level, 1);
  while (static_cast<float>(s->exp) > HeroThreshold(e)) ++e;
  const bool changed = e != s->level;
  s->level = e;
  return changed;
}

bool CUnitSlot::CheckLevelUp() {
  bool gained = false;
  while (accountExp > static_cast<long long>(AccountThreshold(accountLevel))) {
    ++accountLevel;
    gained = true;
    std::memset(g_LevelGet, 0, sizeof g_LevelGet);
    int n = 0;
    g_LevelGet[n++] = kRewardDiamond;
    g_LevelGet[n++] = kRewardSp;
    if (accountLevel % 5 == 0) g_LevelGet[n++] = kRewardSpFifth;
    if (accountLevel % 10 == 0) g_LevelGet[n++] = kRewardTenth;
    // Levels gained while the popup is still up are shown but pay nothing more.
    if (g_LevelPop == 0) {
      for (int i = 0; i < n; ++i) {
        if (g_LevelGet[i] == kRewardDiamond) {
          if (g_Enc != nullptr) g_Enc->_ADD(&g_Jewel, 1);
        } else if (g_LevelGet[i] == kRewardSp || g_LevelGet[i] == kRewardSpFifth) {
          g_SP = GetMaxSP();
          HookSaveTimerInfo();
        }
      }
      HookSaveInventory();
    }
    g_LevelPop = 1;
  }
  return gained;
}

void CUnitSlot::AddExp(int hero, const _UNITSTAT* stat, int exp) {
  if (g_FirstStart != 0) return;
  _UNITSLOT* s = FindHero(hero);
  if (s == nullptr) {
    engine::Log("CUnitSlot: experience for hero %d, who is not in the roster", hero);
    return;
  }
  s->exp = HoldToInt(static_cast<long long>(s->exp) + exp);
  accountExp = HoldToInt(static_cast<long long>(accountExp) + exp / 4);
  if (CheckLevelUp()) {
    HookCheckLobbyMission(kMissionAccountLevel, accountLevel);
    HookRegistPacket(kPacketUpdateUserInfo);
  }
  if (CheckLevelUp(hero)) {
    HookLevelUpEffect(hero);
    // One growth step, however many levels were gained.
    s->maxHp = HoldToInt(static_cast<long long>(s->maxHp) + (stat != nullptr ? stat->hpGrowth : 0));
    s->hp = s->maxHp;
  }
}

int CUnitSlot::GetHP(int hero) const {
  const _UNITSLOT* s = FindHero(hero);
  return s != nullptr ? s->hp : 0;
}

int CUnitSlot::GetOrgHP(int hero) const {
  const _UNITSLOT* s = FindHero(hero);
  return s != nullptr ? s->maxHp : 0;
}

void CUnitSlot::SetHP(int hero, int v) {
  _UNITSLOT* s = FindHero(hero);
  if (s == nullptr) return;
  s->hp = HpBoostApplies() ? BoostHp(v) : v;
}

void CUnitSlot::SetOrgHP(int hero, int v) {
  const int at = GetUnitSlot(hero);
  if (at < 0) return;
  // The hero's own equipment, wherever it stands in the party.
  ACCOUNTUNITINFO info;
  GetTotalUnitAttr2(at, &info);
  const int hp = info.hpBonus + v;
  slot[at].maxHp = HpBoostApplies() ? BoostHp(hp) : hp;
}

void CUnitSlot::AccountHP(int hero, int delta) {
  _UNITSLOT* s = FindHero(hero);
  if (s == nullptr) return;
  const long long hp = static_cast<long long>(s->hp) + delta;
  s->hp = static_cast<int>(std::clamp<long long>(hp, 0, std::max(s->maxHp, 0)));
}

int CUnitSlot::GetAwakenCount(int hero) const {
  const _UNITSLOT* s = FindHero(hero);
  return s != nullptr ? s->awaken : 0;
}

void CUnitSlot::SetAwakenCount(int hero, int n) {
  _UNITSLOT* s = FindHero(hero);
  if (s == nullptr) return;
  s->awaken = std::min(n == kAwakenAddOne ? s->awaken + 1 : n, kAwakenMax);
}

// The missions (g_Mission): the story missions of a world with their active list, counting,
// rewards and banner, and the counting of the lobby missions over the tables of
// CMissionCtrlGlobals.h.
#pragma once

#include <cstdint>
#include <vector>

#include "data/CMissionCtrlGlobals.h"

class DataFileCtrl;

inline constexpr int kMisTitleSize = 120;
inline constexpr int kMisTextSize = 120;
inline constexpr int kMisRewardCount = 3;

// Story mission types, and what their parameter and target name.
inline constexpr int kMisCollect = 1;  // item code; number to pick up
inline constexpr int kMisTalk = 2;     // the character's parameter 1; its unit switch
inline constexpr int kMisZone = 3;     // zone index; the zone's state
inline constexpr int kMisDefeat = 4;   // monster unit id; number to defeat

// Story reward kinds; the file stores the kind minus kRewardNone.
inline constexpr int kRewardNone = 9995;
inline constexpr int kRewardExp = 9996;
inline constexpr int kRewardGold = 9997;
inline constexpr int kRewardItem = 9998;
inline constexpr int kRewardJewel = 9999;
inline constexpr int kRewardSP = 10000;
// Lobby rewards also pay random boxes of kind 2, 3 and 4.
inline constexpr int kRewardBox2 = 10001;
inline constexpr int kRewardBox3 = 10002;
inline constexpr int kRewardBox4 = 10003;

struct _STORYMISSION {
  int16_t misType;
  int16_t misParam;
  int16_t misTarget;
  int16_t rewardKind[kMisRewardCount];  // the kind itself, kRewardNone..kRewardSP
  int32_t rewardValue[kMisRewardCount];
  int32_t rewardValue2[kMisRewardCount];
  char misTitle[kMisTitleSize];
  char misText[kMisTextSize];
};

// Active story mission states.
inline constexpr int kMisInProgress = 1;
inline constexpr int kMisCompleted = 2;

struct _MISSIONSLOT {
  int32_t mission;  // index into the world's missions
  int32_t state;
  int32_t progress;
};

// Banner states; bannerY runs from kBannerHiddenY (hidden) to 0 (shown).
inline constexpr int kBannerShown = 0;
inline constexpr int kBannerHiding = 1;
inline constexpr int kBannerShowing = 2;
inline constexpr int kBannerPopping = 3;
inline constexpr int kBannerHidden = 4;
inline constexpr int kBannerHiddenY = -130;

class CMissionCtrl {
 public:
  // --- Story missions ---
  // Reads the missions of a world from the package (the name as given) and empties the active
  // list. Returns the number of missions (0 when the file is missing).
  int Load(const char* file);
  int Read(DataFileCtrl& file);
  void Free();
  int GetMissionCount() const { return static_cast<int>(m_Mission.size()); }
  // Mission i, or null.
  const _STORYMISSION* GetMission(int i) const;

  // Activates mission `mission` (in progress, progress 0) unless it is listed already; an index
  // outside the world's missions is ignored. A hidden banner pops.
  void Insert(int mission);
  // A field event: 1 item picked up (code), 2 talk (parameter 1, switch), 3 zone reached (zone,
  // state), 4 monster defeated (unit id).
  void CheckMission(int type, int value, int value2);
  // Pays the rewards of mission `mission`, pops the banner and shows its text.
  void MissionComplete(int mission);

  int GetActiveCount() const { return m_ActiveCount; }
  // Active entry i (in the order of activation), or null.
  const _MISSIONSLOT* GetActive(int i) const;
  const _MISSIONSLOT* FindActive(int mission) const;
  int GetCompletedCount() const;
  // Empties the active list (before a saved one is put back).
  void ClearActive() { m_ActiveCount = 0; }
  // Puts back one entry of a saved active list; false (nothing changes) for a mission outside
  // the world, one listed already, or a state that is neither in progress nor completed.
  bool RestoreActive(int mission, int state, int progress);

  // --- Banner ---
  // One frame of banner motion.
  void Process();
  // The field draws the banner itself.
  void Draw() {}
  // The field's banner buttons: the show mark of a hidden banner and the hide mark of a shown
  // one. True when the touch hit the mark that applies.
  bool TouchBanner(int x, int y);

  // --- Lobby missions ---
  // Counts a lobby event in the daily table and the first ten achievements. `extra` is unused.
  void CheckLobbyMission(int type, int value, int extra);
  // Marks record `index` of table `table` completed (reward ready); out-of-range numbers do nothing.
  void LobbyMissionComplete(int table, int index);

  int bannerState = kBannerShown;
  int bannerY = 0;
  int bannerTimer = 0;

 private:
  void PayReward(int kind, int value, int value2);
  void PopBanner();
  void RaiseStageProgress();
  // Counts one record; true when its progress or state changed.
  bool CountLobbyMission(int table, int index, int type, int value);

  std::vector<_STORYMISSION> m_Mission;
  // Room for every mission of the world, so that activating one never allocates.
  std::vector<_MISSIONSLOT> m_Active;
  int m_ActiveCount = 0;
};

extern CMissionCtrl* g_Mission;

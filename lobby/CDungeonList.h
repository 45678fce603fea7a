// The open dungeon lists as one lobby screen: every category's slide, the dungeon opened in it,
// the order the lists were opened in, and the starts they lead to. Rules in CDungeonList.cpp,
// drawing in CDungeonListDraw.cpp, touches in CDungeonListTouch.cpp.
#pragma once

#include <memory>

#include "lobby/DungeonSelect.h"

class CDungeonInfo;
class CUICtrl;

// List states.
inline constexpr int kListSlideIn = 0;
inline constexpr int kListRest = 1;
inline constexpr int kListSlideOut = 2;
inline constexpr int kListOpening = 3;
inline constexpr int kListOpen = 4;
inline constexpr int kListClosing = 5;

// Places: the list stands at x 290 and waits off screen at 1090 (it enters from 1193).
inline constexpr int kListShownX = 290;
inline constexpr int kListGoneX = 1090;
inline constexpr int kListEnterX = 1193;
inline constexpr int kListSlideStep = 60;
inline constexpr int kEntryPitch = 64;
inline constexpr int kEntryH = 58;
inline constexpr int kStagePitch = 54;
inline constexpr int kStageH = 48;
inline constexpr int kEntryFirstY = 214;  // centre of the first entry
// Centre of an entry right of the list's x: the list's board ends left of the game menu.
inline constexpr int kEntryDx = 27;
inline constexpr int kEntryW = 220;
inline constexpr int kStageW = 200;
inline constexpr int kListTop = 150, kListBottom = 470;
inline constexpr int kGapOpenStep = 36, kGapCloseStep = 18;
// The room below an opened dungeon shows at most three stages; more scroll inside it.
inline constexpr int kStageRoomMax = 3 * kStagePitch;
// The scrollers' ranges: entries 64 x count - 230, stages 54 x count - 156 (never below 0).
inline constexpr int kListScrollLess = 230, kStageScrollLess = 156;

// Prices and timers of the limited dungeons.
inline constexpr int kRaidSP = 10;
inline constexpr int kReopenJewel = 5;
inline constexpr long long kEventMillis = 3600000;
inline constexpr long long kRaidMillis = 43200000;
inline constexpr int kPopupReopenId = 10003;
inline constexpr int kPopupMaxSPId = 10002;

class CDungeonList : public ILobbyScreen {
 public:
  struct SelList {
    bool open = false;
    int state = kListRest;
    int x = kListGoneX;
    int selected = -1;    // the opened dungeon, -1 none
    int gap = 0;          // the room made below the opened dungeon for its stages
    int scroll = 0;       // the entries' scroll offset (the list scroller's position)
    int stageScroll = 0;  // the stages' scroll offset inside their room (the stage scroller's)
  };

  explicit CDungeonList(CGameLobby& lobby);
  ~CDungeonList() override;
  CDungeonList(const CDungeonList&) = delete;
  CDungeonList& operator=(const CDungeonList&) = delete;

  // Names the list screen a headless run's summary line reports on (null: none).
  static void PublishSummary(const CDungeonList* shown);

  void Process() override;
  void Draw() override;
  bool TouchIn(int x, int y) override;
  void TouchMove(int x, int y) override;
  void TouchOut(int x, int y) override;
  bool CtrlMessage(int id, int arg) override;
  bool IsDone() const override;

  // Menu button of category k: slides every other list out; opens k, or slides it out if open.
  void OpenCategory(int k);
  // Puts list k at rest with dungeon `page` open (coming back from a battle).
  void RestoreCategory(int k, int page);
  void InitSelList(int k);
  void InitDungeonSet();
  void ProcessDungeonList(int k);
  // Entry `page` of list k was touched.
  void SelectEntry(int k, int page);
  // Stage button s of the dungeon open in list k was touched.
  void StartStage(int k, int s);
  void AnswerReopen();

  const SelList& GetList(int k) const { return m_List[k]; }
  int GetQueueCount() const { return m_QueueCount; }
  int GetQueue(int i) const { return m_Queue[i]; }

  // Layout shared by drawing and touches (screen positions; centre y of an entry or stage).
  int EntryY(int k, int i) const;
  int StageY(int k, int s) const;
  int StageCount(int k) const;
  int EntryCount(int k) const;
  int ScrollMax(int k) const;
  int StageScrollMax(int k) const;
  // The room the opened dungeon's stages take below it when fully open, and its top.
  int StageRoom(int k) const;
  int StageRoomTop(int k) const;
  // The countdown of stage s of dungeon `page` of category k: the event entry (page, s), the raid
  // countdown of the dungeon; null for technical stages and where no countdown exists.
  static int64_t* StageTimer(int k, int page, int s);
  // Raid dungeon r has a raid world in the package (it starts the world, not a stage list).
  bool HasRaidWorld(int r) const { return r >= 0 && r < kRaidWorldsMax && m_RaidWorld[r]; }
  // The control under (x, y) of the resting lists, or -1.
  int HitTest(int x, int y) const;

 private:
  void InsertDungeonQueue(int k);
  void DeleteDungeonQueue(int k);
  void OpenReopenPopup(int kind, int index);
  void StartRaidWorld(int r);
  // Places list k's scrollers on its board and reads the scroll offsets from them.
  void ProcessSlings(int k);
  void CreateStageSling(int k);
  void DrawSelList(int k);
  void DrawDungeonList(int k);
  void DrawStageList(int k);
  // A plaque of sheet 25 centred at (x, y).
  void DrawDungeonBox(int frame, int x, int y);
  void StageCountLine(int count, int right, int y) const;
  // Stamps today as the opening date of a limited countdown (kind, index, stage), or clears it.
  static void StampOpenDate(int kind, int index, int stage, bool clear);

  CGameLobby& m_Lobby;
  // The lists' scrollers (ids 479..484), in a table of their own so that a finger on a list
  // both scrolls it and may tap the plaque under it.
  std::unique_ptr<CUICtrl> m_pSlings;
  SelList m_List[kSelCategories];
  static constexpr int kRaidWorldsMax = 101;
  bool m_RaidWorld[kRaidWorldsMax] = {};
  int m_Queue[4] = {-1, -1, -1, -1};
  int m_QueueCount = 0;
  // The timer the open reopening popup is about: 2 event stage, 1 raid world; its index.
  int m_ReopenKind = -1, m_ReopenIndex = -1;
  // The finger on a list: where it went down, and whether it dragged.
  int m_DownX = -1, m_DownY = -1, m_DownList = -1;
  bool m_Dragged = false;
  int m_Pressed = -1;
};

// The open dungeon lists as one lobby screen: every category's slide, the dungeon opened in it,
// the order the lists were opened in, and the starts they lead to. Rules in CDungeonList.cpp,
// drawing in CDungeonListDraw.cpp, touches in CDungeonListTouch.cpp.
#pragma once

#include "lobby/DungeonSelect.h"

class CDungeonInfo;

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
inline constexpr int kEntryDx = 103;      // centre of an entry right of the list's x
inline constexpr int kEntryW = 200;
inline constexpr int kStageW = 180;
inline constexpr int kListTop = 150, kListBottom = 470;
inline constexpr int kGapOpenStep = 36, kGapCloseStep = 18;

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
    int selected = -1;  // the opened dungeon, -1 none
    int gap = 0;        // the room made below the opened dungeon for its stages
    int scroll = 0;     // the entries' scroll offset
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
  // The control under (x, y) of the resting lists, or -1.
  int HitTest(int x, int y) const;

 private:
  void InsertDungeonQueue(int k);
  void DeleteDungeonQueue(int k);
  void OpenReopenPopup(int kind, int index);
  void StartRaidWorld(int r);
  void DrawSelList(int k);
  void DrawDungeonList(int k);
  void DrawStageList(int k);
  void DrawDungeonBox(int x, int y, int w, int h, bool enabled, bool pressed);

  CGameLobby& m_Lobby;
  SelList m_List[kSelCategories];
  int m_Queue[4] = {-1, -1, -1, -1};
  int m_QueueCount = 0;
  // The timer the open reopening popup is about: 2 event stage, 1 raid world; its index.
  int m_ReopenKind = -1, m_ReopenIndex = -1;
  // The finger on a list: where it went down, the scroll then, and whether it dragged.
  int m_DownX = -1, m_DownY = -1, m_DownScroll = 0, m_DownList = -1;
  bool m_Dragged = false;
  int m_Pressed = -1;
};

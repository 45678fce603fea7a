// The rules of the dungeon lists: sliding in and out, opening a dungeon and making room for its
// stages, the starts with their prices and timers, and the reopening of a limited dungeon.
#include "lobby/CDungeonList.h"
#include "lobby/LobbyShared.h"

#include <algorithm>
#include <cstring>

#include "battle/CGameBattleGlobals.h"
#include "data/CDungeonInfo.h"
#include "data/CEncryption.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUtil.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "lobby/CGameLobby.h"
#include "lobby/LobbyLinks.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "render/CMessage.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "save/SaveState.h"

namespace {

// Sent along with kPacketBuyItem when AnswerReopen has taken the jewels.
constexpr int kReopenCode = 10027;
// Text numbers for the reopening popup, in the order CreatePopUp takes its three strings.
constexpr int kReopenTexts[3] = {238, 127, 200};
constexpr int kCloseListY = 128;

// The running countdown of an event stage or a raid world, or null where no timer exists.
int64_t* EventTimer(int page, int stage) {
  // Any page or stage may be asked for; one outside the table gives null, which callers read as
  // "no countdown here".
  if (page < 0 || page >= kEventCount || stage < 0 || stage >= kEventEntryCount) return nullptr;
  return &g_EventTimer[page][stage];
}
int64_t* RaidTimer(int r) {
  return r >= 0 && r < kRaidCount ? &g_RaidTimer[r] : nullptr;
}

// Raid dungeon r starts world 100 + r when the package has that world.
bool RaidWorldInPackage(int r) {
  char path[64];
  // The file number is one above the index StartRaidWorld stores: for r = 0 the file of
  // kSpecialWorld + 1 is looked for, while g_PlayWorldIndex becomes kSpecialWorld.
  const int world = kSpecialWorld + 1 + r;
  return MakeLangPath(path, sizeof path, "map/thema%d/world%d.wrd", world, world) &&
         engine::Files::PackageFileExists(path);
}

ILobbyScreen* OpenDungeonList(CGameLobby& lobby, int arg) {
  // The argument packs the category in its low bits with kSelReturn as a flag above them, so the
  // mask works only while kSelReturn is a power of two. The range is checked before the screen is
  // created, so a refusal has nothing to free.
  const int k = arg & (kSelReturn - 1);
  if (k < 0 || k >= kSelCategories) return nullptr;
  auto* screen = new CDungeonList(lobby);
  if (arg & kSelReturn)
    screen->RestoreCategory(k, g_DungeonPage);
  else
    screen->OpenCategory(k);
  return screen;
}

}  // namespace

void InstallDungeonSelect() {
  SetLobbyScreenOpener(LobbyScreen::kDungeon, &OpenDungeonList);
}

// Each list scroller has to exist before InitSelList, which sets its position to 0. The stage
// scrollers are not made here but when a dungeon is opened.
CDungeonList::CDungeonList(CGameLobby& lobby) : m_Lobby(lobby), m_pSlings(std::make_unique<CUICtrl>()) {
  for (int k = 0; k < kSelCategories; ++k) {
    m_pSlings->Create(kUITypeSling, GetScorllIndex(k), kListGoneX, kListTop, kEntryW + 36,
                      kListBottom - kListTop);
    m_pSlings->SetSlingDir(GetScorllIndex(k), kSlingVertical);
    InitSelList(k);
  }
  // The package is searched once and the answers kept, because drawing asks HasRaidWorld for raid
  // entries on every pass. Entries past the array count as having no world and open a stage list.
  for (int r = 0; r < kRaidWorldsMax && r < EntryCount(kDungeonRaid); ++r)
    m_RaidWorld[r] = RaidWorldInPackage(r);
  PublishSummary(this);
}

int CDungeonList::EntryCount(int k) const {
  const CDungeonInfo* info = m_Lobby.m_pDungeonInfo[k];
  return info != nullptr ? info->GetDungeonCount() : 0;
}

// Event countdowns belong to a single stage, while a raid has one for the whole dungeon: s is
// ignored there, so starting one raid stage makes all stages of that dungeon show as running.
int64_t* CDungeonList::StageTimer(int k, int page, int s) {
  if (k == kDungeonEvent) return EventTimer(page, s);
  if (k == kDungeonRaid) return RaidTimer(page);
  return nullptr;
}

void CDungeonList::StampOpenDate(int kind, int index, int stage, bool clear) {
  _TIMERDATA* date = LobbyOpenDate(kind, index, stage);
  if (date == nullptr) return;
  // An all-zero date stands for "not opened"; it is also what gets stored when there is no g_Util
  // to ask for the day.
  if (clear || g_Util == nullptr)
    std::memset(date, 0, sizeof *date);
  else
    g_Util->GetDate(date);
}

// Gives 0 while no dungeon is opened, which also brings StageRoom and StageScrollMax to 0.
int CDungeonList::StageCount(int k) const {
  const CDungeonInfo* info = m_Lobby.m_pDungeonInfo[k];
  return info != nullptr && m_List[k].selected >= 0 ? info->GetStageCount() : 0;
}

// Only entries below the opened one move down by the gap. With entry 1 opened, gap 108 and no
// scroll, entry 1 stays at 214 + 64 = 278 and entry 2 goes to 342 + 108 = 450.
int CDungeonList::EntryY(int k, int i) const {
  const SelList& l = m_List[k];
  const int below = l.selected >= 0 && i > l.selected ? l.gap : 0;
  return kEntryFirstY + kEntryPitch * i - l.scroll + below;
}

// The stages hang below their dungeon, in the room the entries under it made.
int CDungeonList::StageRoomTop(int k) const {
  return EntryY(k, m_List[k].selected) + kEntryH / 2 + 3;
}

// For dungeon 0 unscrolled the room starts at 214 + 29 + 3 = 246, so stage 0 is centred at 246 + 3
// + 24 = 273 and stage 1 at 327.
int CDungeonList::StageY(int k, int s) const {
  return StageRoomTop(k) + 3 + kStageH / 2 + kStagePitch * s - m_List[k].stageScroll;
}

// Two stages need 108; five would need 270 but get 162, and the rest is reached by the stage
// scroller.
int CDungeonList::StageRoom(int k) const {
  return std::min(kStagePitch * StageCount(k), kStageRoomMax);
}

// The entries' range, and the room of an opened dungeon, which lies among them.
int CDungeonList::ScrollMax(int k) const {
  // Ten entries give 640 - 230 = 410, and a full room of 162 raises that to 572. Three entries
  // give 0 until a dungeon opens.
  return std::max(0, kEntryPitch * EntryCount(k) - kListScrollLess) + m_List[k].gap;
}

int CDungeonList::StageScrollMax(int k) const {
  return std::max(0, kStagePitch * StageCount(k) - kStageScrollLess);
}

// Taking k out first keeps it from standing twice and moves it to the end. Draw walks the queue
// forwards and HitTest backwards, so the last one is both on top and first to be touched.
void CDungeonList::InsertDungeonQueue(int k) {
  DeleteDungeonQueue(k);
  if (m_QueueCount < 4) m_Queue[m_QueueCount++] = k;
}

void CDungeonList::DeleteDungeonQueue(int k) {
  int n = 0;
  // Closes the hole in place and keeps the order of the others; n never passes i, so no unread
  // slot is overwritten.
  for (int i = 0; i < m_QueueCount; ++i)
    if (m_Queue[i] != k) m_Queue[n++] = m_Queue[i];
  for (int i = n; i < 4; ++i) m_Queue[i] = -1;
  m_QueueCount = n;
}

// Leaves open and x alone, so a list can be emptied while it still slides. It also sets the state
// to kListRest, so a caller that wants a slide out must set that state afterwards.
void CDungeonList::InitSelList(int k) {
  SelList& l = m_List[k];
  l.state = kListRest;
  l.selected = -1;
  l.gap = 0;
  l.scroll = 0;
  l.stageScroll = 0;
  if (m_Lobby.m_pDungeonInfo[k] != nullptr) m_Lobby.m_pDungeonInfo[k]->FreeStage();
  m_pSlings->Destroy(GetStageScrollIndex(k));
  m_pSlings->SetSlingPos(GetScorllIndex(k), kSlingVertical, 0.f);
}

void CDungeonList::CreateStageSling(int k) {
  // The stage scroller must take a finger in the stage room before the list scroller under it
  // does: the table asks its controls in record order, so the list's is made again after it.
  const int list = GetScorllIndex(k), stage = GetStageScrollIndex(k);
  // The position goes with the destroyed scroller, so it is kept here and put back; otherwise the
  // list would jump to its top when a dungeon opens.
  const float pos = m_pSlings->GetSlingPos(list, kSlingVertical);
  m_pSlings->Destroy(list);
  m_pSlings->Create(kUITypeSling, stage, kListGoneX, kListTop, kEntryW, kStageRoomMax);
  m_pSlings->SetSlingDir(stage, kSlingVertical);
  m_pSlings->SetSlingPos(stage, kSlingVertical, 0.f);
  m_pSlings->Create(kUITypeSling, list, kListGoneX, kListTop, kEntryW + 36, kListBottom - kListTop);
  m_pSlings->SetSlingPos(list, kSlingVertical, pos);
}

void CDungeonList::ProcessSlings(int k) {
  SelList& l = m_List[k];
  const int list = GetScorllIndex(k), stage = GetStageScrollIndex(k);
  const int left = l.x + kEntryDx - kEntryW / 2;
  m_pSlings->SetPos(list, left - 18, kListTop);
  // While the list slides or its gap changes, a finger must not scroll it.
  m_pSlings->SetEnable(list, l.state == kListRest || l.state == kListOpen ? 1 : 0);
  m_pSlings->SetSlingMax(list, kSlingVertical, ScrollMax(k));
  // The scroller counts negative as the content moves up: position -120 is a scroll of 120. This
  // is read before StageRoomTop below, which depends on it.
  l.scroll = static_cast<int>(-m_pSlings->GetSlingPos(list, kSlingVertical));
  // Without an opened dungeon there is no stage scroller, and EntryY has no entry to measure the
  // room from.
  if (l.selected < 0) return;
  const int top = StageRoomTop(k);
  // A room scrolled above the board keeps its scroller at the board's top edge.
  m_pSlings->SetPos(stage, left, std::max(top, kListTop));
  m_pSlings->SetEnable(stage, l.state == kListOpen ? 1 : 0);
  m_pSlings->SetSlingMax(stage, kSlingVertical, StageScrollMax(k));
  l.stageScroll = static_cast<int>(-m_pSlings->GetSlingPos(stage, kSlingVertical));
}

void CDungeonList::InitDungeonSet() {
  for (int k = 0; k < kSelCategories; ++k) {
    if (!m_List[k].open) continue;
    InitSelList(k);
    m_List[k].state = kListSlideOut;
  }
}

// A list sliding out stays open and queued until ProcessDungeonList sees it off screen, so two
// lists can be moving at once.
void CDungeonList::OpenCategory(int k) {
  if (k < 0 || k >= kSelCategories) return;
  for (int other = 0; other < kSelCategories; ++other) {
    if (other == k || !m_List[other].open) continue;
    InitSelList(other);
    m_List[other].state = kListSlideOut;
  }
  SelList& l = m_List[k];
  if (l.open) {
    // The opened dungeon stays visible during this slide, unlike with the close button;
    // InitSelList clears it once the list is gone.
    l.state = kListSlideOut;
    return;
  }
  InsertDungeonQueue(k);
  l.open = true;
  m_Lobby.m_DungeonOpen[k] = 1;
  l.x = kListEnterX;
  l.state = kListSlideIn;
}

void CDungeonList::RestoreCategory(int k, int page) {
  if (k < 0 || k >= kSelCategories) return;
  InsertDungeonQueue(k);
  SelList& l = m_List[k];
  l.open = true;
  m_Lobby.m_DungeonOpen[k] = 1;
  l.x = kListShownX;
  l.state = kListRest;
  if (page >= 0 && page < EntryCount(k)) {
    // Loads the stages and makes their scroller, but leaves the list in kListOpening with no gap;
    // the lines below skip that animation.
    SelectEntry(k, page);
    // Back where the player left: the room below the dungeon is made at once.
    l.gap = StageRoom(k);
    l.state = kListOpen;
    // The gap must be set by now, as ScrollMax includes it. From scroll 0, page 5 gives 5 * 64 =
    // 320, which brings that entry to the first place unless the range ends sooner.
    l.scroll = std::min(std::max(0, EntryY(k, page) - kEntryFirstY), ScrollMax(k));
    // ProcessSlings takes the scroll from the scroller each time, so a value set only in l.scroll
    // would be lost.
    m_pSlings->SetSlingPos(GetScorllIndex(k), kSlingVertical, static_cast<float>(-l.scroll));
  }
}

void CDungeonList::ProcessDungeonList(int k) {
  SelList& l = m_List[k];
  if (!l.open) return;
  const int need = StageRoom(k);
  switch (l.state) {
    case kListSlideIn:
      // Clamped so the last step lands exactly on the shown place: 1193 to 290 takes 16 steps of
      // at most 60.
      l.x = std::max(kListShownX, l.x - kListSlideStep);
      if (l.x == kListShownX) l.state = kListRest;
      break;
    case kListSlideOut:
      l.x = std::min(kListGoneX, l.x + kListSlideStep);
      if (l.x == kListGoneX) {
        l.open = false;
        m_Lobby.m_DungeonOpen[k] = 0;
        // Runs only when the list is out of sight, then the queue lets go of it.
        InitSelList(k);
        DeleteDungeonQueue(k);
      }
      break;
    case kListOpening:
      // Three stages need 162 and take five steps of 36, the last one cut short. A dungeon without
      // stages needs 0 and is open at once.
      l.gap = std::min(need, l.gap + kGapOpenStep);
      if (l.gap == need) l.state = kListOpen;
      break;
    case kListClosing:
      l.gap = std::max(0, l.gap - kGapCloseStep);
      // The stages are still drawn while the room shrinks, so they are freed only when it is shut.
      if (l.gap == 0) InitSelList(k);
      break;
    default:
      break;
  }
  ProcessSlings(k);
  // The close button rides with its list.
  if (m_Lobby.m_pUI != nullptr) {
    const int id = kCtrlCloseListFirst + k;
    m_Lobby.m_pUI->SetPos(id, l.x + kEntryDx + kEntryW / 2 - 6, kCloseListY);
  }
}

void CDungeonList::Process() {
  // The scrollers move first, so the lists below read this pass's positions.
  m_pSlings->Process();
  // The plaza's buttons under the lists sleep while a list is out; closing the screen wakes them.
  if (m_Lobby.m_pUI != nullptr) {
    m_Lobby.m_pUI->SetEnable(kCtrlOption, 0);
    m_Lobby.m_pUI->SetEnable(kCtrlPrologue, 0);
  }
  for (int k = 0; k < kSelCategories; ++k) {
    ProcessDungeonList(k);
    if (m_Lobby.m_pUI == nullptr) continue;
    const int id = kCtrlCloseListFirst + k;
    // The button stays visible during the slide out but can't be pressed again.
    const bool atRest = m_List[k].open && m_List[k].state != kListSlideOut;
    m_Lobby.m_pUI->SetShow(id, m_List[k].open ? 1 : 0);
    m_Lobby.m_pUI->SetEnable(id, atRest ? 1 : 0);
  }
}

// A list sliding out still counts as open, so the screen lasts until the slide ends.
bool CDungeonList::IsDone() const {
  for (const SelList& l : m_List)
    if (l.open) return false;
  return true;
}

void CDungeonList::SelectEntry(int k, int page) {
  SelList& l = m_List[k];
  CDungeonInfo* info = m_Lobby.m_pDungeonInfo[k];
  if (info == nullptr || page < 0 || page >= EntryCount(k)) return;
  if (k == kDungeonRaid && HasRaidWorld(page)) {
    StartRaidWorld(page);
    return;
  }
  // With a dungeon open, touching any entry only closes it; opening another takes a second touch
  // after the room has shut.
  if (l.selected >= 0) {
    l.state = kListClosing;
    return;
  }
  // RestoreCategory reopens this page after a battle, and AnswerReopen uses it to find the event
  // countdown.
  g_DungeonPage = page;
  const _DUNGEONDATA* d = info->GetDungeoinList(page);
  // Both tables are cleared in full, so nothing from the dungeon chosen before carries over; only
  // tags equal to 1 switch an entry on.
  for (int& s : g_BattleState) s = 0;
  for (int& s : g_BattleSKill) s = 0;
  for (int i = 0; i < kDunConditionCount && i < kBattleStateCount; ++i)
    if (d->dunTags[i] == 1) g_BattleState[i] = 1;
  for (int j = 0; j < kDunCurseCount && j < kBattleSkillCount; ++j)
    if (d->dunTags[kDunCurseFirst + j] == 1) g_BattleSKill[j] = 1;
  info->LoadStage(page, k);
  l.selected = page;
  l.gap = 0;
  l.stageScroll = 0;
  l.state = kListOpening;
  CreateStageSling(k);
}

// An index of an event is the stage, its dungeon being g_DungeonPage; for a raid it is the dungeon
// itself.
void CDungeonList::OpenReopenPopup(int kind, int index) {
  m_ReopenKind = kind;
  m_ReopenIndex = index;
  if (g_Message != nullptr)
    g_Message->CreatePopUp(kPopupReopenId, LanguageText(kReopenTexts[0]), LanguageText(kReopenTexts[1]),
                           LanguageText(kReopenTexts[2]), kPopupTwoButtons, kPayJewel, kReopenJewel, -1, 0);
}

// The checks run from locked stage to SP, and each refusal returns before the countdown is started
// or the stage packet is registered.
void CDungeonList::StartStage(int k, int s) {
  const CDungeonInfo* info = m_Lobby.m_pDungeonInfo[k];
  const SelList& l = m_List[k];
  if (info == nullptr || l.selected < 0 || s < 0 || s >= info->GetStageCount()) return;
  if (!IsStageEnabled(k, l.selected, s)) {
    engine::Log("lobby: stage %d of dungeon %d is not open yet", s, l.selected);
    return;
  }
  const int price = info->GetStage(s)->stageSP;
  if (g_UnitSlot != nullptr && price > g_UnitSlot->GetMaxSP()) {
    engine::Log("lobby: the stage costs %d SP, more than the most SP of this level", price);
    if (g_Message != nullptr)
      g_Message->CreatePopUp(kPopupMaxSPId, "MAX SP", "You not Levelup Enough!",
                             "Upgrade the level when it comes to go up. ", kPopupOneButton, -1, 0, -1, 0);
    return;
  }
  // A limited stage whose countdown runs is not started again; it may be reopened.
  if (const int64_t* timer = StageTimer(k, l.selected, s); timer != nullptr && *timer > 0) {
    engine::Log("lobby: limited stage %d of dungeon %d still runs", s, l.selected);
    OpenReopenPopup(k, k == kDungeonEvent ? s : l.selected);
    return;
  }
  if (CGameLobby::CheckInventory() == 0) {
    engine::Log("lobby: the inventory is full");
    m_Lobby.CreateExpandInventory();
    return;
  }
  SetDungeonStartGlobals(k, l.selected, s, info->GetDungeoinList(l.selected));
  if (g_SP < price) {
    engine::Log("lobby: the stage costs %d SP, %d left", price, g_SP);
    m_Lobby.SetBuySPPop(0);
    DropFriendSelection();
    return;
  }
  m_Lobby.SetShowSP(price, kFadeStage);
  SetFriendTime();
  if (k != kDungeonTechnical) {
    // An event stage gets 3600000 ms, one hour, and a raid 43200000 ms, twelve hours. Technical
    // stages have no countdown.
    if (int64_t* timer = StageTimer(k, l.selected, s)) {
      *timer = k == kDungeonEvent ? kEventMillis : kRaidMillis;
      StampOpenDate(k, l.selected, s, false);
    }
    Regist(kPacketStageClear);
  }
  LobbySaveTimers();
  engine::Log("lobby: dungeon type %d, dungeon %d, stage %d starts for %d SP", k, l.selected, s, price);
}

// Follows the order of StartStage, but with the fixed price kRaidSP and no stage to look up.
void CDungeonList::StartRaidWorld(int r) {
  if (const int64_t* timer = RaidTimer(r); timer != nullptr && *timer > 0) {
    OpenReopenPopup(kDungeonRaid, r);
    return;
  }
  if (CGameLobby::CheckInventory() == 0) {
    m_Lobby.CreateExpandInventory();
    return;
  }
  if (g_SP < kRaidSP) {
    m_Lobby.SetBuySPPop(0);
    DropFriendSelection();
    return;
  }
  SetFriendTime();
  if (int64_t* timer = RaidTimer(r)) *timer = kRaidMillis;
  StampOpenDate(kDungeonRaid, r, 0, false);
  g_Dungeon = 3;
  g_PlayWorldIndex = kSpecialWorld + r;
  m_Lobby.SetShowSP(kRaidSP, kFadeWorld);
  LobbySaveTimers();
  Regist(kPacketStageClear);
}

void CDungeonList::AnswerReopen() {
  const int kind = m_ReopenKind, index = m_ReopenIndex;
  // Cleared at once, so a repeated confirm finds no kind and CtrlMessage does not come here again.
  m_ReopenKind = m_ReopenIndex = -1;
  if (g_Message != nullptr) {
    g_Message->GetPopupCtrl().Destroy(kPopupConfirmId);
    g_Message->GetPopupCtrl().Destroy(kPopupCancelId);
    g_Message->InitPopUp();
  }
  g_PopupCtrl = 0;
  if (g_Enc == nullptr || g_Enc->GetValue(&g_Jewel) < kReopenJewel) {
    g_DiaBuyPop = 1;  // the offer to buy diamonds
    return;
  }
  int64_t* timer = kind == kDungeonEvent ? EventTimer(g_DungeonPage, index) : RaidTimer(index);
  // Checked before the jewels are taken, so an index without a countdown costs nothing.
  if (timer == nullptr) return;
  g_Enc->_ADD(&g_Jewel, -kReopenJewel);
  Regist(kPacketUpdateUserInfo);
  Regist(kPacketBuyItem, kReopenCode);
  *timer = 0;
  if (kind == kDungeonEvent)
    StampOpenDate(kDungeonEvent, g_DungeonPage, index, true);
  else
    StampOpenDate(kDungeonRaid, index, 0, true);
  Regist(kPacketStageClear);
  LobbySaveTimers();
}

// Returns true for a message it has used, even when the action behind it was refused.
bool CDungeonList::CtrlMessage(int id, int arg) {
  (void)arg;
  if (id >= kCtrlDungeonFirst && id < kCtrlDungeonFirst + kSelCategories) {
    OpenCategory(id - kCtrlDungeonFirst);
    return true;
  }
  if (id >= kCtrlCloseListFirst && id < kCtrlCloseListFirst + kSelCategories) {
    const int k = id - kCtrlCloseListFirst;
    if (m_List[k].open) {
      // Must come before the state is set, because it resets the state to kListRest.
      InitSelList(k);
      m_List[k].state = kListSlideOut;
    }
    return true;
  }
  if (id == kPopupConfirmId && g_Message != nullptr && g_Message->GetPopID() == kPopupReopenId &&
      m_ReopenKind >= 0) {
    AnswerReopen();
    return true;
  }
  for (int k = 0; k < kSelCategories; ++k) {
    // Button numbers of a closed list are passed over, so a late message can't start anything in
    // it.
    if (!m_List[k].open) continue;
    const int entry = GetStartBtnIndex(k);
    if (id >= entry && id <= entry + 100) {
      // The number range is wider than most lists; SelectEntry and StartStage check the index
      // themselves.
      SelectEntry(k, id - entry);
      return true;
    }
    const int stage = GetGameStartBtnIndex(k);
    if (id >= stage && id <= stage + 10) {
      StartStage(k, id - stage);
      return true;
    }
  }
  return false;
}

// The rules of the story chapters: the first visit's notice, a locked chapter opened for
// diamonds, the one SP charge of the first entry, and the entry into the chapter's field.
#include "lobby/CStoryMode.h"
#include "lobby/LobbyShared.h"

#include "battle/CGameBattleGlobals.h"
#include "data/CEncryption.h"
#include "data/CUnitSlotGlobals.h"
#include "data/DataFileCtrl.h"
#include "data/DataGlobals.h"
#include "engine/Log.h"
#include "lobby/CGameLobby.h"
#include "lobby/DungeonSelect.h"
#include "lobby/LobbyLinks.h"
#include "net/CNetWorkCtrl.h"
#include "net/NetGlobals.h"
#include "render/CMessage.h"
#include "save/CFileManager.h"
#include "save/SaveState.h"

namespace {

// A touched chapter arrives in CtrlMessage as a control id, and SelectChapter picks its path from
// two marks per chapter, g_StoryModeOpen and g_StoryModeUse. Each touch takes one step: the first
// pays diamonds and only unlocks, the next pays SP and enters, and later ones enter free. Setting
// either mark is followed by saving the stage file and queuing a stage packet.
constexpr int kChapterCode = 10025;

void ShowFirstNotice() {
  if (g_Message == nullptr) return;
  if (g_Korean)
    g_Message->CreatePopUp(kPopupStoryNotice, "스토리모드 안내",
                           "스토리 모드의 진행사항은 서버에 저장되지 않습니다.", "어플 삭제시 유의 하세요!",
                           kPopupOneButton, -1, 0, -1, 0);
  else
    g_Message->CreatePopUp(kPopupStoryNotice, "Notice StoryMode",
                           "Story mode is not stored on the cloud server.",
                           "Please note that while deleting apps!", kPopupOneButton, -1, 0, -1, 0);
}

ILobbyScreen* OpenStoryMode(CGameLobby& lobby, int) {
  if (g_FirstStory) {
    ShowFirstNotice();
    g_FirstStory = 0;
    if (g_FileManager != nullptr) g_FileManager->SaveFirstStory();
  }
  return new CStoryMode(lobby);
}

}  // namespace

void InstallStoryMode() {
  SetLobbyScreenOpener(LobbyScreen::kStory, &OpenStoryMode);
}

CStoryMode::CStoryMode(CGameLobby& lobby) : m_Lobby(lobby) {}

void CStoryMode::SelectChapter(int i) {
  if (i < 0 || i >= kStoryChapters) return;
  if (g_StoryModeOpen[i] == 0) {
    // A null g_Enc counts as too few diamonds, so nothing is unlocked without a readable balance.
    if (g_Enc == nullptr || g_Enc->GetValue(&g_Jewel) < kChapterOpenJewel) {
      g_DiaBuyPop = 1;  // the offer to buy diamonds
      return;
    }
    // The balance is read and changed only through g_Enc: with 25 diamonds, adding -10 leaves 15.
    g_Enc->_ADD(&g_Jewel, -kChapterOpenJewel);
    Regist(kPacketUpdateUserInfo);
    Regist(kPacketBuyItem, kChapterCode);
    g_StoryModeOpen[i] = 1;
    SaveFile(kFileStageOpen);
    Regist(kPacketStageClear);
    engine::Log("lobby: story chapter %d opened", i);
    return;
  }
  // Tested before the SP charge, so a start refused for lack of room costs nothing and leaves the
  // chapter's use mark unset.
  if (CGameLobby::CheckInventory() == 0) {
    m_Lobby.CreateExpandInventory();
    return;
  }
  if (g_StoryModeUse[i] == 0) {
    if (g_SP < kChapterEntrySP) {
      m_Lobby.SetBuySPPop(0);
      DropFriendSelection();
      return;
    }
    // The chosen friends are used up only here, once the SP test has passed. g_SP itself is not
    // lowered in this method; the cost goes to SetShowSP together with kFadeWorld, and this path
    // makes no EnterWorld call.
    SetFriendTime();
    g_PlayWorldIndex = i;
    g_StoryModeUse[i] = 1;
    m_Lobby.SetShowSP(kChapterEntrySP, kFadeWorld);
    SaveFile(kFileStageOpen);
    Regist(kPacketStageClear);
    return;
  }
  // Entered before: no charge, straight into the field.
  g_PlayWorldIndex = i;
  m_Lobby.EnterWorld();
}

bool CStoryMode::CtrlMessage(int id, int arg) {
  (void)arg;
  // Ids 16 to 19 become chapters 0 to 3; any other id returns false and stays unhandled.
  if (id >= kCtrlChapterFirst && id < kCtrlChapterFirst + kStoryChapters) {
    SelectChapter(id - kCtrlChapterFirst);
    return true;
  }
  return false;
}

// The reward of a watched video. A repeated report from the host finds no video pending and so
// gives nothing and counts no mission, or it would farm the "watch videos" reward.
#include "lobby/LobbyVideo.h"

#include <cstdio>

#include "data/CEncryption.h"
#include "data/CMissionCtrl.h"
#include "data/CMissionCtrlGlobals.h"
#include "engine/Log.h"
#include "lobby/LobbyGlobals.h"
#include "lobby/LobbyLinks.h"
#include "render/CMessage.h"
#include "save/CFileManager.h"

namespace {

// Turns the end of a video into its reward. The pending kind in g_AdType decides between diamonds
// and gold, the roll decides the multiple, and the result is saved before the notice and the
// mission count. All three outcomes clear g_AdType, so one started video is settled once.
constexpr int kGoldPerBonus = 500;
constexpr int kTripleAbove = 90;
constexpr int kSingleUpTo = 70;
constexpr int kLineSize = 100;

}  // namespace

int RewardVideo(int roll) {
  const int kind = g_AdType;
  // Cleared as soon as it is read, so a second report sees kAdNone.
  g_AdType = kAdNone;
  int bonus = 2;
  const char* line = "Double bonus!  You are Lucky guy!";
  // Rolls 91..99 give 3, 71..90 keep the 2 set above, and 0..70 give 1.
  if (roll > kTripleAbove) {
    bonus = 3;
    line = "Triple bonus!  You are Very Lucky guy!";
  } else if (roll <= kSingleUpTo) {
    bonus = 1;
    line = "Thank You for your click!";
  }
  char text[kLineSize];
  if (kind == kAdJewel && g_Enc != nullptr) {
    g_Enc->_ADD(&g_Jewel, bonus);
    std::snprintf(text, sizeof text, "You got the %d diamond!", bonus);
  } else if (kind == kAdGold && g_Enc != nullptr) {
    // Gold scales with the bonus: a roll of 95 adds 500 * 3 = 1500.
    g_Enc->_ADD(&g_GOLD, kGoldPerBonus * bonus);
    std::snprintf(text, sizeof text, "You got the %d Gold!", kGoldPerBonus * bonus);
  }
  // Runs even when no video was pending; the check for that follows.
  if (g_FileManager != nullptr) {
    g_FileManager->SaveTimerInfo();
    g_FileManager->SaveInventory();
  }
  if (kind != kAdJewel && kind != kAdGold) {
    engine::Log("video reward: no video was pending");
    return 0;
  }
  if (g_Message != nullptr)
    g_Message->CreatePopUp(kPopupNotice, "VIDEO REWARD", line, text, kPopupOneButton, -1, 0, -1, 0);
  if (g_Mission != nullptr) g_Mission->CheckLobbyMission(kLobbyEventVideo, 0, 0);
  return bonus;
}

void SkipVideo() {
  g_AdType = kAdNone;
}

void FailVideo() {
  g_AdType = kAdNone;
  if (g_Message != nullptr)
    g_Message->CreatePopUp(kPopupNotice, "VIDEO ERROR", "Fail to load", "Try again!", kPopupOneButton, -1, 0,
                           -1, 0);
}

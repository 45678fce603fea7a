// The advertisement commands to the host and the full-screen request count.
#include "frame/HostBanner.h"

#include "engine/HostBridge.h"

int g_hideckeckCnt = 0;
int g_hidecheckTime = 0;
uint8_t g_LoadBanner = 0;
int g_BannerCheckTimer = 0;
uint8_t g_WaitBanner = 0;
int bannerCnt = 0;

namespace {
constexpr int kBannerEvery = 2;  // bannerCnt at which a request shows the advertisement
}

void SetAdMob(int command) {
  engine::GetHostBridge().Call("SetAdMob", "(I)V", {engine::HostValue::Int(command)});
}

void ShowBanner() {
  if (bannerCnt != kBannerEvery) {
    ++bannerCnt;
    return;
  }
  if (g_LoadBanner) SetAdMob(kAdMobShowFull);
  g_LoadBanner = 0;
  bannerCnt = 0;
}

void ShowBarBanner(int show) {
  g_hidecheckTime = 0;
  if (show == 1) {
    SetAdMob(kAdMobShowBar);
    g_hideckeckCnt = 0;
  } else {
    SetAdMob(kAdMobHideBar);
    ++g_hideckeckCnt;
  }
}

// The advertising state the frame loop keeps up with the host: the bar-banner hide re-sends, the
// full-screen advertisement's load requests and the request to show it.
#pragma once

#include <cstdint>

// "SetAdMob" commands.
inline constexpr int kAdMobHideBar = 0;
inline constexpr int kAdMobShowBar = 1;
inline constexpr int kAdMobShowFull = 2;
inline constexpr int kAdMobLoadFull = 4;
inline constexpr int kAdMobLoadFailed = 5;

extern int g_hideckeckCnt;      // frames since a hide request, 0 when not re-sending
extern int g_hidecheckTime;     // hide re-sends so far
extern uint8_t g_LoadBanner;    // 1 while the host reports a loaded full-screen advertisement
extern int g_BannerCheckTimer;  // frames without a loaded advertisement since the last request
extern uint8_t g_WaitBanner;    // show the advertisement as soon as one is loaded
extern int bannerCnt;           // requests since the last showing, 0 to 2

// Passes an advertisement command to the host ("SetAdMob", skipped when the host has none).
void SetAdMob(int command);
// A request for the full-screen advertisement: every third one shows it, if one is loaded.
void ShowBanner();
// Shows (1) or hides (any other value) the bar banner; a hide is re-sent by the frame loop.
void ShowBarBanner(int show);

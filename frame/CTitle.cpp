// The title scene's drawing and release.
#include "frame/CTitle.h"

#include <cstdio>

#include "frame/DeveloperStart.h"
#include "net/CHttpCtrl2.h"
#include "render/Font.h"
#include "render/Graphics.h"
#include "render/Sound.h"

namespace {
// Sheets the title and its loading screens use, released with it.
constexpr int kTitleSheets[] = {0, 1, 3, 4};
}  // namespace

void CTitle::Draw() {
  g_Grp->SpriteBlt(kTitleSheet, 0, 400, 240);
  char version[32];
  std::snprintf(version, sizeof version, "VER 1.0.%d", kBuildNumber);
  g_Font->DrawText(version, 791, 31, kAlignRight, 0, 0, 0, 255);
  g_Font->DrawText(version, 790, 30, kAlignRight, 255, 255, 255, 255);
}

void CTitle::Process() {
  if (!RunDeveloperBattle() && !RunDeveloperStory()) RunDeveloperLobby();
}

void CTitle::Free() {
  for (int sheet : kTitleSheets) g_Grp->UnloadSprite(sheet);
  g_Sound->Unload(kMusicSlot);
}

// The one reset of the presentation singletons, for tests and replays that need a fresh start.
#include "render/Font.h"
#include "render/Graphics.h"
#include "render/Sound.h"

void ResetRenderGlobals(engine::Renderer* renderer) {
  // Sound and text first: the graphics object still owns the renderer's textures until it goes.
  delete g_Sound;
  delete g_Font;
  delete g_Grp;
  for (int& option : g_GameOption) option = 1;
  g_Grp = new Graphics();
  g_Grp->SetRenderer(renderer);
  g_Font = new Font();
  g_Sound = new Sound();
}

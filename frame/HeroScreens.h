// Plugs the hero screen into the lobby's screen table (control 7) and the position buff rule into
// the lobby's and the field's raise buttons.
#pragma once

void InstallHeroScreens();

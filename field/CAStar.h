// The path finder of the field (g_Aster). The game loading creates it with the map; its grid
// and search come with the field's path finding.
#pragma once

class CAStar {};

extern CAStar* g_Aster;

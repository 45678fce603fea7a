// The path finder's global.
#include "field/CAStar.h"

CAStar* g_Aster = nullptr;

// The story-play globals of the field.
#include "field/FieldGlobals.h"

CUnitCtrl* g_UnitCtrl = nullptr;

int g_ScriptIndex = 0;
int g_ScriptMapLoad = 0;
int g_TalkUnitIndex = 0;
int g_DetailTuto = 0;

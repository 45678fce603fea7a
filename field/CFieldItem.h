// The items lying on the field map (g_FieldItem), created with every map by the game loading.
#pragma once

class CFieldItem {};

extern CFieldItem* g_FieldItem;

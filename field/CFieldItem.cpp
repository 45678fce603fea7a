// The field items' global.
#include "field/CFieldItem.h"

CFieldItem* g_FieldItem = nullptr;

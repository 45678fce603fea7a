// What the battle asks of the field: the enemy group of the field unit that started it, read
// from the map, and the leader's action. The frame installs these in the battle's links.
#pragma once

#include "battle/CGameBattleLinks.h"

bool FieldGetStoryGroup(int fieldUnit, _BATTLEGROUPENTRY (*group)[kStoryGroupPlaces], int* background);
void FieldSetLeaderAction(int action);

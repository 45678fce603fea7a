// What the field's scripts offer the folders below the field, for the frame to install in their
// hook tables: the inventory's item report, the mission box, and the battle script's calls.
#pragma once

// The inventory tells the map script that an item was inserted and how many are held now.
void FieldScriptItem(int code, int held);
// A completed mission's text in the field's quest box, unless a box is shown already.
void FieldMissionBox(int mission);

// The battle's calls into g_BattleScript; each answers false, 0 or nothing while none exists.
bool BattleScriptExists();
bool BattleScriptRunning();
bool BattleScriptKeepFighting();
void BattleScriptProcess();
void BattleScriptDraw();
bool BattleScriptTouchIn(int x, int y);
void BattleScriptTouchMove(int x, int y);
void BattleScriptTouchOut(int x, int y);
void BattleScriptUnitDead(int wave, int position);
void BattleScriptFree();
void BattleScriptNotify(int event, int a, int b);
int BattleScriptAsk(int question);

// The built-in lobby mission tables: the daily missions (prepared on every new day), the relay
// missions and the achievements (filled once at start). Their texts come from the language file.
#pragma once

// The language text of an id; the language file lives above this folder, so its owner passes
// the look-up. Null, or a null text, leaves the mission's text empty.
using MissionTextFn = const char* (*)(int id);

// Each clears its table and fills every record (progress 0, running).
void FillDayMissions(MissionTextFn text);
void FillRelayMissions(MissionTextFn text);
void FillAchieveMissions(MissionTextFn text);

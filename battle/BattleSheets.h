// The sheet slots that more than one part of the battle draws from, with the name each is loaded
// under (the loading steps of the title and of the game container load them).
#pragma once

inline constexpr int kPauseSheet = 65;      // "pause": the pause popup
inline constexpr int kStartTextSheet = 66;  // "battlestarttext": the start and wave banners
inline constexpr int kResultSheet = 68;     // "result": the result screen
inline constexpr int kItemSheet = 69;       // "battleitem": gold and the two potions
inline constexpr int kHudSheet = 79;        // "battleui": the heads-up display, 2 zoom in, 3 zoom out
inline constexpr int kNumberSheet = 89;     // "number": damage numbers and the critical label
inline constexpr int kFaceSheet = 90;       // "battleicon": the heroes' faces
inline constexpr int kAwakenSheet = 92;     // "eff_awaken": the awakening's glow

// "arenabattle": the arena battle's turn banners, its waiting veil and the word before the turns left.
inline constexpr int kArenaBattleSheet = 710;

// The one table of calls a battle makes into code built above it: the field map's enemy groups,
// the field leader, the battle script, the quest box, the frame loop's scene switch and banner,
// and the offer to buy diamonds. The frame installs it at start-up; a missing call is skipped
// (its name logged once) and gives the documented empty answer, so a battle runs alone in tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One place of a story battle's enemy group on the field map: the enemy id (0 or less empty),
// the first countdown's lower bound, the countdown interval and the level.
struct _BATTLEGROUPENTRY {
  int16_t unitId;
  int16_t countdownLow;
  int16_t countdownInterval;
  int16_t level;
};
inline constexpr int kStoryGroupWaves = 10;
inline constexpr int kStoryGroupPlaces = 4;
// A field map's battle background that stands for the arena picture.
inline constexpr int kStoryBackgroundArena = 100;

// What the battle tells a running script (ScriptNotify): a rune was touched (a = col, b = row),
// the chain passed a cell (col, row), the chain ended (a = 1 when the multiplier reached 2.0).
inline constexpr int kScriptEventRuneClick = 1;
inline constexpr int kScriptEventRuneCell = 2;
inline constexpr int kScriptEventAttack = 3;
// What it asks (ScriptAsk; 0 when no script answers): the script waits for board clicks, the
// script holds the fight (no zoom), the script waits for the end of a chain.
inline constexpr int kScriptAskClickMode = 1;
inline constexpr int kScriptAskHoldsFight = 2;
inline constexpr int kScriptAskWaitsAttack = 3;

struct BattleLinks {
  // --- Field ---
  // The enemy group of field unit `fieldUnit` (the one touched) into `group`, and the map's
  // battle background number. False when the unit or its map is not there.
  bool (*GetStoryGroup)(int fieldUnit, _BATTLEGROUPENTRY (*group)[kStoryGroupPlaces],
                        int* background) = nullptr;
  // Puts the party leader on the field into action state `action`.
  void (*SetFieldLeaderAction)(int action) = nullptr;
  // The quest box's step and drawing.
  void (*QuestBoxProcess)() = nullptr;
  void (*QuestBoxDraw)() = nullptr;

  // --- Battle script (a tutorial or boss script; absent for most battles) ---
  bool (*ScriptExists)() = nullptr;
  // An event of the script is running.
  bool (*ScriptRunning)() = nullptr;
  // The running script wants the fight to go on when the enemies are gone.
  bool (*ScriptKeepFighting)() = nullptr;
  void (*ScriptProcess)() = nullptr;
  void (*ScriptDraw)() = nullptr;
  // True when the script took the touch.
  bool (*ScriptTouchIn)(int x, int y) = nullptr;
  void (*ScriptTouchMove)(int x, int y) = nullptr;
  void (*ScriptTouchOut)(int x, int y) = nullptr;
  // A dead unit of `wave` at `position` finished its death motion.
  void (*ScriptUnitDead)(int wave, int position) = nullptr;
  // The battle is freed: the script goes with it.
  void (*ScriptFree)() = nullptr;
  // What the board and the combat rules tell the script, and ask it (kScriptEvent..., kScriptAsk...).
  void (*ScriptNotify)(int event, int a, int b) = nullptr;
  int (*ScriptAsk)(int question) = nullptr;

  // --- Frame loop ---
  // Asks for scene `next` at the end of the frame.
  void (*SetProcess)(int next) = nullptr;
  // The host's banner bar.
  void (*ShowBarBanner)(int show) = nullptr;

  // --- Shared popups ---
  // The offer to buy diamonds, while g_DiaBuyPop is set: its touches and its drawing.
  void (*KeyPopDia)(int x, int y) = nullptr;
  void (*DrawPopDia)() = nullptr;

  // --- Arena ---
  // Leaving a match: offers the opponent as a friend when the friend list has room for it.
  void (*OfferArenaFriend)() = nullptr;
};

// Installs every call at once (fields left null stay missing).
void SetBattleLinks(const BattleLinks& links);
const BattleLinks& GetBattleLinks();
void ResetBattleLinks();
// "BattleLinks.<field>" for each missing call, for the start-up check.
void AppendMissingBattleLinks(std::vector<std::string>* out);

// The calls themselves; when its function is not installed each answers false or 0 and does
// nothing, and the script's calls answer so also while no script exists.
bool LinkGetStoryGroup(int fieldUnit, _BATTLEGROUPENTRY (*group)[kStoryGroupPlaces], int* background);
void LinkSetFieldLeaderAction(int action);
void LinkQuestBoxProcess();
void LinkQuestBoxDraw();
bool LinkScriptExists();
bool LinkScriptRunning();
bool LinkScriptKeepFighting();
void LinkScriptProcess();
void LinkScriptDraw();
bool LinkScriptTouchIn(int x, int y);
void LinkScriptTouchMove(int x, int y);
void LinkScriptTouchOut(int x, int y);
void LinkScriptUnitDead(int wave, int position);
void LinkScriptFree();
void LinkScriptNotify(int event, int a, int b);
int LinkScriptAsk(int question);
void LinkSetProcess(int next);
void LinkShowBarBanner(int show);
void LinkKeyPopDia(int x, int y);
void LinkDrawPopDia();
void LinkOfferArenaFriend();

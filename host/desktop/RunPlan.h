// What one run of the program will do, resolved from its options and checked before anything
// starts: the content pack, the touch script, when it ends, where screenshots go and when its
// clock starts. Every bad input is a one-line error here, not a surprise once the game runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/desktop/Options.h"
#include "host/desktop/Replay.h"

namespace desktop {

// A headless clock's start unless --clock says otherwise: 2026-01-05 10:00:00 UTC, a Monday
// morning, so that recorded runs give the same results on any day in any time zone.
inline constexpr int64_t kFixedClockStartSeconds = 1767607200;
// A headless run with a script and no --frames ends this many frames after the last event.
inline constexpr long kFramesAfterScript = 120;
// The pace of a headless run with a game server unless --speed says otherwise.
inline constexpr double kServerHeadlessSpeed = 10;

struct RunPlan {
  bool headless = false;
  bool demo = false;  // headless without --input: the built-in session
  std::string contentDir;
  std::string saveDir;
  std::vector<ReplayEvent> script;
  long frameLimit = -1;  // -1: until the game ends
  long screenshotEvery = 0;
  std::string outDir;
  int64_t clockStartMicros = 0;  // the headless clock's start
  bool clockUtc = true;          // false for --clock now: the machine's time zone
  // A headless run's frames per wall-clock second over 60 (0: as fast as it can); a headless run
  // that talks to a game server is paced so that the game's time-outs, counted in frames, leave
  // the server and the other player time to answer.
  double speed = 0;
};

// `hasDisplay`: a display server is named in the environment. False with a one-line message
// (without the program's name) in *error when an input cannot serve.
bool MakeRunPlan(const Options& options, bool hasDisplay, RunPlan* plan, std::string* error);

// The built-in session of a headless run without --input: the way in from the black start to a
// battle won on the prologue's field, or (with --battle) the chains of that battle alone.
std::vector<ReplayEvent> DemoScript();
std::vector<ReplayEvent> DemoBattleScript();

}  // namespace desktop

// The desktop program's command line.
#pragma once

#include <string>
#include <vector>

namespace desktop {

struct Options {
  bool headless = false;
  bool help = false;
  long frames = -1;  // -1: until the game ends (window) or the demo's length (headless)
  std::string outDir;
  long screenshotEvery = 0;  // 0: none
  std::string lang;          // "ko" or "en"; empty: from the environment
  std::string contentDir;
  std::string saveDir;
  std::string inputFile;
  std::string recordFile;
  bool seedSet = false;
  long seed = 0;
  int windowWidth = 800;
  int windowHeight = 480;
  bool openLinks = false;
  // Stand-in host answers, for trying the game's other paths.
  std::string ready = "1";    // "1", "2" or "none"
  std::string video = "end";  // "end", "skip" or "fail"
  std::string cloud = "ok";   // "ok", "fail" or "offline"
  std::string cloudDir;       // empty: "cloud" in the save folder
  std::string cloudFaults;    // planned failures of single cloud requests
  long cloudAnswerFrames = 3;
  bool bannerLoads = true;
  std::string battle;  // TYPE:DUNGEON:STAGE, read by the game when set
  int story = -1;      // the story world's folder number, -1 none
  bool lobby = false;  // enter the lobby after the title's load
  // The headless clock's start: empty for the fixed start, "now", or a UTC date and time.
  std::string clock;
  std::string checkSaveDir;  // check the save files of this folder and end
  // The game server: "HOST:PORT", "local" (in-process), or empty for the default (in-process in
  // a window; none headless, whose demo and replays must not wait on real time).
  std::string server;
  bool offline = false;   // no game server at all
  std::string service;    // the HTTP service's address; empty: the in-process service
  std::string configDir;  // the profile and the service key; empty: the user's config folder
  bool arena = false;     // straight into the arena's matching once the title has built the data
  // Headless frames per wall-clock second, in units of 60 (1: real time); 0 unpaced; -1: 10 when
  // talking to a game server, else unpaced.
  double speed = -1;
  std::string autoplay;  // "arena": the arena bot plays this side of a match; empty: none
};

// Parses argv. On a bad option returns false with a one-line message in *error.
bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error);
const char* UsageText();

// A UTC date "YYYY-MM-DD" or date and time "YYYY-MM-DDTHH:MM:SS" (a trailing "Z" allowed) as
// seconds since 1970; false when it is not one.
bool ParseUtcDate(const std::string& text, long long* seconds);

// The language from the environment (LC_ALL, LC_MESSAGES, LANG): "ko" when it starts with "ko".
std::string LanguageFromEnvironment();

}  // namespace desktop

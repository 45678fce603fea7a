// The `emberveil` program: the desktop host of the game.
#include <cstdio>
#include <string>
#include <vector>

#include "host/desktop/DesktopRun.h"
#include "host/desktop/Options.h"
#include "save/SaveCheck.h"

// Parses the arguments, then prints the usage text, checks a save folder or hands over to
// desktop::Run, whose result becomes the exit status. Status 2 means a bad option or a check that
// could not run; 1 means the check counted bad saves.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  desktop::Options options;
  std::string error;
  if (!desktop::ParseOptions(args, &options, &error)) {
    std::fprintf(stderr, "emberveil: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(desktop::UsageText(), stdout);
    return 0;
  }
  if (!options.checkSaveDir.empty()) {
    SaveCheckResult check;
    if (!CheckSaveFolder(options.checkSaveDir, &check, &error)) {
      std::fprintf(stderr, "emberveil: %s\n", error.c_str());
      return 2;
    }
    for (const std::string& line : check.lines) std::printf("%s\n", line.c_str());
    return check.bad > 0 ? 1 : 0;
  }
  return desktop::Run(options);
}

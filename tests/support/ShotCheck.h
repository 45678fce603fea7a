// The screenshot tests' common check: the picture on screen is lit (not one flat colour), and it
// is written into EV_SCREENSHOT_DIR as NAME-LANG.png when that is set.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/HeadlessApp.h"

namespace testsupport {

inline void CheckAndSaveShot(HeadlessApp& app, const char* name, const char* lang) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(app.ReadPixels(&rgba, &w, &h));
  int differ = 0;
  for (size_t i = 4; i + 3 < rgba.size(); i += 4 * 97)
    if (rgba[i] != rgba[0] || rgba[i + 1] != rgba[1] || rgba[i + 2] != rgba[2]) ++differ;
  EXPECT_GT(differ, 100) << name;
  const char* dir = std::getenv("EV_SCREENSHOT_DIR");
  if (dir == nullptr || *dir == 0) return;
  const std::string path = std::string(dir) + "/" + name + "-" + lang + ".png";
  EXPECT_TRUE(app.SaveScreenshot(path)) << path;
}

}  // namespace testsupport

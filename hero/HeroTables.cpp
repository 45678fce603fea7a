// The item actions' tables by grade and the enforcement purchase codes.
#include "hero/HeroTables.h"

#include <algorithm>
#include <iterator>

// Holds the grade tables and builds the purchase code lookup, while ValidGrade and ValidLevel
// clamp their input so that grade x 10 + level stays within 0 to 49.
const int g_EnforceBasePrice[kHeroTableSize] = {200, 800, 2000, 4000, 10000};
const int g_EnforceOneExp[kHeroTableSize] = {8, 17, 97, 195, 470, 17, 35, 195, 395, 940};
const int g_EnforceNextExp[kHeroTableSize] = {70, 125, 250, 500, 1000};
const int g_EnfoceUpGradePrice[kHeroTableSize] = {20, 30, 40, 50, 0};
const int g_ItemSellPrice[kHeroTableSize] = {100, 300, 550, 800, 1200};
const int g_EnforceAddPrice[kHeroTableSize] = {0, 0, 0, 0, 0, 180, 640, 1400, 2400, 5000};
int entable[kEnforceCodeCount] = {};

void FillEnforceCodes() {
  // Entries that no run covers, such as 40 to 49, stay 0.
  std::fill(std::begin(entable), std::end(entable), 0);
  auto run = [](int grade, int firstLevel, int lastLevel, int firstCode) {
    // Codes rise by one per level from firstCode: run(3, 7, 9, 10114) sets entries 37, 38 and 39
    // to 10114, 10115 and 10116.
    for (int l = firstLevel; l <= lastLevel; ++l) entable[grade * 10 + l] = firstCode + l - firstLevel;
  };
  run(0, 0, 3, 10086);
  run(1, 0, 4, 10090);
  run(2, 0, 5, 10095);
  run(3, 0, 5, 10108);
  run(3, 6, 6, 10107);
  run(3, 7, 9, 10114);
}

int ValidGrade(int grade) {
  return std::clamp(grade, 0, kTopGrade);
}

int ValidLevel(int level) {
  return std::clamp(level, 0, 9);
}

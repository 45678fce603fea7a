// The effect families of the units: units of one family draw their effect sheets from the
// sheets of the family's first id. Kept in one place for the game and the content generator.
#pragma once

struct UnitEffectFamily {
  int first, last;
};

inline constexpr UnitEffectFamily kUnitEffectFamilies[] = {
    {11, 15}, {16, 20}, {21, 25}, {26, 30}, {31, 35}, {37, 41}, {42, 46}, {47, 51}, {52, 56},
    {57, 61}, {62, 66}, {67, 70}, {72, 76}, {77, 81}, {82, 86}, {87, 91}, {92, 96}};

// The unit id whose effect sheets `unitId` uses.
constexpr int GetUnitEffectFamily(int unitId) {
  for (const UnitEffectFamily& f : kUnitEffectFamilies)
    if (unitId >= f.first && unitId <= f.last) return f.first;
  return unitId;
}

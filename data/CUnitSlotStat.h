// The stat block that ends every unit data file, the level formula over it, and the view of the
// loaded units through which the roster reads their stats (the unit controller provides it).
#pragma once

#include <cstdint>

class DataFileCtrl;

inline constexpr int kUnitStatBlockBytes = 4 * 2 + 11 * 4 + 40 + 14 * 2;

struct _UNITSTAT {
  int16_t kept[4];  // used by the unit controller
  int32_t hpBase;
  int32_t hpWork;  // the hit-point base again (read once): the copy the battle works on
  int32_t attackBase;
  int32_t stat3Base;
  int32_t defenceBase;
  int32_t hpGrowth;
  int32_t attackGrowth;
  int32_t defenceGrowth;
  int32_t stat3Growth;
  int32_t battleValue;
  int32_t battlePercent;  // 100 when the file holds 0 or less
  int32_t battleValue2;
  uint8_t block[40];
  int16_t pairA[2];
  int16_t shorts[10];
  int16_t pairB[2];
};

// What a stat block may hold (docs/content.md): room for every unit the game plans, and small
// enough that a stat grown by any wave level and a blow multiplied by every bonus stay inside 64
// bits. A value outside its range is held at the nearer end.
inline constexpr int kStatHpMax = 1000000;
inline constexpr int kStatValueMax = 100000;                               // attack, heal and defence bases
inline constexpr int kStatGrowthMax = 100000;                              // each growth per level
inline constexpr int kStatCritRateMax = 100;                               // percent
inline constexpr int kStatCritDamageMin = 100, kStatCritDamageMax = 1000;  // percent

// Reads the block at the reader's cursor (little-endian). A block cut off by the end of the file
// leaves the missing values 0, as every short read of the reader does. The values are held to
// the ranges above (logged once per block).
void ReadUnitStatBlock(DataFileCtrl& file, _UNITSTAT* out);

// Stat types of the level formula.
inline constexpr int kStatHp = 0;
inline constexpr int kStatAttack = 1;
inline constexpr int kStatDefence = 2;
inline constexpr int kStatFourth = 3;

// base + growth x (level - 1) of one stat type; 0 for an unknown type.
int GetStatAtLevel(const _UNITSTAT& stat, int type, int level);

// The units loaded by the unit controller, by their load index; null when there is none.
class IUnitStatSource {
 public:
  virtual const _UNITSTAT* GetUnitStat(int unit) const = 0;

 protected:
  ~IUnitStatSource() = default;
};

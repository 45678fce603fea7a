// The dungeon lists of the lobby (".dun": technical, event and raid dungeons) and the stage records
// (".btl") of the one dungeon that is open. Both files come from the package and are hostile bytes.
#pragma once

#include <cstdint>
#include <vector>

class DataFileCtrl;

inline constexpr int kDunNameSize = 40;
inline constexpr int kDunStageMax = 10;  // stages of one dungeon
inline constexpr int kStageFileNameSize = 40;
inline constexpr int kDunTagBytes = 20;
inline constexpr int kDungeonRecordBytes = 468;
inline constexpr int kStageNameSize = 40;
inline constexpr int kStageRecordBytes = 236;
inline constexpr int kWaveMax = 10;
inline constexpr int kWavePlaces = 4;
inline constexpr int kStageSetSize = 4;

// `dunTags` bytes 0..3: the four tags written under the dungeon and, with the same index, the
// battle conditions of its stages (0 no heal runes, 1 no wild runes, 2 no passives, 3 no skills).
inline constexpr int kDunConditionCount = 4;
// `dunTags` bytes 8..10: the board curses an enemy of the dungeon may cast.
inline constexpr int kDunCurseFirst = 8;
inline constexpr int kDunCurseCount = 3;

// Dungeon types, the folder the stage files are read from.
inline constexpr int kDungeonTechnical = 0;
inline constexpr int kDungeonRaid = 1;
inline constexpr int kDungeonEvent = 2;
inline constexpr int kDungeonTypeCount = 3;

struct _DUNGEONDATA {
  char dunName[kDunNameSize];                        // always NUL-terminated after reading
  int32_t dunTitle;                                  // frame of the title picture in the list's sheet
  int32_t stageCount;                                // 0..kDunStageMax after reading
  char stageFile[kDunStageMax][kStageFileNameSize];  // without folder and ".btl"; NUL-terminated
  uint8_t dunTags[kDunTagBytes];
};
static_assert(sizeof(_DUNGEONDATA) == kDungeonRecordBytes, "one list record as the file holds it");

// What the battle and the lobby take from a stage. The two values and the two sets are handed to
// the battle as they are: its experience and gold, the drop classes of the four drop slots and
// their chances (percent, summed slot by slot; slot 3 or no slot means no item). `stageSP` is
// what the lobby charges to start the stage.
struct _STAGEDATA {
  char stageName[kStageNameSize];              // always NUL-terminated after reading
  int32_t stageValue1;                         // experience of every party hero on victory
  int32_t stageValue2;                         // gold on victory
  int32_t stageSP;                             // SP price of the stage
  int32_t stageKept;                           // unused, kept with the record
  int16_t stageSet1[kStageSetSize];            // drop class of each drop slot
  int16_t stageSet2[kStageSetSize];            // drop chance of each drop slot
  int16_t waveMonster[kWaveMax][kWavePlaces];  // monster unit id, 0 = empty place
  int16_t waveLevel[kWaveMax][kWavePlaces];
  int16_t waveCount;   // 0..kWaveMax after reading
  int16_t background;  // "battlebg/bg%d"; 0 or less stands for 1 (GetStageBackground)
};
static_assert(sizeof(_STAGEDATA) == kStageRecordBytes, "one stage file as it is stored");

class CDungeonInfo {
 public:
  // Reads a dungeon list from the package; the name is used as given. Returns the dungeon count
  // (0 when the file is missing or empty).
  int Load(const char* file);
  // The same from an open reader.
  int Read(DataFileCtrl& file);

  int GetDungeonCount() const { return static_cast<int>(m_Dungeon.size()); }
  // Record i, or null for an index outside the list.
  const _DUNGEONDATA* GetDungeoinList(int i) const;

  // Reads the stage files of dungeon `dungeon` from the folder of `type` in the current language.
  // `stageCount` records are reserved (zero) whatever happens; a type outside the three folders
  // or a missing stage file leaves its records zero. Returns the number of stage files read.
  int LoadStage(int dungeon, int type);
  void FreeStage();
  int GetStageCount() const { return static_cast<int>(m_Stage.size()); }
  // Stage i of the loaded dungeon, or null.
  const _STAGEDATA* GetStage(int i) const;
  // The background number of stage i: its `background`, or 1 when that is 0 or less.
  int GetStageBackground(int i) const;

  // One stage record from an open reader; false (and a zero record) when the file is too short.
  static bool ReadStage(DataFileCtrl& file, _STAGEDATA* out);

 private:
  std::vector<_DUNGEONDATA> m_Dungeon;
  std::vector<_STAGEDATA> m_Stage;
};

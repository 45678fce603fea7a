// Reading the dungeon lists and the stage files: fixed records, every count and text checked.
#include "data/CDungeonInfo.h"

#include <algorithm>
#include <cstring>

#include "data/DataFileCtrl.h"
#include "engine/Log.h"

namespace {

// Stage folders by dungeon type.
constexpr const char* kStagePath[kDungeonTypeCount] = {
    "dungeon/technical/%s.btl",
    "dungeon/raid/%s.btl",
    "dungeon/event/%s.btl",
};
// The longest file part is 18 characters of folder, 39 of name and 4 of ".btl", 61 in all; the
// rest leaves room for the language part of the path.
constexpr size_t kPathMax = 128;
// The background a stage without one of its own is fought on.
constexpr int kFirstBackground = 1;

// A fixed text field of the file; its last byte is forced to NUL so that it ends in its field.
void ReadFixedText(DataFileCtrl& file, char* dst, int size) {
  file.Read(dst, size);
  dst[size - 1] = '\0';
}

void ReadShorts(DataFileCtrl& file, int16_t* dst, int count) {
  for (int i = 0; i < count; ++i) dst[i] = static_cast<int16_t>(file.ReadShort());
}

// Reads the fields in file order: 40 + 4 + 4 + 10 * 40 + 20 = 468 bytes, one kDungeonRecordBytes.
void ReadDungeon(DataFileCtrl& file, int index, _DUNGEONDATA* d) {
  ReadFixedText(file, d->dunName, kDunNameSize);
  d->dunTitle = file.ReadInt();
  d->stageCount = file.ReadInt();
  if (d->stageCount < 0 || d->stageCount > kDunStageMax) {
    // Logged before the clamp, so the message shows the count the file held.
    engine::Log("CDungeonInfo: dungeon %d has %d stages; kept %d", index, d->stageCount,
                std::clamp(d->stageCount, 0, kDunStageMax));
    d->stageCount = std::clamp(d->stageCount, 0, kDunStageMax);
  }
  // Reads ten names whatever stageCount says, because the record has a fixed size; stopping at the
  // count would misalign the tags and the following records.
  for (char* name : d->stageFile) ReadFixedText(file, name, kStageFileNameSize);
  file.Read(reinterpret_cast<char*>(d->dunTags), kDunTagBytes);
}

}  // namespace

int CDungeonInfo::Load(const char* file) {
  // Cleared before the open, so a missing file leaves an empty list and not the previous one.
  m_Dungeon.clear();
  DataFileCtrl reader;
  if (reader.Open(file) == 0) return 0;
  return Read(reader);
}

int CDungeonInfo::Read(DataFileCtrl& file) {
  m_Dungeon.clear();
  int count = file.ReadInt();
  // Whole records that fit in the bytes after the count: 1000 remaining bytes hold 2. Capping the
  // count by this keeps a wrong number in the file from driving the resize.
  const int fits = static_cast<int>(file.GetRemaining() / kDungeonRecordBytes);
  if (count < 0 || count > fits) {
    engine::Log("CDungeonInfo: a list of %d dungeons where the file holds %d; read %d", count, fits,
                std::clamp(count, 0, fits));
    count = std::clamp(count, 0, fits);
  }
  m_Dungeon.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    m_Dungeon[i] = {};
    ReadDungeon(file, i, &m_Dungeon[i]);
  }
  return count;
}

// The pointer refers into m_Dungeon and is valid only until the next Load or Read.
const _DUNGEONDATA* CDungeonInfo::GetDungeoinList(int i) const {
  if (i < 0 || i >= GetDungeonCount()) {
    engine::Log("CDungeonInfo: dungeon %d asked of a list of %d", i, GetDungeonCount());
    return nullptr;
  }
  return &m_Dungeon[i];
}

bool CDungeonInfo::ReadStage(DataFileCtrl& file, _STAGEDATA* out) {
  *out = {};
  // Tested for the full record up front, so a short file never yields a half-filled stage.
  if (file.GetRemaining() < static_cast<uint32_t>(kStageRecordBytes)) {
    engine::Log("CDungeonInfo: a stage file of %u bytes where a stage takes %d", file.GetRemaining(),
                kStageRecordBytes);
    return false;
  }
  ReadFixedText(file, out->stageName, kStageNameSize);
  out->stageValue1 = file.ReadInt();
  out->stageValue2 = file.ReadInt();
  out->stageSP = file.ReadInt();
  out->stageKept = file.ReadInt();
  ReadShorts(file, out->stageSet1, kStageSetSize);
  ReadShorts(file, out->stageSet2, kStageSetSize);
  // The wave tables are filled row by row as 40 shorts in a row: counting from 0, value 5 lands in
  // wave 1, place 1.
  ReadShorts(file, &out->waveMonster[0][0], kWaveMax * kWavePlaces);
  ReadShorts(file, &out->waveLevel[0][0], kWaveMax * kWavePlaces);
  out->waveCount = static_cast<int16_t>(file.ReadShort());
  out->background = static_cast<int16_t>(file.ReadShort());
  if (out->waveCount < 0 || out->waveCount > kWaveMax) {
    const int kept = std::clamp<int>(out->waveCount, 0, kWaveMax);
    engine::Log("CDungeonInfo: stage \"%s\" has %d waves; kept %d", out->stageName, out->waveCount, kept);
    out->waveCount = static_cast<int16_t>(kept);
  }
  return true;
}

int CDungeonInfo::LoadStage(int dungeon, int type) {
  // The old stages go first, so an unknown dungeon leaves none loaded.
  FreeStage();
  const _DUNGEONDATA* d = GetDungeoinList(dungeon);
  if (d == nullptr) return 0;
  // Sized before the type check and the file reads, so GetStageCount() matches the dungeon's
  // stageCount even when nothing could be read.
  m_Stage.assign(static_cast<size_t>(d->stageCount), _STAGEDATA{});
  if (type < 0 || type >= kDungeonTypeCount) return 0;
  int read = 0;
  for (int i = 0; i < d->stageCount; ++i) {
    char path[kPathMax];
    // A skipped stage keeps its index and its zero record, so the others do not move up. With five
    // stages and one file missing the result is 4 while GetStageCount() stays 5.
    if (!MakeLangPath(path, sizeof path, kStagePath[type], d->stageFile[i])) continue;
    DataFileCtrl file;
    if (file.Open(path) == 0) continue;
    if (ReadStage(file, &m_Stage[i])) ++read;
  }
  return read;
}

void CDungeonInfo::FreeStage() {
  m_Stage.clear();
  // clear() alone keeps the capacity; this asks for the memory back. Pointers from GetStage are
  // invalid afterwards.
  m_Stage.shrink_to_fit();
}

const _STAGEDATA* CDungeonInfo::GetStage(int i) const {
  if (i < 0 || i >= GetStageCount()) {
    engine::Log("CDungeonInfo: stage %d asked of a dungeon of %d", i, GetStageCount());
    return nullptr;
  }
  return &m_Stage[i];
}

int CDungeonInfo::GetStageBackground(int i) const {
  const _STAGEDATA* s = GetStage(i);
  // An index outside the dungeon also ends here, as a null stage, and gets the default background.
  return s != nullptr && s->background > 0 ? s->background : kFirstBackground;
}

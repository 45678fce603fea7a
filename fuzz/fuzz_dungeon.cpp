// Fuzzes the dungeon list and stage readers: the first byte picks the list (even) or a stage file
// (odd), the rest is the file. Counts must fit the file, every fixed text must end in its field
// and the stage and wave counts must stay in their ranges.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/CDungeonInfo.h"
#include "data/DataFileCtrl.h"
#include "engine/Log.h"
#include "fuzz/support/FuzzCheck.h"

using fuzzsupport::Check;

namespace {

bool Terminated(const char* text, size_t size) {
  return std::memchr(text, '\0', size) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  const bool stage = size > 0 && (bytes[0] & 1) != 0;
  const uint8_t* file = size > 0 ? bytes + 1 : bytes;
  const size_t len = size > 0 ? size - 1 : 0;
  DataFileCtrl reader;
  reader.OpenMemory(file, len, false);

  if (stage) {
    _STAGEDATA s;
    const bool read = CDungeonInfo::ReadStage(reader, &s);
    Check(read == (len >= static_cast<size_t>(kStageRecordBytes)));
    Check(Terminated(s.stageName, kStageNameSize));
    Check(s.waveCount >= 0 && s.waveCount <= kWaveMax);
    return 0;
  }
  CDungeonInfo info;
  const int count = info.Read(reader);
  Check(count >= 0 && static_cast<size_t>(count) * kDungeonRecordBytes + 4 <= (len < 4 ? 4 : len));
  Check(info.GetDungeoinList(count) == nullptr);
  for (int i = 0; i < count; ++i) {
    const _DUNGEONDATA* d = info.GetDungeoinList(i);
    Check(d != nullptr && Terminated(d->dunName, kDunNameSize));
    Check(d->stageCount >= 0 && d->stageCount <= kDunStageMax);
    for (const char* name : d->stageFile) Check(Terminated(name, kStageFileNameSize));
    // No package is set up here: the stage files are missing, the records are still reserved.
    info.LoadStage(i, kDungeonTypeCount);
    Check(info.GetStageCount() == d->stageCount);
  }
  return 0;
}

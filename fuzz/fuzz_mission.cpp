// Fuzzes the story mission reader and the counting over what it read: the file is the input; every
// mission is then given and each field event type is reported with the mission's own values.
// Counts must fit the file, texts must end in their fields and reward kinds must be known ones.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/CMissionCtrl.h"
#include "data/DataFileCtrl.h"
#include "engine/Log.h"
#include "fuzz/support/FuzzCheck.h"

using fuzzsupport::Check;

namespace {

// The smallest mission in the file: six shorts, three rewards and two empty texts.
constexpr size_t kMinMissionBytes = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  DataFileCtrl reader;
  reader.OpenMemory(bytes, size, false);
  CMissionCtrl mission;
  const int count = mission.Read(reader);
  Check(count >= 0 && static_cast<size_t>(count) * kMinMissionBytes <= size);
  for (int i = 0; i < count; ++i) {
    const _STORYMISSION* m = mission.GetMission(i);
    Check(m != nullptr);
    Check(std::memchr(m->misTitle, '\0', kMisTitleSize) != nullptr);
    Check(std::memchr(m->misText, '\0', kMisTextSize) != nullptr);
    for (int16_t kind : m->rewardKind) Check(kind >= kRewardNone && kind <= kRewardSP);
    mission.Insert(i);
  }
  mission.Insert(count);
  Check(mission.GetActiveCount() == count);
  for (int i = 0; i < count; ++i) {
    const _STORYMISSION* m = mission.GetMission(i);
    mission.CheckMission(m->misType, m->misParam, m->misTarget);
  }
  Check(mission.GetCompletedCount() <= count);
  return 0;
}

// Fuzzes the motion file reader: whatever the bytes, it stays inside them, keeps every count
// within the format's limits, and every child it keeps names a layer of its own frame. The stat
// block it reads then goes through the level formula at every level a roster can reach, where
// hostile bases and growths must not overflow.
#include <cstdint>
#include <cstdlib>

#include "battle/MotionData.h"
#include "data/CUnitSlotStat.h"
#include "data/DataFileCtrl.h"
#include "engine/Log.h"
#include "fuzz/support/FuzzCheck.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  fuzzsupport::QuietLog();
  DataFileCtrl file;
  file.OpenMemory(bytes, size, false);
  CMotionData data;
  _UNITSTAT stat;
  ReadMotionFile(file, "fuzz.mot", &data, &stat);
  Check(file.GetPosition() <= file.GetSize());
  Check(data.GetMotionCount() <= kMotionMax);
  Check(stat.battlePercent > 0);
  for (int type : {kStatHp, kStatAttack, kStatDefence, kStatFourth})
    for (int level : {1, 2, 99, 32767, 2147483647}) {
      const long long value = GetStatAtLevel(stat, type, level);
      Check(value >= -2147483648LL && value <= 2147483647LL);
    }
  // Every kept piece costs the file bytes, so the pools never outgrow the input by much.
  Check(data.GetMotionCount() == 0 || data.GetMemoryBytes() <= 64 * size + 4096);
  for (int id = 0; id < kMotionIdCount; ++id) {
    const int slot = data.GetMotionSlot(id);
    Check(slot >= -1 && slot < data.GetMotionCount());
    if (slot >= 0) Check(data.GetMotion(slot)->id == id);
  }
  for (int m = 0; m < data.GetMotionCount(); ++m) {
    const _MOTIONINFO* motion = data.GetMotion(m);
    Check(motion->lastFrame >= 0 && motion->lastFrame < kMotionFrameMax);
    for (int f = 0; f <= motion->lastFrame; ++f) {
      const _MOTIONFRAME* frame = data.GetFrame(m, f);
      Check(frame != nullptr && frame->layerCount >= 0 && frame->layerCount <= kMotionLayerMax);
      for (int l = 0; l < frame->layerCount; ++l) {
        const _MOTIONLAYER* layer = data.GetLayer(*frame, l);
        Check(layer->childCount >= 0 && layer->childCount <= kMotionChildMax);
        for (int c = 0; c < layer->childCount; ++c) {
          const int child = data.GetChildren(*layer)[c];
          Check(child >= 0 && child < frame->layerCount && child != l);
        }
      }
    }
  }
  file.Close();
  return 0;
}

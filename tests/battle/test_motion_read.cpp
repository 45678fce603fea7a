// The motion file reader: a file read back field by field, the format's limits (excess read and
// dropped, the trailer still found), and broken files that give nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/MotionData.h"
#include "data/CUnitSlotStat.h"
#include "data/DataFileCtrl.h"
#include "data/DataTestUtil.h"
#include "test_motion_util.h"

namespace {

using motiontest::Frame;
using motiontest::Layer;
using motiontest::Motion;
using motiontest::MotionFileBytes;
using motiontest::Trailer;

// Parses the bytes in memory and hands back the reader's result, which is the header's effect
// count for a good file and 0 for a rejected one. Good files in these tests carry a nonzero effect
// count so the two outcomes can be told apart.
int Read(const std::vector<uint8_t>& bytes, CMotionData* data, _UNITSTAT* stat) {
  DataFileCtrl file;
  file.OpenMemory(bytes.data(), bytes.size(), false);
  return ReadMotionFile(file, "test.mot", data, stat);
}

// Nearly every field gets its own value, so two fields swapped by the reader show up as a
// mismatch. Negative numbers check that the 16-bit values are read as signed.
TEST(MotionRead, ReadsEveryFieldBack) {
  // The y of -60 is stored as 80, since the writer adds 140; getting -60 back shows that the
  // reader takes the offset off again.
  Layer body{2003, -5, -60, 4, -7, 3, 0, {1}, 0, 0};
  Layer weapon{1001, 8, -40, 1, 2, 0, 1, {}, 12, -9};
  Frame first{{body, weapon}, 3, -2, 1, 6, 5, 4};
  Frame second{{body}, 0, 0, 0, 0, 0, 0};
  Motion attack{15, {first, second}};
  Motion idle = motiontest::SimpleMotion(9, 1);
  Trailer t;
  t.unitId = 21;
  t.weaponType = 3;
  t.short2 = 7;
  t.short3 = -8;
  t.hp = 480;
  t.ints[8] = 0;  // crit damage below 1 becomes 100
  t.attackStyle = 2;
  t.name = "Ashen";
  t.hasAwakenedForm = 1;
  t.defaultWeapon = 1203;

  CMotionData data;
  _UNITSTAT stat;
  EXPECT_EQ(Read(MotionFileBytes({attack, idle}, 5, t), &data, &stat), 5);

  ASSERT_EQ(data.GetMotionCount(), 2);
  // Slots follow file order, not id: motion 15 is written first and gets slot 0, motion 9 gets
  // slot 1. An unused id and ids outside 0 to 99 all give -1.
  EXPECT_EQ(data.GetMotionSlot(15), 0);
  EXPECT_EQ(data.GetMotionSlot(9), 1);
  EXPECT_EQ(data.GetMotionSlot(10), -1);
  EXPECT_EQ(data.GetMotionSlot(-1), -1);
  EXPECT_EQ(data.GetMotionSlot(100), -1);
  // lastFrame is an index, not a count: two frames give 1, so asking for frame 2 returns null.
  EXPECT_EQ(data.GetMotion(0)->lastFrame, 1);
  EXPECT_EQ(data.GetMotion(1)->lastFrame, 0);
  EXPECT_EQ(data.GetFrame(0, 2), nullptr);

  const _MOTIONFRAME* f = data.GetFrame(0, 0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->layerCount, 2);
  EXPECT_EQ(f->dx, 3);
  EXPECT_EQ(f->dy, -2);
  EXPECT_EQ(f->hitMark, 1);
  EXPECT_EQ(f->projectile, 6);
  EXPECT_EQ(f->sound, 5);
  EXPECT_EQ(f->duration, 4);
  const _MOTIONLAYER* l0 = data.GetLayer(*f, 0);
  EXPECT_EQ(l0->spriteCode, 2003);
  EXPECT_EQ(l0->x, -5);
  EXPECT_EQ(l0->y, -60);
  EXPECT_EQ(l0->pivotX, 4);
  EXPECT_EQ(l0->pivotY, -7);
  EXPECT_EQ(l0->param, 3);
  EXPECT_EQ(l0->hidden, 0);
  ASSERT_EQ(l0->childCount, 1);
  EXPECT_EQ(data.GetChildren(*l0)[0], 1);
  const _MOTIONLAYER* l1 = data.GetLayer(*f, 1);
  EXPECT_EQ(l1->spriteCode, 1001);
  EXPECT_EQ(l1->hidden, 1);
  EXPECT_EQ(l1->childX, 12);
  EXPECT_EQ(l1->childY, -9);
  EXPECT_EQ(l1->childCount, 0);
  EXPECT_EQ(data.GetLayer(*f, 2), nullptr);

  EXPECT_EQ(stat.kept[0], 21);
  EXPECT_EQ(stat.kept[1], 3);
  EXPECT_EQ(stat.kept[2], 7);
  EXPECT_EQ(stat.kept[3], -8);
  // The trailer's single hp value fills both the base and the working field.
  EXPECT_EQ(stat.hpBase, 480);
  EXPECT_EQ(stat.hpWork, 480);
  EXPECT_EQ(stat.attackBase, 10);
  EXPECT_EQ(stat.stat3Base, 5);
  EXPECT_EQ(stat.defenceBase, 3);
  EXPECT_EQ(stat.stat3Growth, 4);
  EXPECT_EQ(stat.battleValue, 20);
  EXPECT_EQ(stat.battlePercent, 100);
  EXPECT_EQ(stat.battleValue2, 2);
  EXPECT_STREQ(reinterpret_cast<const char*>(stat.block), "Ashen");
  EXPECT_EQ(stat.pairA[0], 90);
  EXPECT_EQ(stat.pairA[1], 100);
  EXPECT_EQ(stat.shorts[9], 9);
  EXPECT_EQ(stat.pairB[0], 1);
  EXPECT_EQ(stat.pairB[1], 1203);
}

// Whatever exceeds a limit must still be read through to its end, or every later field would be
// taken from the wrong offset. The trailer values checked at the end prove that the position held.
TEST(MotionRead, KeepsWithinTheLimitsAndStillFindsTheTrailer) {
  // 31 layers, the first with 21 children, one of them naming a dropped layer and one itself.
  Frame wide;
  for (int i = 0; i < 31; ++i) {
    Layer layer;
    layer.code = i;
    wide.layers.push_back(layer);
  }
  // After the two inserts the list is 0, 30, 1 to 19. Its first 20 entries end at 18, and without
  // 0 and 30 the children 1 to 18 remain.
  for (int c = 0; c < 19; ++c) wide.layers[0].children.push_back(c + 1);
  wide.layers[0].children.insert(wide.layers[0].children.begin(), 0);       // itself
  wide.layers[0].children.insert(wide.layers[0].children.begin() + 1, 30);  // a dropped layer
  wide.duration = 3;
  Motion big{12, {}};
  for (int i = 0; i < 101; ++i)
    big.frames.push_back(i == 0 ? wide : motiontest::SimpleMotion(0, 1).frames[0]);
  // The file holds 104 motions: the big one, ids 100 and -3, and 101 copies of id 50. The two bad
  // ids take no slot, so the big motion gets slot 0 and 99 copies fill slots 1 to 99.
  std::vector<Motion> motions{big, motiontest::SimpleMotion(100, 1), motiontest::SimpleMotion(-3, 1)};
  for (int i = 0; i < 101; ++i) motions.push_back(motiontest::SimpleMotion(50, 2));
  Trailer t;
  t.hp = 777;
  t.defaultWeapon = 4321;

  LogCapture log;
  CMotionData data;
  _UNITSTAT stat;
  Read(MotionFileBytes(motions, 2, t), &data, &stat);
  // Two ids out of range are dropped; of the rest the first 100 are kept.
  EXPECT_EQ(data.GetMotionCount(), 100);
  EXPECT_EQ(data.GetMotionSlot(12), 0);
  EXPECT_EQ(data.GetMotion(0)->lastFrame, 99);
  EXPECT_EQ(data.GetMotionSlot(50), 99);  // the last of the kept copies took the id
  EXPECT_EQ(data.GetMotion(99)->lastFrame, 1);
  const _MOTIONFRAME* f = data.GetFrame(0, 0);
  EXPECT_EQ(f->layerCount, 30);
  // The duration comes after all layers in the file, so 3 is only right if the 31st layer and the
  // 21st child were consumed.
  EXPECT_EQ(f->duration, 3);
  const _MOTIONLAYER* l0 = data.GetLayer(*f, 0);
  // Of 21 children the first 20 are looked at; itself and layer 30 are left off.
  EXPECT_EQ(l0->childCount, 18);
  EXPECT_EQ(data.GetChildren(*l0)[0], 1);
  EXPECT_EQ(data.GetChildren(*l0)[17], 18);
  EXPECT_EQ(data.GetLayer(*f, 29)->spriteCode, 29);
  // hp lies near the start of the trailer and the default weapon is its last field, so together
  // they span it.
  EXPECT_EQ(stat.hpBase, 777);
  EXPECT_EQ(stat.pairB[1], 4321);
  EXPECT_FALSE(log.lines.empty());
}

TEST(MotionRead, BrokenFilesGiveNothing) {
  const std::vector<uint8_t> whole = MotionFileBytes({motiontest::SimpleMotion(9, 3)}, 4);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // The cuts fall inside the motion count (1), the effect count (3) and the first layer count (9),
  // right after the first layer (30), and one byte before the end, where all motions are already
  // complete.
  for (size_t cut : {size_t{0}, size_t{1}, size_t{3}, size_t{9}, size_t{30}, whole.size() - 1})
    cases.push_back({"cut", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut))});
  std::vector<uint8_t> negativeCount = whole;
  negativeCount[0] = 0xFF, negativeCount[1] = 0xFF;
  cases.push_back({"negative motion count", negativeCount});
  std::vector<uint8_t> negativeFrames = whole;
  // These bytes make -2. It is patched in here because a Motion whose lastFrame is -2 makes the
  // writer store the real last index instead.
  negativeFrames[6] = 0xFE, negativeFrames[7] = 0xFF;
  cases.push_back({"negative last frame", negativeFrames});
  std::vector<uint8_t> negativeLayers = whole;
  negativeLayers[8] = 0xFF, negativeLayers[9] = 0xFF;
  cases.push_back({"negative layer count", negativeLayers});
  // A child count running past the end of the file.
  std::vector<uint8_t> hugeChildren = whole;
  // The first layer starts at byte 10, after the 4-byte header, motion id, last frame and layer
  // count. Its seven shorts take 14 bytes, so the child count sits at 24 and becomes 32767.
  hugeChildren[10 + 14] = 0xFF, hugeChildren[10 + 15] = 0x7F;
  cases.push_back({"child count past the end", hugeChildren});

  for (const Case& c : cases) {
    LogCapture log;
    CMotionData data;
    _UNITSTAT stat;
    EXPECT_EQ(Read(c.bytes, &data, &stat), 0) << c.what << " " << c.bytes.size();
    EXPECT_TRUE(data.Empty()) << c.what << " " << c.bytes.size();
    // The one-byte-short file still contains a complete hp of 100, so a 0 here means that no
    // partial trailer reaches the stat.
    EXPECT_EQ(stat.hpBase, 0) << c.what;
    EXPECT_FALSE(log.lines.empty()) << c.what;
  }
  // The whole file reads.
  CMotionData data;
  _UNITSTAT stat;
  EXPECT_EQ(Read(whole, &data, &stat), 4);
  EXPECT_EQ(data.GetMotionCount(), 1);
}

TEST(MotionRead, EffectCountWithoutTheMotions) {
  const std::vector<uint8_t> bytes = MotionFileBytes({motiontest::SimpleMotion(9, 1)}, 7);
  DataFileCtrl file;
  file.OpenMemory(bytes.data(), bytes.size(), false);
  EXPECT_EQ(ReadMotionEffectCount(file), 7);
  // Three bytes hold the motion count but only half of the effect count, which gives 0.
  file.OpenMemory(bytes.data(), 3, false);
  EXPECT_EQ(ReadMotionEffectCount(file), 0);
}

}  // namespace

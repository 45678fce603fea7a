// The units of the content pack read back with the game's own readers: every motion file whole,
// the battle and field motions the code plays, every sprite code on a frame that exists, the
// sounds, hit marks and missile paths all present, and a full battle of 40 units loading.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "battle/CUnitCtrl.h"
#include "battle/MotionData.h"
#include "data/CUnitSlotStat.h"
#include "data/DataFileCtrl.h"
#include "data/DataTestUtil.h"
#include "engine/Files.h"
#include "engine/RecordingRenderer.h"
#include "render/Graphics.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScratchSlot = 859;
// A sprite code packs a sheet and a frame: code / 1000 picks the sheet and code % 1000 the frame
// on it, so 2001 is frame 1 of the third sheet.
constexpr int kSheetCodeBase = 1000;
constexpr int kBattleMotions[] = {9, 11, 12, 13, 14, 15, 16, 17, 18, 19};
constexpr int kFirstMissileMotion = 20;
// The forty-unit test picks from this list with row % 8, so a change in its length has to change
// that modulus too.
constexpr int kStoryMonsters[] = {10, 11, 12, 13, 14, 15, 31, 36};

// The folder and the file prefix both carry the id: Battle(3, "n.mot") gives
// unit/battle/battle3/battle_3_n.mot.
std::string Battle(int id, const std::string& rest) {
  return "unit/battle/battle" + std::to_string(id) + "/battle_" + std::to_string(id) + "_" + rest;
}

class UnitContentTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* dir = std::getenv("EV_CONTENT_DIR");
    // Saved before the root can change, because TearDown restores it and GoogleTest runs TearDown
    // even for a skipped test.
    m_OldRoot = engine::Files::GetPackageRoot();
    if (dir != nullptr) engine::Files::SetPackageRoot(dir);
    // GTEST_SKIP returns from SetUp, so dir is not null in the code below.
    if (dir == nullptr || !engine::Files::PackageFileExists(Battle(0, "n.mot")))
      GTEST_SKIP() << "the content pack holds no unit files (the generator has not run its unit builder)";
    g_Korean = 1;
    ResetRenderGlobals(&m_Renderer);
    // The weapon folders lie in this directory too, but names like armortype_sword do not match
    // the pattern and drop out. A unit folder counts only when it holds its n.mot.
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(dir) / "unit/battle")) {
      int id = -1;
      if (std::sscanf(e.path().filename().string().c_str(), "battle%d", &id) == 1 &&
          fs::exists(fs::path(dir) / Battle(id, "n.mot")))
        m_Battle.insert(id);
    }
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(dir) / "unit/field")) {
      int id = -1;
      if (e.path().extension() == ".mot" && std::sscanf(e.path().stem().string().c_str(), "unit%d", &id) == 1)
        m_Field.insert(id);
    }
  }
  void TearDown() override {
    // The globals let go of the renderer here, while m_Renderer still exists; it is destroyed with
    // the fixture after TearDown.
    ResetRenderGlobals(nullptr);
    engine::Files::SetPackageRoot(m_OldRoot);
  }

  // Succeeds only if the file opens, the reader returns no negative result and at least one motion
  // came out of it.
  static bool Read(const std::string& name, CMotionData* motions, _UNITSTAT* stat) {
    DataFileCtrl file;
    if (!file.Open(name.c_str())) return false;
    return ReadMotionFile(file, name.c_str(), motions, stat) >= 0 && !motions->Empty();
  }
  // The frame count of a sheet of the pack (0 when it is missing).
  int Frames(const std::string& sheet) {
    // A missing sheet is remembered as 0 like any other count, so it is tried once per test. Loads
    // share one scratch slot, so a count has to be taken right after its own load.
    auto it = m_FrameCounts.find(sheet);
    if (it != m_FrameCounts.end()) return it->second;
    const int count =
        g_Grp->LoadSprite(kScratchSlot, sheet.c_str()) ? g_Grp->GetSheet(kScratchSlot)->frameCount : 0;
    return m_FrameCounts[sheet] = count;
  }
  // The sheet a sprite code of a battle unit draws from, as LoadUnitData fills the group.
  static std::string SheetOf(int id, const std::string& form, int code) {
    // For unit 21 in form n, code 5 is on battle_21_n and 1005 on battle_21_n_a. From 2000 on the
    // sheet is an effect sheet numbered from 0, and it belongs to the unit GetEffectSlot names,
    // which may be another one.
    const int offset = code / kSheetCodeBase;
    if (offset == 0) return Battle(id, form);
    if (offset == 1) return Battle(id, form + "_a");
    return Battle(CUnitCtrl::GetEffectSlot(id), form + "_e_" + std::to_string(offset - 2));
  }

  engine::RecordingRenderer m_Renderer;
  std::string m_OldRoot;
  std::set<int> m_Battle, m_Field;
  std::map<std::string, int> m_FrameCounts;
};

TEST_F(UnitContentTest, EveryBattleMotionDrawsFramesThatExist) {
  ASSERT_FALSE(m_Battle.empty());
  for (int id : kStoryMonsters) EXPECT_TRUE(m_Battle.count(id)) << "monster " << id;
  for (int hero = 0; hero < 8; ++hero) EXPECT_TRUE(m_Battle.count(hero)) << "hero " << hero;
  // Filled across all units and checked after the loop: a sound, mark or path has to turn up
  // somewhere in the pack, not in each unit.
  std::set<int> sounds, hitMarks, paths;
  for (int id : m_Battle) {
    for (const std::string form : {"n", "s"}) {
      CMotionData motions;
      _UNITSTAT stat;
      // The s form is optional here; the pairB check below demands it of units whose n file asks
      // for one.
      if (form == "s" && !engine::Files::PackageFileExists(Battle(id, "s.mot"))) continue;
      ASSERT_TRUE(Read(Battle(id, form + ".mot"), &motions, &stat)) << id << form;
      EXPECT_EQ(stat.kept[0], id);
      EXPECT_GT(stat.hpBase, 0) << id;
      if (form == "n" && stat.pairB[0] == 1) {
        EXPECT_TRUE(engine::Files::PackageFileExists(Battle(id, "s.mot")));
      }
      for (int motion : kBattleMotions)
        EXPECT_GE(motions.GetMotionSlot(motion), 0) << id << form << " motion " << motion;
      for (int m = 0; m < motions.GetMotionCount(); ++m) {
        const _MOTIONINFO* info = motions.GetMotion(m);
        const bool missile = info->id >= kFirstMissileMotion;
        if (missile) {
          // lastFrame is an index, not a count, so 2 means at least three frames.
          EXPECT_GE(info->lastFrame, 2) << id << " missile " << info->id;
          // In a missile motion the first frame's hitMark holds the path number, which is why
          // missile frames are kept out of hitMarks.
          paths.insert(motions.GetFrame(m, 0)->hitMark);
        }
        for (int f = 0; f <= info->lastFrame; ++f) {
          const _MOTIONFRAME* frame = motions.GetFrame(m, f);
          if (!missile) {
            hitMarks.insert(frame->hitMark);
            if (frame->sound > 0) sounds.insert(frame->sound);
            // A projectile number is an offset from kMissileMotionBase, and the motion it leads to
            // must be in the same file as the frame that fires it.
            if (frame->projectile > 0) {
              EXPECT_GE(motions.GetMotionSlot(frame->projectile + kMissileMotionBase), 0)
                  << id << " motion " << info->id;
            }
          }
          for (int l = 0; l < frame->layerCount; ++l) {
            const int code = motions.GetLayer(*frame, l)->spriteCode;
            const std::string sheet = SheetOf(id, form, code);
            // A missing sheet has 0 frames, so any code drawing from it fails here as well.
            EXPECT_LT(code % kSheetCodeBase, Frames(sheet))
                << sheet << " in motion " << info->id << " of " << id;
          }
        }
      }
    }
  }
  for (int s = 1; s <= 28; ++s) EXPECT_TRUE(sounds.count(s)) << "sound " << s;
  for (int mark : {0, 1, 100, 200}) EXPECT_TRUE(hitMarks.count(mark)) << "hit mark " << mark;
  for (int path = 0; path <= 4; ++path) EXPECT_TRUE(paths.count(path)) << "path " << path;
}

TEST_F(UnitContentTest, HeroesHaveCostumesWeaponsAndAwakenedSets) {
  for (int hero = 0; hero < 8; ++hero) {
    CMotionData motions;
    _UNITSTAT stat;
    ASSERT_TRUE(Read(Battle(hero, "n.mot"), &motions, &stat));
    const int weaponType = stat.kept[1];
    // These two stop the test on failure because weaponType - 1 indexes kFolders below.
    ASSERT_GE(weaponType, 1);
    ASSERT_LE(weaponType, 4);
    EXPECT_GT(stat.pairB[1], 0) << "hero " << hero << " has a default weapon";
    if (hero < 4) {
      EXPECT_EQ(Frames(Battle(hero, "n_1")), Frames(Battle(hero, "n"))) << "costume of " << hero;
    }
    // Every weapon picture has the frames of the hero's own weapon sheet.
    static const char* kFolders[] = {"armortype_sword", "armortype_gun", "armortype_shield",
                                     "armortype_wand"};
    for (int look = 0; look < 4; ++look) {
      const std::string sheet =
          std::string("unit/battle/") + kFolders[weaponType - 1] + "/" + std::to_string(look);
      // Looks 1 to 3 may be absent, but look 0 is compared even when its sheet is missing.
      if (Frames(sheet) == 0 && look > 0) continue;
      EXPECT_EQ(Frames(sheet), Frames(Battle(hero, "n_a"))) << sheet;
    }
    EXPECT_GT(Frames(Battle(hero, "s")), 0);
    EXPECT_GT(Frames(Battle(hero, "s_a")), 0);
  }
  // The loop above would pass over a missing look 3, so the sword's is asked for by itself.
  EXPECT_GT(Frames("unit/battle/armortype_sword/3"), 0);
  for (int face : {30, 31, 32}) EXPECT_GT(Frames("face/face" + std::to_string(face)), 0);
}

TEST_F(UnitContentTest, FieldFiguresStandAndWalkInEveryFacing) {
  ASSERT_FALSE(m_Field.empty());
  for (int id : {0, 1, 2, 3, 36, 37, 38, 80}) EXPECT_TRUE(m_Field.count(id)) << "field unit " << id;
  for (int id : m_Field) {
    CMotionData motions;
    _UNITSTAT stat;
    const std::string name = "unit/field/unit" + std::to_string(id);
    ASSERT_TRUE(Read(name + ".mot", &motions, &stat)) << id;
    for (int motion = 0; motion < 8; ++motion) {
      const int slot = motions.GetMotionSlot(motion);
      ASSERT_GE(slot, 0) << id << " motion " << motion;
      for (int f = 0; f <= motions.GetMotion(slot)->lastFrame; ++f) {
        const _MOTIONFRAME* frame = motions.GetFrame(slot, f);
        for (int l = 0; l < frame->layerCount; ++l) {
          const int code = motions.GetLayer(*frame, l)->spriteCode;
          // With a sheet part of 0 the whole code is the frame number, so the next check needs no
          // modulus.
          EXPECT_EQ(code / kSheetCodeBase, 0) << "a field figure is one sheet";
          EXPECT_LT(code, Frames(name)) << name;
        }
      }
    }
  }
}

TEST_F(UnitContentTest, AFullBattleOfFortyUnitsLoads) {
  CUnitCtrl units;
  // Created before the first load so that the check at the end sees the messages of all of them.
  LogCapture log;
  for (int row = 0; row < kUnitMax; ++row) {
    // Rows 0 to 3 take heroes 0 to 3. The rest cycle through the monsters: row 4 gets entry 4,
    // which is 14, and row 8 starts again at entry 0, which is 10.
    const int id = row < 4 ? row : kStoryMonsters[row % 8];
    units.LoadUnitData(row, id, false);
    const _UNITDATA& u = units.units[row];
    // Stops the test when a row got no slots, since spriteBase is used as a slot number right
    // below for the body, weapon and first effect sheets.
    ASSERT_GE(u.spriteBase, 0) << row;
    EXPECT_GT(u.motion.GetMotionCount(), 0) << row;
    EXPECT_GT(g_Grp->GetSheet(u.spriteBase)->frameCount, 0) << row;
    EXPECT_GT(g_Grp->GetSheet(u.spriteBase + 1)->frameCount, 0) << row;
    EXPECT_GT(g_Grp->GetSheet(u.spriteBase + 2)->frameCount, 0) << row;
  }
  for (int row = 0; row < 4; ++row) {
    // The awakened sheets are a separate load on top of the normal ones, placed
    // kAwakenedSlotOffset slots after the row's base.
    units.LoadAwakenSheets(row);
    EXPECT_EQ(units.units[row].hasAwakenSheets, 1);
    EXPECT_GT(g_Grp->GetSheet(units.units[row].spriteBase + kAwakenedSlotOffset)->frameCount, 0);
  }
  for (const std::string& line : log.lines) EXPECT_EQ(line.find("cannot read"), std::string::npos) << line;
}

}  // namespace

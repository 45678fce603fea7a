// The random box rules: the tier of an account level and a roll, the grade tables at their
// boundaries, the candidates of each box kind with the fallback of an empty tier, and whole draws
// from the seeded C library generator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "shop/ShopRandom.h"
#include "shop/ShopTestUtil.h"

namespace shoptest {
namespace {

struct TierCase {
  int level, r, kind;
  bool single;
  int tier;
};

class TierRule : public ::testing::TestWithParam<TierCase> {};

TEST_P(TierRule, FollowsTheLevelAndTheRoll) {
  const TierCase& c = GetParam();
  EXPECT_EQ(GetBoxTier(c.level, c.r, c.kind, c.single), c.tier)
      << "level " << c.level << " r " << c.r << " kind " << c.kind;
}

INSTANTIATE_TEST_SUITE_P(Table, TierRule,
                         ::testing::Values(
                             // t = 0: the low roll is lifted to tier 1, the high roll reaches tier 2.
                             TierCase{5, 0, 2, true, 1}, TierCase{5, 80, 2, true, 1},
                             TierCase{5, 81, 2, true, 2}, TierCase{1, 99, 3, true, 2},
                             // t = 3: the three bands at their edges.
                             TierCase{35, 19, 2, true, 3}, TierCase{35, 20, 2, true, 4},
                             TierCase{35, 80, 2, true, 4}, TierCase{35, 81, 2, true, 5},
                             // From t = 9 the high roll stops at 10, and nothing goes above it.
                             TierCase{95, 0, 2, true, 9}, TierCase{95, 50, 5, true, 10},
                             TierCase{95, 99, 5, true, 10}, TierCase{150, 50, 0, false, 10},
                             TierCase{150, 0, 1, false, 10},
                             // A single accessory box raises odd tiers; group boxes and other kinds do not.
                             TierCase{25, 0, 4, true, 2}, TierCase{25, 50, 4, true, 4},
                             TierCase{25, 99, 4, true, 4}, TierCase{5, 0, 4, true, 2},
                             TierCase{95, 0, 4, true, 10}, TierCase{25, 50, 3, true, 3},
                             TierCase{25, 50, 0, false, 3}));

TEST(TierRule, LevelFiveGivesTierOneEightyOneTimesInAHundred) {
  int tier1 = 0, tier2 = 0;
  for (int r = 0; r < 100; ++r) {
    const int t = GetBoxTier(5, r, kBoxAny, true);
    tier1 += t == 1;
    tier2 += t == 2;
  }
  EXPECT_EQ(tier1, 81);
  EXPECT_EQ(tier2, 19);
}

struct GradeCase {
  int kind, d, grade;
};

class GradeTable : public ::testing::TestWithParam<GradeCase> {};

TEST_P(GradeTable, SplitsTheRollAtItsBoundaries) {
  const GradeCase& c = GetParam();
  EXPECT_EQ(GetBoxGrade(c.kind, c.d), c.grade) << "kind " << c.kind << " d " << c.d;
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, GradeTable,
    ::testing::Values(GradeCase{2, 0, 1}, GradeCase{2, 6603, 1}, GradeCase{2, 6604, 2}, GradeCase{0, 9433, 2},
                      GradeCase{0, 9434, 3}, GradeCase{2, 9905, 3}, GradeCase{2, 9906, 4},
                      GradeCase{0, 9999, 4}, GradeCase{3, 5813, 1}, GradeCase{3, 5814, 2},
                      GradeCase{1, 9301, 2}, GradeCase{1, 9302, 3}, GradeCase{3, 9882, 3},
                      GradeCase{3, 9883, 4}, GradeCase{4, 6368, 1}, GradeCase{4, 6369, 2},
                      GradeCase{4, 9340, 2}, GradeCase{4, 9341, 3}, GradeCase{4, 9892, 3},
                      GradeCase{4, 9893, 4}, GradeCase{5, 7329, 0}, GradeCase{5, 7330, 1},
                      GradeCase{5, 9423, 1}, GradeCase{5, 9424, 2}, GradeCase{5, 9947, 2},
                      GradeCase{5, 9948, 3}));

TEST(BoxKinds, TakeTheirPositions) {
  // Rows: box kind; columns: positions 0..9.
  const bool fits[6][10] = {
      {false, true, false, false, false, false, false, false, false, false},
      {false, false, true, true, true, true, false, false, false, false},
      {false, true, false, false, false, false, false, false, false, false},
      {false, false, true, true, true, true, false, false, false, false},
      {false, false, false, false, false, false, true, true, true, false},
      {false, true, true, true, true, true, true, true, true, false},
  };
  for (int kind = 0; kind < 6; ++kind)
    for (int pos = 0; pos < 10; ++pos)
      EXPECT_EQ(FitsBoxKind(kind, pos), fits[kind][pos]) << kind << "/" << pos;
  EXPECT_FALSE(FitsBoxKind(6, 1));
}

TEST(Candidates, AreTheItemsOfTheTierAndKind) {
  CInventory inv;
  // Two weapons of tier 3, one of tier 5, armour of tiers 3 and 7, an accessory of tier 4, a
  // tier-3 stack that is never a candidate.
  std::vector<_ITEMDATA> table =
      MakeTable({{11, 1, 3}, {12, 1, 3}, {13, 1, 5}, {21, 2, 3}, {25, 5, 7}, {31, 7, 4}});
  _ITEMDATA stack = MakeItem({40, 1, 3});
  stack.kind = 3;
  table.push_back(stack);
  inv.SetItemTable(table);
  EXPECT_EQ(CountCandidates(inv, kBoxWeapon, 3), 2);
  EXPECT_EQ(CountCandidates(inv, kBoxGroupWeapon, 3), 2);
  EXPECT_EQ(CountCandidates(inv, kBoxArmour, 3), 1);
  EXPECT_EQ(CountCandidates(inv, kBoxAny, 3), 3);
  EXPECT_EQ(GetCandidateCode(inv, kBoxWeapon, 3, 0), 11);
  EXPECT_EQ(GetCandidateCode(inv, kBoxWeapon, 3, 1), 12);
  EXPECT_EQ(GetCandidateCode(inv, kBoxWeapon, 3, 2), -1);
  EXPECT_EQ(GetCandidateCode(inv, kBoxAny, 3, 2), 21);

  // An empty tier falls back to the nearest below, then above; no item of a kind at all is -1.
  EXPECT_EQ(FindCandidateTier(inv, kBoxWeapon, 4), 3);
  EXPECT_EQ(FindCandidateTier(inv, kBoxWeapon, 2), 3);
  EXPECT_EQ(FindCandidateTier(inv, kBoxWeapon, 10), 5);
  EXPECT_EQ(FindCandidateTier(inv, kBoxArmour, 6), 3);
  EXPECT_EQ(FindCandidateTier(inv, kBoxAccessory, 10), 4);
  inv.SetItemTable(MakeTable({{11, 1, 3}}));
  EXPECT_EQ(FindCandidateTier(inv, kBoxAccessory, 4), -1);
  DrawnItem none;
  EXPECT_FALSE(DrawBoxItem(inv, 40, kBoxAccessory, true, false, &none));
  EXPECT_EQ(none.code, -1);
}

TEST(Draws, StayInTheirKindTierAndGrades) {
  CInventory inv;
  inv.SetItemTable(FullTable());
  srand48(7);
  std::set<int> codes;
  for (int n = 0; n < 2000; ++n) {
    for (int kind = kBoxWeapon; kind <= kBoxAny; ++kind) {
      const int level = (n * 7) % 120;
      DrawnItem d;
      ASSERT_TRUE(DrawBoxItem(inv, level, kind, true, false, &d));
      const _ITEMDATA* item = inv.GetItemData(d.code);
      ASSERT_NE(item, nullptr) << d.code;
      EXPECT_TRUE(FitsBoxKind(kind, item->equipPos)) << kind << " gave " << d.code;
      EXPECT_EQ(item->optionBase, d.tier);
      EXPECT_GE(d.tier, 1);
      EXPECT_LE(d.tier, 10);
      if (kind == kBoxAccessory) {
        EXPECT_EQ(d.tier % 2, 0) << "an accessory box gave an odd tier";
      }
      EXPECT_GE(d.grade, kind == kBoxAny ? 0 : 1);
      EXPECT_LE(d.grade, kind == kBoxAny ? 3 : 4);
      codes.insert(d.code);
    }
  }
  // Uniform picks reach every item of the table; the accessories of odd tiers come only from the
  // any-position box.
  EXPECT_EQ(codes.size(), 80u);
}

TEST(Draws, TheTutorialBoxAndACodeOfZero) {
  CInventory inv;
  inv.SetItemTable(MakeTable({{0, 3, 1}, {5, 1, 1}}));
  srand48(1);
  DrawnItem d;
  ASSERT_TRUE(DrawBoxItem(inv, 1, kBoxArmour, true, false, &d));
  EXPECT_EQ(d.code, kZeroDrawItem) << "code 0 would be gold";
  ASSERT_TRUE(DrawBoxItem(inv, 1, kBoxAny, true, true, &d));
  EXPECT_EQ(d.code, kTutorialBoxItem);
  ASSERT_TRUE(DrawBoxItem(inv, 1, kBoxWeapon, true, true, &d));
  EXPECT_EQ(d.code, 5) << "only the any-position box is the tutorial's";
}

TEST(Draws, UseTheCLibraryGeneratorInItsOrder) {
  CInventory inv;
  inv.SetItemTable(FullTable());
  srand48(99);
  const long r = lrand48() % 100, pick = lrand48(), d = lrand48() % 10000;
  srand48(99);
  DrawnItem item;
  ASSERT_TRUE(DrawBoxItem(inv, 42, kBoxArmour, true, false, &item));
  const int tier = GetBoxTier(42, static_cast<int>(r), kBoxArmour, true);
  EXPECT_EQ(item.tier, tier);
  EXPECT_EQ(item.code, GetCandidateCode(inv, kBoxArmour, tier, static_cast<int>(pick % 4)));
  EXPECT_EQ(item.grade, GetBoxGrade(kBoxArmour, static_cast<int>(d)));
}

TEST(Draws, TheTenthCardOfAGroupIsGradeThreeOrFour) {
  srand48(5);
  std::set<int> tenth;
  for (int n = 0; n < 200; ++n) {
    const int g = DrawGroupGrade(kBoxGroupWeapon, kGroupDrawCount - 1);
    tenth.insert(g);
  }
  EXPECT_EQ(tenth, (std::set<int>{3, 4}));
}

}  // namespace
}  // namespace shoptest

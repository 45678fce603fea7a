// The item actions, case by case: the item and its materials with the balances before, and the
// level, experience, grade, balances and purchase records after, the refusals included.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "HeroTestUtil.h"
#include "hero/CHeroState.h"
#include "hero/CItemAction.h"
#include "hero/HeroTables.h"

namespace herotest {
namespace {

// Runs the item actions against the game's global inventory, balances and hero slots, then
// compares those and the recorded requests with expected values. A test puts items into slots,
// hands one slot index to a CItemAction through a Create call, adds materials or a jewel, and
// pays. Enforcing and upgrading are then completed by a Finish call, and the option change by
// calling ProcessOptionChange until it returns true. Removing a used-up slot moves the later ones
// down, so an index taken before a removal may no longer fit. Two tables hold the cases that
// differ only in their numbers.
enum class Act { kEnforce, kUpgrade, kOption, kDestroy };

// One row of the table, filled by position. The order changes between the two halves: the state
// before is grade, level, experience, but the state after is level, experience, grade. All of
// these are plain ints, so a swapped pair still compiles and only shows as a failing expectation.
struct ActionCase {
  const char* name;
  Act act;
  int grade, level, exp;
  std::vector<int> materialGrades;
  int gold, jewel;
  ActionResult result;
  int levelAfter, expAfter, gradeAfter, goldAfter, jewelAfter;
  std::vector<int> records;  // the purchase codes of request 3037
};

// Joins the fixture to the row type, so each row runs as a separate test with its own set-up.
class ItemActionTable : public HeroTest, public ::testing::WithParamInterface<ActionCase> {};

// Plays one row: sets the balances, places the item, its materials and a potion in that order,
// runs the action the row names, and checks everything it may have touched. Refusals go through
// the same checks, with the after columns equal to the before ones.
TEST_P(ItemActionTable, PaysChangesAndRecords) {
  const ActionCase& c = GetParam();
  g_Enc->SetValue(&g_GOLD, c.gold);
  g_Enc->SetValue(&g_Jewel, c.jewel);
  // The item goes in ahead of its materials, so removing them does not shift it; the moving case
  // has its own test, EnforcementKeepsEveryHeroOnItsItems.
  const int item = Put(kArmour, c.grade, c.level, c.exp);
  std::vector<int> materials;
  for (int g : c.materialGrades) materials.push_back(Put(kHelm, g));
  Put(kPotion);  // something after the materials that must stay
  CItemAction action;
  ActionResult result = ActionResult::kNothing;
  switch (c.act) {
    case Act::kEnforce:
      ASSERT_TRUE(action.CreateEnforceItem(item));
      for (int m : materials) ASSERT_TRUE(action.ToggleMaterial(m));
      result = action.PayEnforce();
      // Finish is called whatever the payment returned. For a refused row this proves that
      // finishing without a payment eats nothing and adds no experience.
      action.FinishEnforce();
      break;
    case Act::kUpgrade:
      ASSERT_TRUE(action.CreateEnforceItem(item));
      result = action.PayUpgrade();
      // As with enforcing, the finish also runs after a refusal: UpgradeBelowTheTop must keep
      // grade 1, level 4 and experience 600 through it.
      action.FinishUpgrade();
      break;
    case Act::kOption:
      ASSERT_TRUE(action.CreateChangeOption(item));
      // Only the payment is checked for this action. The reroll comes later, through
      // ProcessOptionChange, and is covered by
      // TheOptionChangeRerollsTheBaseOptionsWhenTheCounterEnds.
      result = action.PayOptionChange();
      break;
    case Act::kDestroy:
      ASSERT_TRUE(action.CreateEnchant(item));
      // The jewel is written straight into the slot, so the row needs no ruby in the inventory and
      // no insertion before it can destroy one.
      g_Invetory->m_Slot[item].jewel[0] = kRuby;
      result = action.DestroyJewels();
      break;
  }
  EXPECT_EQ(result, c.result);
  // The action's own slot index is preferred because it follows the item when slots move. It is
  // negative when no item was set for enforcing, as in the option and destroy rows, and then the
  // index from Put is used.
  const _INVENSLOT& s = g_Invetory->m_Slot[action.m_EnforceSlot >= 0 ? action.m_EnforceSlot : item];
  // The pointer difference turns the reference back into a slot index. The check guards the ones
  // below it: if the index pointed at the potion or a helm, their numbers would mean nothing.
  EXPECT_EQ(Code(&s - g_Invetory->m_Slot), kArmour);
  EXPECT_EQ(s.upgrade, c.levelAfter);
  EXPECT_EQ(s.enforceExp, c.expAfter);
  EXPECT_EQ(s.grade, c.gradeAfter);
  EXPECT_EQ(Gold(), c.goldAfter);
  EXPECT_EQ(Jewel(), c.jewelAfter);
  // The whole list is compared, so a second record for one payment fails as surely as a wrong
  // code.
  EXPECT_EQ(Requests(kReqBuyItem), c.records);
  const bool paid = result == ActionResult::kDone;
  EXPECT_EQ(Requests(kReqUserInfo).size(), paid ? 1u : 0u) << "the balance is told once per payment";
  if (c.act == Act::kEnforce) {
    // Eaten materials leave; a refused enforcement keeps them.
    const size_t left = static_cast<size_t>(g_Invetory->slotCount);
    // The 2 stands for the armour and the potion. FiveCommonMaterials goes from 7 slots to 2 with
    // five delete requests, while NotEnoughGold stays at 3 slots with none.
    EXPECT_EQ(left, paid ? 2u : 2u + materials.size());
    EXPECT_EQ(Requests(kReqDeleteItem).size(), paid ? materials.size() : 0u);
    // The potion was put in last and must still be last, moved down by the number of eaten
    // materials; a removal of the wrong slot would show here.
    EXPECT_EQ(Code(g_Invetory->slotCount - 1), kPotion);
  }
  if (c.act == Act::kDestroy && paid) {
    EXPECT_EQ(s.jewel[0], -1);
    // The first grade - 1 places belong to the item's own options, so the emptied ones start at
    // index grade - 1. For the paid grade 3 row that is place 2 and up.
    for (int place = c.grade - 1; place < kOptionPlaces; ++place) EXPECT_EQ(s.optType[place], kNoOption);
  }
}

// The expected records of a row that pays nothing: no purchase request may be sent at all.
const std::vector<int> kNone;

// The prices in the rows can be derived. Each level from 0 up to the present one adds a base for
// the grade plus 180 times that level: grade 3 at level 6 is 7 * 4000 + 180 * 21 = 31780. The
// materials add 8 experience each at grade 0, 17 at grade 1 and 470 at grade 4. UpgradeAtTheTop
// takes 30 of 35 diamonds, raises grade 1 to 2 and resets level and experience to 0. The row names
// become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemActionTable,
    ::testing::Values(
        // Five grade-0 materials give 40: still level 0 (a level needs more than 70).
        ActionCase{"FiveCommonMaterials",
                   Act::kEnforce,
                   0,
                   0,
                   0,
                   {0, 0, 0, 0, 0},
                   1000,
                   0,
                   ActionResult::kDone,
                   0,
                   40,
                   0,
                   800,
                   0,
                   {10086}},
        // 31 more reach 71: level 1.
        ActionCase{"JustOverTheThreshold",
                   Act::kEnforce,
                   0,
                   0,
                   31,
                   {0, 0, 0, 0, 0},
                   200,
                   0,
                   ActionResult::kDone,
                   1,
                   71,
                   0,
                   0,
                   0,
                   {10086}},
        // At level 2 the price is 200 + 380 + 560; two grade-4 materials give 940: the top level 4.
        ActionCase{"LevelTwoToTheTop",
                   Act::kEnforce,
                   0,
                   2,
                   150,
                   {4, 4},
                   2000,
                   0,
                   ActionResult::kDone,
                   4,
                   1090,
                   0,
                   860,
                   0,
                   {10088}},
        // Grade 3 at level 6 uses the one record out of order, 10107.
        ActionCase{"GradeThreeLevelSix",
                   Act::kEnforce,
                   3,
                   6,
                   3000,
                   {1},
                   40000,
                   0,
                   ActionResult::kDone,
                   6,
                   3017,
                   3,
                   40000 - 31780,
                   0,
                   {10107}},
        ActionCase{"NotEnoughGold",
                   Act::kEnforce,
                   0,
                   2,
                   0,
                   {0},
                   1139,
                   0,
                   ActionResult::kNoGold,
                   2,
                   0,
                   0,
                   1139,
                   0,
                   kNone},
        ActionCase{"NoMaterial",
                   Act::kEnforce,
                   0,
                   0,
                   0,
                   {},
                   1000,
                   0,
                   ActionResult::kNothing,
                   0,
                   0,
                   0,
                   1000,
                   0,
                   kNone},
        // The top level is enforced no further: the button offers the upgrade instead.
        ActionCase{"TopLevelIsNotEnforced",
                   Act::kEnforce,
                   0,
                   4,
                   300,
                   {0},
                   5000,
                   0,
                   ActionResult::kNothing,
                   4,
                   300,
                   0,
                   5000,
                   0,
                   kNone},
        ActionCase{"UpgradeAtTheTop",
                   Act::kUpgrade,
                   1,
                   5,
                   700,
                   {},
                   0,
                   35,
                   ActionResult::kDone,
                   0,
                   0,
                   2,
                   0,
                   5,
                   {10083}},
        ActionCase{"UpgradeBelowTheTop",
                   Act::kUpgrade,
                   1,
                   4,
                   600,
                   {},
                   0,
                   35,
                   ActionResult::kRefused,
                   4,
                   600,
                   1,
                   0,
                   35,
                   kNone},
        ActionCase{"UpgradeShortOfDiamonds",
                   Act::kUpgrade,
                   0,
                   4,
                   300,
                   {},
                   0,
                   19,
                   ActionResult::kNoJewel,
                   4,
                   300,
                   0,
                   0,
                   19,
                   kNone},
        // Grade 4 has no grade beyond it: nothing is paid.
        ActionCase{"TopGradeStays",
                   Act::kUpgrade,
                   4,
                   9,
                   9000,
                   {},
                   0,
                   100,
                   ActionResult::kRefused,
                   9,
                   9000,
                   4,
                   0,
                   100,
                   kNone},
        ActionCase{
            "OptionChange", Act::kOption, 2, 0, 0, {}, 0, 12, ActionResult::kDone, 0, 0, 2, 0, 2, {10024}},
        ActionCase{"OptionChangeShort",
                   Act::kOption,
                   3,
                   0,
                   0,
                   {},
                   0,
                   9,
                   ActionResult::kNoJewel,
                   0,
                   0,
                   3,
                   0,
                   9,
                   kNone},
        ActionCase{
            "DestroyJewels", Act::kDestroy, 3, 0, 0, {}, 0, 5, ActionResult::kDone, 0, 0, 3, 0, 0, {10023}},
        ActionCase{
            "DestroyShort", Act::kDestroy, 4, 0, 0, {}, 0, 4, ActionResult::kNoJewel, 0, 0, 4, 0, 4, kNone}),
    [](const ::testing::TestParamInfo<ActionCase>& param) { return param.param.name; });

// Both kinds of shortage must return their own result and open their own popup.
TEST_F(HeroTest, ShortagesOpenTheirPopupAndChangeNothing) {
  const int item = Put(kArmour, 0, 1);
  const int material = Put(kHelm);
  CItemAction action;
  ASSERT_TRUE(action.CreateEnforceItem(item));
  ASSERT_TRUE(action.ToggleMaterial(material));
  // Grade 0 at level 1 costs 200 + 380 = 580. The balance below is set to 579, one short, so the
  // comparison is tested right at its edge.
  EXPECT_EQ(action.GetEnforcePrice(), 580);
  g_Enc->SetValue(&g_GOLD, 579);
  EXPECT_EQ(action.PayEnforce(), ActionResult::kNoGold);
  EXPECT_EQ(g_Message->GetPopID(), kPopupNoGold);
  action.FinishEnforce();  // no animation was started: nothing is eaten
  EXPECT_EQ(Code(material), kHelm);
  // Clears the gold popup, so the next popup check can only be met by the one the option change
  // opens.
  g_Message->InitPopUp();
  // The armour is of grade 2 because lower grades are turned away by CreateChangeOption before any
  // price is looked at. No diamonds are given here, so the fixture's starting balance has to be
  // below the price of 10.
  ASSERT_TRUE(action.CreateChangeOption(Put(kArmour, 2)));
  EXPECT_EQ(action.PayOptionChange(), ActionResult::kNoJewel);
  EXPECT_EQ(g_Message->GetPopID(), kPopupNoJewel);
}

// ToggleMaterial answers true both when it adds a material and when it takes one out; false means
// the slot was refused and the selection is as before.
TEST_F(HeroTest, MaterialsAreOtherUnwornEquipmentOfKindOneToFive) {
  const int item = Put(kArmour);
  const int worn = Put(kHelm);
  const int ring = Put(kRing);
  const int jewel = Put(kRuby);
  // One place on any hero is enough to bar the helm. It is worn by hero 1, not hero 0, so a check
  // that looked only at the first hero would fail.
  g_UnitSlot->slot[1].equip[3] = worn;
  std::vector<int> free;
  // Six swords for five places: the sixth is a valid material in itself, so its refusal can only
  // come from the full selection.
  for (int i = 0; i < 6; ++i) free.push_back(Put(kSword));
  CItemAction action;
  ASSERT_TRUE(action.CreateEnforceItem(item));
  EXPECT_FALSE(action.ToggleMaterial(item)) << "an item cannot eat itself";
  EXPECT_FALSE(action.ToggleMaterial(worn)) << "what a hero wears stays on the hero";
  EXPECT_FALSE(action.ToggleMaterial(ring));
  EXPECT_FALSE(action.ToggleMaterial(jewel));
  for (int i = 0; i < kMaterialPlaces; ++i) EXPECT_TRUE(action.ToggleMaterial(free[static_cast<size_t>(i)]));
  EXPECT_FALSE(action.ToggleMaterial(free[5])) << "five places";
  // Toggling a chosen slot again removes it even while all five places are taken, so the search
  // for an existing entry has to come before the check for a free place.
  EXPECT_TRUE(action.ToggleMaterial(free[2]));  // taken out again
  EXPECT_FALSE(action.IsMaterial(free[2]));
  EXPECT_EQ(action.GetMaterialCount(), 4);
  // A fresh action is used, so the selection built above cannot influence the answer. Rings are
  // thus refused both as the item and as a material.
  EXPECT_FALSE(CItemAction().CreateEnforceItem(ring)) << "rings are not enforced";
}

// The slots start as sword 0, helm 1, armour 2, helm 3, ring 4. Once both helms are eaten the
// armour sits at 1 and the ring at 2, while the sword stays at 0. Each hero stores slot indexes,
// so every stored index above a removed slot has to be lowered with it.
TEST_F(HeroTest, EnforcementKeepsEveryHeroOnItsItems) {
  // Heroes wear items on both sides of the materials; removing the materials moves the slots.
  const int sword = Put(kSword);
  const int m1 = Put(kHelm, 4);
  const int item = Put(kArmour);
  const int m2 = Put(kHelm, 4);
  const int ring = Put(kRing);
  // One sword fills two places of hero 0. It lies below both materials, so its index must stay
  // untouched by the shifting.
  g_UnitSlot->slot[0].equip[0] = g_UnitSlot->slot[0].equip[1] = sword;
  g_UnitSlot->slot[1].equip[6] = ring;
  g_UnitSlot->slot[1].equip[2] = item;
  // Exactly the price of grade 0 at level 0, so this also shows that a balance equal to the price
  // is enough.
  g_Enc->SetValue(&g_GOLD, 200);
  CItemAction action;
  ASSERT_TRUE(action.CreateEnforceItem(item));
  ASSERT_TRUE(action.ToggleMaterial(m2));
  ASSERT_TRUE(action.ToggleMaterial(m1));
  ASSERT_EQ(action.PayEnforce(), ActionResult::kDone);
  action.FinishEnforce();
  // The requests carry the indexes from before the removal, 3 and then 1. With the higher slot
  // going first, the lower index still names the right helm when its turn comes.
  EXPECT_EQ(Requests(kReqDeleteItem), (std::vector<int>{m2, m1}));
  EXPECT_EQ(action.m_EnforceSlot, 1);
  // These checks go through the stored index to the item code, so they fail if a hero is left
  // pointing at a neighbour.
  EXPECT_EQ(Code(g_UnitSlot->slot[0].equip[0]), kSword);
  EXPECT_EQ(Code(g_UnitSlot->slot[1].equip[6]), kRing);
  EXPECT_EQ(g_UnitSlot->slot[1].equip[2], 1);
  EXPECT_EQ(g_Invetory->m_Slot[1].upgrade, 4) << "940 experience";
  // Both heroes are reported, hero 0 included although its sword did not move, and the whole
  // enforcement is saved once.
  EXPECT_EQ(Requests(kReqUnitInfo), (std::vector<int>{0, 1}));
  EXPECT_EQ(Count("save"), 1);
}

// With the lobby script running, the experience is 260 whatever the material is worth: the grade 4
// helm would otherwise give 470. At grade 1 level 2 begins at 251, so 260 reaches it.
TEST_F(HeroTest, TheTutorialGivesFixedExperience) {
  g_LobbyScriptSet = 1;
  const int item = Put(kArmour, 1);
  CItemAction action;
  ASSERT_TRUE(action.CreateEnforceItem(item));
  ASSERT_TRUE(action.ToggleMaterial(Put(kHelm, 4)));
  g_Enc->SetValue(&g_GOLD, 800);
  ASSERT_EQ(action.PayEnforce(), ActionResult::kDone);
  action.FinishEnforce();
  EXPECT_EQ(g_Invetory->m_Slot[0].enforceExp, 260);
  EXPECT_EQ(g_Invetory->m_Slot[0].upgrade, 2);
}

TEST_F(HeroTest, LevelsAndPricesFollowTheGradeTables) {
  // The rows sit on both sides of a threshold: 70 and 71 at grade 0, 250 and 251 at grade 1. Zero
  // experience is a row of its own, expected to give level 1 although 70 gives level 0, so a
  // change to the lookup must keep that case in mind.
  struct {
    int grade, exp, level;
  } levels[] = {{0, 70, 0}, {0, 71, 1}, {0, 300, 4}, {0, 0, 1}, {4, 9001, 9}, {1, 250, 1}, {1, 251, 2}};
  for (const auto& l : levels)
    EXPECT_EQ(CItemAction::LevelForExp(l.grade, l.exp), l.level) << l.grade << " " << l.exp;
  EXPECT_EQ(CItemAction::EnforcePrice(0, 0), 200);
  EXPECT_EQ(CItemAction::EnforcePrice(0, 2), 1140);
  // Nine levels, 0 to 8, each cost the grade 4 base of 10000, and the level part adds 180 * (0 + 1
  // + ... + 8) = 180 * 36, which makes 96480.
  EXPECT_EQ(CItemAction::EnforcePrice(4, 8), 10000 * 9 + 180 * 36);
  // Saved grades and levels outside the tables are held to them before they index anything.
  EXPECT_EQ(CItemAction::EnforcePrice(99, -5), 10000);
  EXPECT_EQ(CItemAction::MaterialExp(-3), 8);
  // Five grade 4 materials are the most one enforcement can take: 5 * 470 = 2350.
  int sum = 0;
  for (int i = 0; i < 5; ++i) sum += CItemAction::MaterialExp(4);
  EXPECT_EQ(sum, 2350);
  // Fills entable, which is indexed by grade * 10 + level. Grade 3 has ten levels but only nine
  // codes from 10108 to 10116; the tenth is the 10107 used at level 6. The first entry of grade 4
  // stays at 0.
  FillEnforceCodes();
  EXPECT_EQ(entable[0 * 10 + 3], 10089);
  EXPECT_EQ(entable[1 * 10 + 4], 10094);
  EXPECT_EQ(entable[2 * 10 + 5], 10100);
  EXPECT_EQ(entable[3 * 10 + 0], 10108);
  EXPECT_EQ(entable[3 * 10 + 9], 10116);
  EXPECT_EQ(entable[4 * 10 + 0], 0);
}

// Paying starts a counter and the options are rolled only when it ends, so the test drives the
// frames itself. The fixed seed makes the roll repeatable.
TEST_F(HeroTest, TheOptionChangeRerollsTheBaseOptionsWhenTheCounterEnds) {
  srand48(7);
  const int item = Put(kArmour, 3);
  _INVENSLOT& s = g_Invetory->m_Slot[item];
  // All four places get the same marker, type 9 with value 1, so a place the reroll skipped can be
  // told from one it wrote.
  for (int place = 0; place < 4; ++place) {
    s.optType[place] = 9;
    s.optValue[place] = 1;
  }
  CItemAction action;
  EXPECT_FALSE(action.CreateChangeOption(Put(kArmour, 1))) << "grade 2 and above only";
  ASSERT_TRUE(action.CreateChangeOption(item));
  g_Enc->SetValue(&g_Jewel, 10);
  ASSERT_EQ(action.PayOptionChange(), ActionResult::kDone);
  // Counts the calls that returned false, hence the + 1 in the check. After 141 steps the counter
  // is at 1 + 5 * 141 = 706, and the next one takes it to 711, past 710. The limit of 1000 ends
  // the loop if the counter never finishes.
  int frames = 0;
  while (!action.ProcessOptionChange() && frames < 1000) ++frames;
  EXPECT_EQ(frames + 1, 142) << "from 1 by 5 a frame to 710";
  EXPECT_TRUE(action.m_OptionDone);
  // The first grade - 1 places hold fresh options of grade 3; the jewel options stay.
  for (int place = 0; place < 2; ++place) {
    EXPECT_NE(s.optType[place], kNoOption);
    EXPECT_EQ(s.optValue[place], CInventory::GetOptionValueOfGrade(3));
  }
  EXPECT_EQ(s.optType[2], 9);
  EXPECT_EQ(s.optValue[3], 1);
  EXPECT_EQ(Requests(kPacketUpdateItemInfo), (std::vector<int>{item}));
}

// Sets two rubies from one stack. The first only lowers the count; the second empties the stack,
// removes its slot and so moves the item that is being worked on.
TEST_F(HeroTest, JewelsGoIntoFreePlacesAndLeaveTheInventory) {
  srand48(3);
  const int ruby = Put(kRuby, 0, 0, 0, 2);
  const int item = Put(kArmour, 3);  // grade 3: two jewel places
  g_Invetory->AddItemOption(item);
  // At grade 3 places 0 and 1 hold the item's own options, so the options that come with jewels
  // start at place 2.
  const int base = 2;
  CItemAction action;
  EXPECT_FALSE(action.CreateEnchant(Put(kArmour, 1))) << "grade 1 has no jewel place";
  ASSERT_TRUE(action.CreateEnchant(item));
  EXPECT_FALSE(action.PickJewel(item)) << "only jewels are set";
  ASSERT_TRUE(action.PickJewel(ruby));
  ASSERT_EQ(action.InsertJewel(), ActionResult::kDone);
  const _INVENSLOT* s = &g_Invetory->m_Slot[item];
  EXPECT_EQ(s->jewel[0], kRuby) << "the place holds the jewel's code";
  EXPECT_EQ(g_Invetory->m_Slot[ruby].count, 1);
  // A jewel of grade 0 has no jewel places itself: one option more than that.
  EXPECT_NE(s->optType[base], kNoOption);
  EXPECT_EQ(s->optType[base + 1], kNoOption);
  EXPECT_EQ(Requests(kPacketUpdateItemInfo), (std::vector<int>{item, ruby}));

  // The last ruby: its slot goes and the item moves down into it.
  Calls().clear();
  // The ruby has to be picked again for the second insertion. Its slot index is still good because
  // the first insertion left one in the stack.
  ASSERT_TRUE(action.PickJewel(ruby));
  ASSERT_EQ(action.InsertJewel(), ActionResult::kDone);
  EXPECT_EQ(Requests(kReqDeleteItem), (std::vector<int>{ruby}));
  EXPECT_EQ(action.m_EnchantSlot, item - 1);
  // The pointer is taken anew from the action's slot, because the old one now points one slot past
  // the item.
  s = &g_Invetory->m_Slot[action.m_EnchantSlot];
  EXPECT_EQ(Code(action.m_EnchantSlot), kArmour);
  EXPECT_EQ(s->jewel[1], kRuby);
  EXPECT_EQ(g_Invetory->CheckItem(kRuby), 0);
  EXPECT_EQ(Requests(kReqHeroAction), (std::vector<int>{kHeroActionJewel}));
  // Both places are taken now, and the count of loose items reads no jewel place as a slot.
  const int more = Put(kRuby);
  // With both places filled the refusal already comes when a jewel is picked, before any insertion
  // is tried.
  EXPECT_FALSE(action.PickJewel(more));
  EXPECT_EQ(g_Invetory->GetInventoryCount(), 3);
}

// The screen is destroyed while an enforcement and an option change are both paid but not
// finished. Its end must complete both, or the player would lose the 2000 gold and the 10 diamonds
// for nothing.
TEST_F(HeroTest, AScreenClosedDuringItsAnimationStillAppliesWhatWasPaid) {
  const int item = Put(kArmour, 2);
  const int helm = Put(kHelm, 4);
  g_Enc->SetValue(&g_GOLD, 2000);
  g_Enc->SetValue(&g_Jewel, 10);
  {
    CHeroState screen(kHeroOwnerLobby);
    screen.Create(kHeroTabView);
    ASSERT_TRUE(screen.m_Action.CreateEnforceItem(item));
    ASSERT_TRUE(screen.m_Action.ToggleMaterial(helm));
    ASSERT_EQ(screen.m_Action.PayEnforce(), ActionResult::kDone);
    // Starting the option change on the same action must not drop the enforcement still waiting;
    // both results are checked after the screen is gone.
    ASSERT_TRUE(screen.m_Action.CreateChangeOption(item));
    ASSERT_EQ(screen.m_Action.PayOptionChange(), ActionResult::kDone);
  }  // gone before either animation ended
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(Jewel(), 0);
  EXPECT_EQ(g_Invetory->m_Slot[item].enforceExp, 470) << "the material's experience arrived";
  EXPECT_EQ(g_Invetory->CheckItem(kHelm), 0) << "and the material was eaten";
  EXPECT_NE(g_Invetory->m_Slot[item].optType[0], kNoOption) << "the paid option was rolled";
}

// One row of the combine table. The units are what the recipe asks for and may exceed what is
// held; completeResult is compared only when completeWithJewel is set, so the rows without it
// carry kNothing as a filler.
struct CombineCase {
  const char* name;
  int code, held, units, jewel;
  bool completeWithJewel;
  bool fullInventory;
  ActionResult result, completeResult;
  int heldAfter, jewelAfter;
  bool made;
  std::vector<int> records;
};

// The combine rows run on the same fixture as the action rows, one test for each.
class CombineTable : public HeroTest, public ::testing::WithParamInterface<CombineCase> {};

// Combining with enough units makes the item at once. With too few it returns kOffer, and
// CompleteWithJewel then pays diamonds for the missing units.
TEST_P(CombineTable, MakesOneItemOfTheCandidates) {
  const CombineCase& c = GetParam();
  srand48(11);
  g_Enc->SetValue(&g_Jewel, c.jewel);
  const int slot = Put(c.code, 0, 0, 0, c.held);
  // Swords are added until Put returns a negative slot, which means that no place is left.
  if (c.fullInventory)
    while (Put(kSword) >= 0) {
    }
  CItemAction action;
  ASSERT_TRUE(action.CreateCombine(slot));
  EXPECT_EQ(action.Combine(c.units), c.result);
  if (c.completeWithJewel) {
    EXPECT_EQ(action.CompleteWithJewel(), c.completeResult);
  }
  EXPECT_EQ(g_Invetory->CheckItem(c.code), c.heldAfter);
  EXPECT_EQ(Jewel(), c.jewelAfter);
  EXPECT_EQ(Requests(kReqBuyItem), c.records);
  if (!c.made) {
    // A result of -1 says that nothing was made. Returning here also keeps the rows without a
    // result table from searching a null candidate list.
    EXPECT_EQ(action.m_CombineResult, -1);
    return;
  }
  const int* candidates = CItemAction::CombineCandidates(c.code, c.units);
  ASSERT_NE(candidates, nullptr);
  // Which of the four candidates comes out is random, so the test only asks that the result is one
  // of them.
  EXPECT_NE(std::find(candidates, candidates + 4, action.m_CombineResult), candidates + 4);
  const int made = g_Invetory->GetItemSlot(action.m_CombineResult);
  ASSERT_GE(made, 0);
  EXPECT_GE(g_Invetory->m_Slot[made].grade, 3);
  EXPECT_EQ(Count("mission 13 0"), 1);
}

// CompletedWithDiamonds holds 12 of 20 units: all 12 are used up and 20 of the 25 diamonds pay for
// the rest. FullInventoryWithDiamonds is still offered the completion, and the refusal comes only
// from CompleteWithJewel. Using up its five crystals would have freed a slot, but room is checked
// before the removal.
INSTANTIATE_TEST_SUITE_P(
    Cases, CombineTable,
    ::testing::Values(CombineCase{"TenOfTwelve",
                                  kCrystal,
                                  12,
                                  10,
                                  0,
                                  false,
                                  false,
                                  ActionResult::kDone,
                                  ActionResult::kNothing,
                                  2,
                                  0,
                                  true,
                                  {}},
                      CombineCase{"TwentyOfTwenty",
                                  kCrystal,
                                  20,
                                  20,
                                  0,
                                  false,
                                  false,
                                  ActionResult::kDone,
                                  ActionResult::kNothing,
                                  0,
                                  0,
                                  true,
                                  {}},
                      CombineCase{"CompletedWithDiamonds",
                                  kCrystal,
                                  12,
                                  20,
                                  25,
                                  true,
                                  false,
                                  ActionResult::kOffer,
                                  ActionResult::kDone,
                                  0,
                                  5,
                                  true,
                                  {10028}},
                      CombineCase{"TooFewDiamonds",
                                  kCrystal,
                                  3,
                                  10,
                                  19,
                                  true,
                                  false,
                                  ActionResult::kOffer,
                                  ActionResult::kNoJewel,
                                  3,
                                  19,
                                  false,
                                  {}},
                      // A material without a result table costs nothing and stays.
                      CombineCase{"NoTable",
                                  kDust,
                                  30,
                                  10,
                                  50,
                                  true,
                                  false,
                                  ActionResult::kRefused,
                                  ActionResult::kNothing,
                                  30,
                                  50,
                                  false,
                                  {}},
                      // No place for the result: refused before anything is paid or removed.
                      CombineCase{"FullInventory",
                                  kCrystal,
                                  12,
                                  10,
                                  0,
                                  false,
                                  true,
                                  ActionResult::kRefused,
                                  ActionResult::kNothing,
                                  12,
                                  0,
                                  false,
                                  {}},
                      CombineCase{"FullInventoryWithDiamonds",
                                  kCrystal,
                                  5,
                                  10,
                                  40,
                                  true,
                                  true,
                                  ActionResult::kOffer,
                                  ActionResult::kRefused,
                                  5,
                                  40,
                                  false,
                                  {}}),
    [](const ::testing::TestParamInfo<CombineCase>& param) { return param.param.name; });

}  // namespace
}  // namespace herotest

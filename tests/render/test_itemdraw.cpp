// Item drawing checked in the draw log: the icon frame rule, the upgrade marks, names with and
// without their grade badge, and the option texts built from the language texts.
#include <cstdlib>
#include <string>
#include <vector>

#include "data/CInventory.h"
#include "data/CUnitSlotGlobals.h"
#include "data/ItemTable.h"
#include "engine/Files.h"
#include "render/ItemDraw.h"
#include "test_graphics_util.h"

namespace {

using engine::DrawRecord;
using rendertest::AniFrame;
using rendertest::RenderTest;

// The fixture loads small sheets whose frames can be told apart by texture position, a numbered
// language file and a three-item table. Each test fills inventory slots with Put, calls a drawing
// function and reads the log back through Blits, which recovers frame and place, or TextLeft,
// which finds the text. BeginFrame separates one drawing from the next within a test. The last
// test instead checks a real content pack, found through an environment variable, for matching
// icon pictures.
constexpr int kIconFrames = 120;
constexpr int kDigitSheet = 30;

// Fields not set here stay zero. The code picks the icon, while kind separates single items (1)
// from stacks (4) in these tests.
_ITEMDATA Item(int code, int kind, const char* name) {
  _ITEMDATA item = {};
  item.code = static_cast<int16_t>(code);
  item.kind = static_cast<int16_t>(kind);
  item.equipPos = 1;
  item.optionBase = 2;
  std::snprintf(item.name, sizeof item.name, "%s", name);
  return item;
}

class ItemDrawTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Each frame 2 x 2 with its origin at the top-left, sampled from its own column.
    auto frames = [](int n) {
      std::vector<AniFrame> out;
      // Frame i starts at texel 2 * i, which lets Blits turn a texture coordinate back into a
      // frame number. The 120 icon frames need 240 texels and so fit the default 256-wide picture.
      for (int i = 0; i < n; ++i) out.push_back(AniFrame{2 * i, 0, 2, 2, 0, 0});
      return out;
    };
    WriteSheet("item/icon", frames(kIconFrames));
    WriteSheet("badge", frames(45));
    WriteSheet("max", frames(24));
    WriteSheet("plus", frames(66));
    WriteSheet("digits", frames(11));
    for (auto [slot, name] : {std::pair{kItemIconSheet, "item/icon"},
                              {kGradeBadgeSheet, "badge"},
                              {kMaxMarkSheet, "max"},
                              {kPlusMarkSheet, "plus"},
                              {kDigitSheet, "digits"}})
      ASSERT_EQ(g_Grp->LoadSprite(slot, name), 1) << name;
    g_Grp->CreateNumber(kUpgradeNumberFont, kDigitSheet, 0, -1, 0);

    std::vector<std::string> texts(280);
    // Each text spells its own id, so an expected string shows which language text was used. The
    // list must reach the highest id expected below, 273.
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = "T" + std::to_string(i + 1);
    package.Write("text/kor.lan", rendertest::LanBytes(texts));
    g_Font->LoadTextFiled("text/kor.lan");

    // Slots refer to these items by table index, not by code: index 1 is the item with code 110.
    // Indexes 0 and 2 share a name so that their drawn text can be compared.
    inv.SetItemTable({Item(1, 1, "Blade"), Item(110, 1, "Mail"), Item(100, 4, "Blade")});
  }

  // `index` is a position in the item table. Fields not written here, such as the options, are
  // left as EmptySlot leaves them.
  void Put(int slot, int index, int grade, int upgrade) {
    inv.EmptySlot(slot);
    inv.m_Slot[slot].item = index;
    inv.m_Slot[slot].grade = grade;
    inv.m_Slot[slot].upgrade = upgrade;
    inv.m_Slot[slot].count = 1;
  }

  // The quads of one sheet as (frame, x, y), in drawing order.
  struct Blit {
    int frame, x, y;
    bool operator==(const Blit&) const = default;
  };
  // Sheets are recognised by texture, and the frame is the left texel halved: u = 220 means frame
  // 110.
  std::vector<Blit> Blits(int sheet) const {
    std::vector<Blit> out;
    for (const DrawRecord& r : Quads())
      if (r.quad.texture == g_Grp->GetSheet(sheet)->texture)
        out.push_back({static_cast<int>(r.quad.corner[0].u) / 2, static_cast<int>(r.quad.corner[0].x),
                       static_cast<int>(r.quad.corner[0].y)});
    return out;
  }
  // The left edge of the text drawn (quads of no sheet).
  float TextLeft() const {
    // Stays at this huge value when no text was drawn.
    float left = 1e9f;
    for (const DrawRecord& r : Quads()) {
      bool sheet = false;
      // Every sheet the fixture loads must be listed here, or its quads would count as text and
      // could move the left edge.
      for (int s : {kItemIconSheet, kGradeBadgeSheet, kMaxMarkSheet, kPlusMarkSheet, kDigitSheet})
        sheet |= r.quad.texture == g_Grp->GetSheet(s)->texture;
      if (!sheet) left = std::min(left, r.quad.corner[0].x);
    }
    return left;
  }

  CInventory inv;
};

TEST_F(ItemDrawTest, IconsAreTheFrameOfTheItemCodeWithTheUpgradeMarks) {
  EXPECT_EQ(GetItemIconFrame(*inv.GetItemTableData(1)), 110);
  Put(0, 1, 2, 3);
  DrawItem(inv, GetItemIconFrame(*inv.GetItemDataFromSlot(0)), 100, 200, 0);
  EXPECT_EQ(Blits(kItemIconSheet), (std::vector<Blit>{{110, 100, 200}}));
  EXPECT_EQ(Blits(kPlusMarkSheet), (std::vector<Blit>{{kPlusMarkFrame, 112, 179}}));
  EXPECT_TRUE(Blits(kMaxMarkSheet).empty());
  // The level is the image number 19 drawn left-aligned at (x + 29, y - 20).
  const std::vector<Blit> digits = Blits(kDigitSheet);
  // The digits were copied out first because the new frame restarts the log. Drawing the number
  // directly then gives the reference to compare with.
  renderer.BeginFrame();
  g_Grp->DrawImageNumber(kUpgradeNumberFont, 3, 129, 180, 0);
  EXPECT_EQ(digits, Blits(kDigitSheet));
  ASSERT_EQ(digits.size(), 1u);
  EXPECT_EQ(digits[0].frame, 3);

  // At the top level of grade 2 (7 levels) only the "max" mark shows.
  renderer.BeginFrame();
  // Levels count from 0, so the top one is one below the table entry: 6 when the grade has 7.
  inv.m_Slot[0].upgrade = g_EnforceGrade[2] - 1;
  DrawItem(inv, 110, 100, 200, 0);
  EXPECT_EQ(Blits(kMaxMarkSheet), (std::vector<Blit>{{kMaxMarkFrame, 124, 158}}));
  EXPECT_TRUE(Blits(kDigitSheet).empty());
  EXPECT_TRUE(Blits(kPlusMarkSheet).empty());

  // No upgrade, no slot, or an empty slot: the icon alone.
  for (int slot : {-1, 1, 500}) {
    renderer.BeginFrame();
    Put(0, 1, 2, 0);
    // The loop value 1 stands for the case without an upgrade and is swapped for slot 0, which Put
    // has just filled with upgrade 0. The values -1 and 500 are passed on unchanged.
    DrawItem(inv, 1, 10, 20, slot == 1 ? 0 : slot);
    EXPECT_EQ(Quads().size(), 1u) << slot;
  }
}

TEST_F(ItemDrawTest, NamesCarryTheirGradeBadgeExceptStacks) {
  Put(0, 0, 3, 0);
  Put(1, 2, 0, 0);  // the stackable "Blade"
  DrawItemName(inv, 0, 200, 100, 255, 255, 255, 0, true);
  // Grade 3 selects the third frame after the first badge, placed 5 right of and 9 above the given
  // position.
  EXPECT_EQ(Blits(kGradeBadgeSheet), (std::vector<Blit>{{kGradeBadgeFirstFrame + 3, 205, 91}}));

  renderer.BeginFrame();
  DrawItemName(inv, 0, 200, 100, 255, 255, 255, 0, false);
  EXPECT_TRUE(Blits(kGradeBadgeSheet).empty());
  const float single = TextLeft();
  renderer.BeginFrame();
  DrawItemName(inv, 1, 200, 100, 255, 255, 255, 0, true);
  EXPECT_TRUE(Blits(kGradeBadgeSheet).empty());
  // Both names read "Blade", so the 16 pixels come from how a stack is drawn, not from the text
  // width.
  EXPECT_NEAR(TextLeft(), single - 16, 1e-3);

  renderer.BeginFrame();
  DrawItemName(inv, 5, 200, 100, 255, 255, 255, 0, true);  // empty slot
  EXPECT_TRUE(Quads().empty());
}

TEST_F(ItemDrawTest, OptionTextsNameTheOptionAndItsValue) {
  Put(0, 0, 4, 0);
  struct Case {
    int type, value;
    const char* text;
  };
  // Type 6 shows the pattern with two texts: text 125 comes before the value and text 273 after
  // it. Type 255 gives an empty string.
  const Case cases[] = {{0, 25, "T194 +45.0"},     {1, 40, "T162 + 8.0%"}, {2, 20, "T138 + 6.0%"},
                        {3, 25, "T35 + 25.0"},     {4, 20, "T199 + 20.0"}, {5, 25, "T169 + 100.0"},
                        {6, 25, "T125 + 5.0T273"}, {7, 20, "4.0%T234"},    {8, 20, "4.0%T41"},
                        {9, 20, "4.0%T186"},       {255, 20, ""}};
  for (const Case& c : cases) {
    inv.m_Slot[0].optType[2] = static_cast<uint8_t>(c.type);
    inv.m_Slot[0].optValue[2] = c.value;
    EXPECT_STREQ(GetItemOptionText(inv, 0, 2), c.text) << c.type;
  }
  // An option index of 8 and a slot that was never filled both give an empty string, not a null
  // pointer.
  EXPECT_STREQ(GetItemOptionText(inv, 0, 8), "");
  EXPECT_STREQ(GetItemOptionText(inv, 3, 0), "");
}

}  // namespace

namespace {

// The pack's icon sheet against its item table: the frame of every item code is a picture.
TEST(ItemIconContentTest, EveryItemCodeHasItsIconFrame) {
  const char* dir = std::getenv("EV_CONTENT_DIR");
  // A missing variable fails the test, whereas a pack without an item table only skips it.
  ASSERT_NE(dir, nullptr) << "EV_CONTENT_DIR names the generated pack";
  const std::string oldRoot = engine::Files::GetPackageRoot();
  engine::Files::SetPackageRoot(dir);
  if (!engine::Files::PackageFileExists("item.itm")) {
    engine::Files::SetPackageRoot(oldRoot);
    GTEST_SKIP() << "the pack has no item table yet";
  }
  engine::RecordingRenderer renderer;
  ResetRenderGlobals(&renderer);
  CInventory inv;
  ASSERT_GT(inv.LoadItem("item.itm"), 0);
  ASSERT_EQ(g_Grp->LoadSprite(kItemIconSheet, "item/icon"), 1);
  // Frame 0 sets the size that the icon of every item in the table must share.
  const SpriteFrame* gold = g_Grp->GetFrame(kItemIconSheet, 0);
  ASSERT_NE(gold, nullptr);
  for (int i = 0; i < inv.GetItemTableCount(); ++i) {
    const _ITEMDATA& item = *inv.GetItemTableData(i);
    const SpriteFrame* f = g_Grp->GetFrame(kItemIconSheet, GetItemIconFrame(item));
    ASSERT_NE(f, nullptr) << "code " << item.code;
    EXPECT_EQ(f->width, gold->width) << "code " << item.code;
    EXPECT_EQ(f->height, gold->height) << "code " << item.code;
  }
  // The renderer is a local object, so the globals must drop it before it goes out of scope. The
  // package root is process-wide and is put back for the tests that follow.
  ResetRenderGlobals(nullptr);
  engine::Files::SetPackageRoot(oldRoot);
}

}  // namespace

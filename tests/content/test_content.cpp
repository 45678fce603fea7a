// The content check for sprite sheets: every sheet the game loads reads back through Graphics in
// Korean and in English with at least the frames its screens draw, frames lie inside their
// pictures, and the frames whose size or place the screens rely on have it.
#include <string>
#include <vector>

#include "ContentTestUtil.h"
#include "engine/Files.h"
#include "engine/Sprite.h"

namespace {

using contenttest::Box;
using contenttest::ContentTest;
using contenttest::FrameBox;

struct SheetUse {
  int slot;
  const char* name;
  int minFrames;  // the highest frame number a screen draws, plus one
};

// Every sheet with a fixed name that a loader of the game names, and the frames its users draw.
const SheetUse kSheets[] = {
    // Start-up.
    {0, "title", 1},
    {77, "box", 33},
    {805, "ui_loading", 22},
    {853, "friend/ui_friend2", 8},
    {854, "as", 1},
    // Intro step and the lobby/game loading screen.
    {3, "intro/1", 1},
    {4, "intro/5", 1},
    {806, "loading", 16},
    // Title load.
    {1, "touch", 1},
    {2, "lobby/ui_number", 78},
    {3, "regist", 1},
    {4, "login", 1},
    {65, "pause", 5},
    {68, "result", 14},
    {69, "battleitem", 1},
    {71, "finger", 1},
    {75, "dialogbox", 3},
    {79, "battleui", 1},
    {81, "rune", 9},
    {83, "hit_0", 1},
    {84, "attk", 1},
    {85, "ready_0", 1},
    {86, "ready_1", 1},
    {88, "battle_life", 2},
    {89, "number", 63},
    {90, "battleicon", 8},
    {91, "battleicon2", 1},
    {92, "eff_awaken", 1},
    {93, "effectstar", 1},
    {94, "effectblink", 1},
    {95, "shieldbuff1", 1},
    {96, "targeting", 1},
    {97, "skill_icon", 11},
    {98, "levelup", 1},
    {708, "rune_bind", 3},
    {709, "ui_skil", 1},
    {710, "rune_bomb", 1},
    {711, "rune_change", 1},
    {807, "item/icon", 1},
    {808, "item/icon_back", 1},
    {809, "born", 1},
    {814, "ui_combo", 34},
    {818, "herostate/ui_popup_hero", 1},
    {819, "buydia", 1},
    {820, "number2", 32},
    {827, "hit_1", 1},
    {828, "skill_font", 17},
    {829, "skill_getblood", 1},
    {830, "skill_sturn", 1},
    {831, "skill_condmg", 1},
    {832, "skill_condmghit", 1},
    {833, "skill_share", 1},
    {834, "skill_provoke", 1},
    {835, "skill_addattack", 1},
    {836, "skill_share2", 1},
    {837, "skill_addcritical", 1},
    {838, "skill_cold", 1},
    {839, "skill_cold1", 1},
    {840, "skill_cold2", 1},
    {841, "skill_decritical", 1},
    {842, "skill_deattack", 1},
    {843, "skill_reattack", 1},
    {844, "skill_dedefence", 1},
    {845, "skill_defence", 1},
    {846, "unit5eff", 1},
    {855, "ui_popup_pay", 1},
    // Lobby load.
    {3, "shop/ui_shop", 1},
    {4, "shop/ui_shop_card", 1},
    {5, "shop/ui_shop_dia", 1},
    {6, "shop/ui_shop_gold", 1},
    {7, "shop/ui_shop_sp", 1},
    {8, "shop/ui_shop_costume", 1},
    {9, "shop/ui_shop_etc", 1},
    {10, "shop/ui_shop_font", 1},
    {11, "option/ui_option", 7},
    {12, "option/ui_option_font", 28},
    {13, "letter/ui_letter", 1},
    {14, "letter/ui_letter_font", 1},
    {15, "mission/ui_misson", 13},
    {16, "mission/ui_misson_font", 2},
    {17, "mission/ui_misson_day", 8},
    {18, "mission/ui_misson_relay", 1},
    {19, "mission/ui_misson_event", 1},
    {20, "mission/ui_misson_achievement", 15},
    {21, "attend/ui_attend", 16},
    {22, "lobby/ui_back", 1},
    {23, "lobby/ui_button", 50},
    {24, "lobby/ui_button_font", 63},
    {25, "lobby/ui_common", 82},
    {26, "lobby/ui_number", 55},
    {27, "lobby/ui_title", 7},
    {28, "lobby/ui_main_back", 10},
    {29, "lobby/ui_main", 46},
    {30, "lobby/ui_main_font", 14},
    {31, "lobby/ui_technical", 1},
    {32, "lobby/ui_raid", 1},
    {33, "lobby/ui_event", 1},
    {34, "herostate/ui_hero", 23},
    {35, "herostate/ui_herolist", 10},
    {36, "herostate/ui_heroname", 1},
    {37, "herostate/ui_inven", 8},
    {38, "herostate/ui_inven_font", 35},
    {39, "herostate/ui_position", 21},
    {40, "enforce/ui_buildup", 1},
    {41, "enforce/ui_buildup_font", 10},
    {42, "uipop/ui_popup", 44},
    {43, "uipop/ui_popup_attrfont", 1},
    {44, "uipop/ui_popup_font", 1},
    {45, "uipop/ui_popup_make", 1},
    {46, "uipop/ui_popup_upgradefont", 1},
    {54, "story/ui_story", 1},
    {55, "story/ui_story_font", 1},
    {56, "card/ui_shop_card_effect", 1},
    {57, "card/ui_shop_randomcard", 1},
    {58, "card/ui_shop_randomcard_font", 1},
    {59, "arena/ui_arena", 19},
    {60, "arena/ui_arena_font", 27},
    {61, "arena/ui_arena_popup", 38},
    {62, "arena/ui_arena_popup_font", 38},
    {63, "lobby/leaf", 4},
    {64, "lobby/light", 1},
    {87, "battle_shadow", 1},
    {705, "lobby/effect_9", 1},
    {706, "lobby/effect_gold", 4},
    {707, "lobby/effect_dia", 5},
    {816, "uipop/ui_popup_reward", 9},
    {817, "uipop/ui_popup_inven", 1},
    {821, "lobby/ui_raid2", 1},
    {825, "gethero/heroget", 1},
    {847, "uipop/ui_friend", 1},
    {848, "shop/ui_yesno", 1},
    {849, "lobby/ui_popup_story", 1},
    {850, "lobby/ui_popup_lvup", 31},
    {852, "friend/ui_friend", 1},
    {856, "giftcode", 1},
    {858, "lobby/addui", 4},
    // Enforcement effects of the lobby and field menus.
    {47, "enforce/effect_1", 1},
    {48, "enforce/effect_2", 1},
    {49, "enforce/effect_3", 1},
    {50, "enforce/effect_4", 1},
    {51, "enforce/effect_5", 1},
    {52, "enforce/effect_6", 1},
    {53, "enforce/effect_7", 1},
    // Game load, battle and field.
    {66, "battlestarttext", 2},
    {67, "battlelight", 4},
    {703, "gameeffect", 1},
    {815, "ui_controller", 3},
    {80, "battlebg/bg1", 1},
    {80, "battlebg/pvp", 1},
    {82, "rune_effect", 4},
    {99, "battlecount", 1},
    {700, "count", 1},
    {701, "ui_vs", 1},
    {702, "healeffect", 1},
    {851, "ui_boss", 1},
    {70, "eff_awaken", 1},
    {72, "emoticon", 1},
    {73, "cursor", 1},
    {74, "cursor2", 1},
    {78, "fieldui", 31},
    {87, "field_shadow", 1},
    {76, "face/face0", 1},
};

TEST_F(ContentTest, EverySheetLoadsInBothLanguagesWithItsFrames) {
  for (unsigned char korean : {1, 0}) {
    g_Korean = korean;
    for (const SheetUse& use : kSheets) {
      SCOPED_TRACE(std::string(use.name) + (korean ? " (Korean)" : " (English)"));
      ASSERT_EQ(m_graphics.LoadSprite(use.slot, use.name), 1);
      const SpriteSheet* sheet = m_graphics.GetSheet(use.slot);
      EXPECT_GE(sheet->frameCount, use.minFrames);
      int picW = 0, picH = 0;
      ASSERT_TRUE(m_renderer.GetTextureSize(sheet->texture, &picW, &picH));
      for (int i = 0; i < sheet->frameCount; ++i) {
        const SpriteFrame& f = sheet->frames[i];
        EXPECT_GT(f.width, 0) << "frame " << i;
        EXPECT_GT(f.height, 0) << "frame " << i;
        EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.width <= picW && f.y + f.height <= picH)
            << "frame " << i << " lies outside its " << picW << " x " << picH << " picture";
      }
      m_graphics.UnloadSprite(use.slot);
    }
  }
}

TEST_F(ContentTest, SheetsWithWordsSayThemInEachLanguage) {
  // The English twin of a sheet with words is its own picture, not a copy of the Korean one.
  for (const char* name :
       {"box", "pause", "result", "skill_font", "ui_skil", "ui_boss", "lobby/ui_button_font",
        "lobby/ui_title", "option/ui_option_font", "herostate/ui_heroname", "uipop/ui_popup_reward",
        "mission/ui_misson_font", "arena/ui_arena_font", "lobby/ui_main", "lobby/addui"}) {
    SCOPED_TRACE(name);
    std::string korean = name, english = name;
    size_t slash = english.rfind('/');
    english.insert(slash == std::string::npos ? 0 : slash + 1, "en_");
    std::vector<uint8_t> ko, en;
    ASSERT_TRUE(engine::Files::ReadPackageFile(korean + ".png", &ko));
    ASSERT_TRUE(engine::Files::ReadPackageFile(english + ".png", &en));
    EXPECT_NE(ko, en);
  }
}

// Loads a sheet (again, since slots are shared between sheets) and returns its frame, failing the
// test when either is missing.
const SpriteFrame& Frame(Graphics& g, int slot, const char* name, int frame) {
  EXPECT_EQ(g.LoadSprite(slot, name), 1) << name;
  const SpriteFrame* f = g.GetFrame(slot, frame);
  static const SpriteFrame kNone;
  EXPECT_NE(f, nullptr) << name << " frame " << frame;
  return f ? *f : kNone;
}

TEST_F(ContentTest, BoxCellsTileOnTheNineteenPixelGrid) {
  // The boxes are drawn cell by cell at 19-pixel steps with each cell's origin on the grid point.
  for (unsigned char korean : {1, 0}) {
    g_Korean = korean;
    for (int i = 0; i < 9; ++i) {
      const SpriteFrame& f = Frame(m_graphics, 77, "box", i);
      EXPECT_EQ(f.width, 19) << i;
      EXPECT_EQ(f.height, 19) << i;
      EXPECT_EQ(f.centerX, 0) << i;
      EXPECT_EQ(f.centerY, 0) << i;
    }
  }
}

TEST_F(ContentTest, ButtonsCoverTheirTouchAreas) {
  // Where a screen tests a touch area of its own around a drawn button, the button's picture
  // covers that area, so every touch that counts lands on the button.
  struct Case {
    int slot;
    const char* sheet;
    int frame;
    int x, y;  // where the frame is drawn
    Box area;  // the touch area (right and bottom exclusive)
  } cases[] = {
      {77, "box", 25, 350, 335, {307, 319, 389, 346}},      // cloud dialog yes
      {77, "box", 26, 450, 335, {406, 319, 490, 346}},      // cloud dialog no
      {65, "pause", 2, 650, 440, {661, 376, 766, 469}},     // matching cancel
      {75, "dialogbox", 1, 400, 233, {27, 301, 110, 340}},  // conversation skip
  };
  for (unsigned char korean : {1, 0}) {
    g_Korean = korean;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.sheet) + " frame " + std::to_string(c.frame));
      Box drawn = FrameBox(Frame(m_graphics, c.slot, c.sheet, c.frame), c.x, c.y);
      EXPECT_TRUE(contenttest::Contains(drawn, c.area))
          << "drawn at " << drawn.left << "," << drawn.top << " .. " << drawn.right << "," << drawn.bottom;
    }
  }
}

TEST_F(ContentTest, FramesSitWhereTheirScreensPutThem) {
  // The title picture fills the screen from (400, 240).
  Box title = FrameBox(Frame(m_graphics, 0, "title", 0), 400, 240);
  EXPECT_TRUE(contenttest::Contains(title, {0, 0, 800, 480}));
  // The popup buttons (drawn from their top-left corner at y 330) stay inside the 360 x 300
  // popup at (220, 90), and the labels lie exactly over the buttons.
  for (int frame : {39, 40, 41}) {
    SCOPED_TRACE(frame);
    const SpriteFrame& button = Frame(m_graphics, 23, "lobby/ui_button", frame);
    const SpriteFrame& label = Frame(m_graphics, 24, "lobby/ui_button_font", frame);
    for (int x : {250, 345, 350, 440}) {
      Box b = FrameBox(button, x, 330);
      EXPECT_TRUE(contenttest::Contains({220, 90, 580, 390}, b)) << "x " << x;
      Box l = FrameBox(label, x, 330);
      EXPECT_TRUE(contenttest::Contains(b, l));
    }
  }
  // The loading medallion and its flame stay above the tip line (y 300).
  for (int frame = 0; frame < 16; ++frame) {
    Box b = FrameBox(Frame(m_graphics, 806, "loading", frame), 400, 200);
    EXPECT_LE(b.bottom, 292) << frame;
    EXPECT_GE(b.top, 0) << frame;
  }
  // The loading indicator's seven pieces lie left to right on one row, each cap above its piece.
  int lastRight = 0;
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    Box piece = FrameBox(Frame(m_graphics, 805, "ui_loading", i), 400, 410);
    Box lit = FrameBox(Frame(m_graphics, 805, "ui_loading", i + 7), 400, 410);
    Box cap = FrameBox(Frame(m_graphics, 805, "ui_loading", i + 14), 400, 406);
    EXPECT_GE(piece.left, lastRight);
    EXPECT_EQ(piece.left, lit.left);
    EXPECT_LT(cap.bottom, piece.top);
    EXPECT_TRUE(cap.left >= piece.left && cap.right <= piece.right);
    lastRight = piece.right;
  }
  // The HP bar is 41 pixels wide at full HP; runes fit the 61-pixel board cells; status icons
  // fit their 16-pixel grid.
  EXPECT_EQ(Frame(m_graphics, 88, "battle_life", 1).width, 41);
  for (int kind = 0; kind < 8; ++kind) {
    const SpriteFrame& rune = Frame(m_graphics, 81, "rune", kind);
    EXPECT_TRUE(rune.width <= 61 && rune.height <= 61) << kind;
  }
  for (int icon = 0; icon < 11; ++icon) {
    const SpriteFrame& f = Frame(m_graphics, 97, "skill_icon", icon);
    EXPECT_TRUE(f.width <= 16 && f.height <= 16) << icon;
  }
}

TEST_F(ContentTest, ImageNumberSetsHaveTenDigitsAndASeparatorSlot) {
  struct Set {
    int slot;
    const char* sheet;
    int first;
  } sets[] = {
      // Sets the loads register (first frames given by the game).
      {2, "lobby/ui_number", 0},
      {2, "lobby/ui_number", 11},
      {2, "lobby/ui_number", 21},
      {2, "lobby/ui_number", 31},
      {2, "lobby/ui_number", 41},
      {2, "lobby/ui_number", 55},
      {2, "lobby/ui_number", 67},
      {814, "ui_combo", 0},
      {814, "ui_combo", 11},
      {814, "ui_combo", 21},
      {820, "number2", 0},
      {820, "number2", 21},
      {820, "number2", 10},
      {850, "lobby/ui_popup_lvup", 20},
      // The battle's sets on sheet 89, first frames chosen by the content description.
      {89, "number", 0},
      {89, "number", 11},
      {89, "number", 22},
      {89, "number", 33},
      {89, "number", 44},
      {89, "number", 63},
  };
  for (const Set& s : sets) {
    SCOPED_TRACE(std::string(s.sheet) + " from " + std::to_string(s.first));
    ASSERT_EQ(m_graphics.LoadSprite(s.slot, s.sheet), 1);
    const SpriteFrame* zero = m_graphics.GetFrame(s.slot, s.first);
    ASSERT_NE(zero, nullptr);
    for (int d = 1; d <= 10; ++d) {
      const SpriteFrame* f = m_graphics.GetFrame(s.slot, s.first + d);
      ASSERT_NE(f, nullptr) << "frame " << s.first + d;
      // Digits of a set share one height so a number sits on one line.
      if (d < 10) {
        EXPECT_EQ(f->height, zero->height) << "digit " << d;
      }
    }
  }
}

TEST_F(ContentTest, TheEntryFieldPictureIsTheEditBoxSize) {
  engine::Sprite* field = m_graphics.LoadImage("born");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetWidth(), 286);
  EXPECT_EQ(field->GetHeight(), 43);
  m_graphics.UnloadImage(field);
}

}  // namespace

// Sheet loading: the frame table read byte for byte, refused tables, reloading and releasing a
// slot, and the English twins of the sheets that carry text.
#include <string>
#include <vector>

#include "test_graphics_util.h"

namespace {

using rendertest::AniFrame;
using rendertest::RenderTest;

class GraphicsSheetTest : public RenderTest {};

TEST_F(GraphicsSheetTest, ReadsEveryFrameWhateverItsOptionalGroups) {
  // Each flag combination changes the entry's length; a misread one shifts every later frame.
  AniFrame plain{0, 0, 40, 20, 10, 20};
  AniFrame rotate{40, 0, 30, 30, 15, 15, 0x01, {3, -4, 7, 8}};
  AniFrame second{0, 20, 16, 8, 0, 8, 0x10, {}, {1, 2, 3, 4}};
  AniFrame both{70, 0, 12, 14, -2, 300, 0x11, {-5, 6, 0, 0}, {9, 9, 9, 9}};
  AniFrame last{100, 100, 50, 60, 25, 30};
  WriteSheet("fx/sheet", {plain, rotate, second, both, last});

  ASSERT_EQ(g_Grp->LoadSprite(7, "fx/sheet"), 1);
  const SpriteSheet* sheet = g_Grp->GetSheet(7);
  ASSERT_EQ(sheet->frameCount, 5);
  const std::vector<AniFrame> expected = {plain, rotate, second, both, last};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const SpriteFrame* f = g_Grp->GetFrame(7, i);
    ASSERT_NE(f, nullptr);
    const AniFrame& e = expected[i];
    EXPECT_EQ(f->x, e.x);
    EXPECT_EQ(f->y, e.y);
    EXPECT_EQ(g_Grp->GetSpriteSizeX(7, i), e.width);
    EXPECT_EQ(g_Grp->GetSpriteSizeY(7, i), e.height);
    EXPECT_EQ(g_Grp->GetSpriteCenterX(7, i), e.centerX);
    EXPECT_EQ(g_Grp->GetSpriteCenterY(7, i), e.centerY);
    EXPECT_EQ(f->rotateX, (e.flags & 1) ? e.group1[0] : 0);
    EXPECT_EQ(f->rotateY, (e.flags & 1) ? e.group1[1] : 0);
    EXPECT_EQ(f->group2[3], (e.flags & 0x10) ? e.group2[3] : 0);
    EXPECT_EQ(f->sprite.GetTexture(), sheet->texture);
    EXPECT_EQ(f->sprite.GetRectX(), e.x);
    EXPECT_EQ(f->sprite.GetWidth(), e.width);
  }
  // Frames that do not exist measure 0.
  for (int frame : {5, -1, 1000}) {
    EXPECT_EQ(g_Grp->GetSpriteSizeX(7, frame), 0);
    EXPECT_EQ(g_Grp->GetSpriteCenterY(7, frame), 0);
  }
  EXPECT_EQ(g_Grp->GetSpriteSizeX(-1, 0), 0);
  EXPECT_EQ(g_Grp->GetSpriteSizeX(kSheetSlotCount, 0), 0);
}

TEST_F(GraphicsSheetTest, RefusesTablesItCannotFollow) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> negative;
  rendertest::PutBE16(&negative, -3);
  std::vector<uint8_t> tooMany;  // declares 1000 frames, holds one
  rendertest::PutBE16(&tooMany, 1000);
  rendertest::PutAniFrame(&tooMany, AniFrame{0, 0, 8, 8, 0, 0});
  std::vector<uint8_t> cutGroup = rendertest::AniBytes({AniFrame{0, 0, 8, 8, 0, 0, 0x11}});
  cutGroup.resize(cutGroup.size() - 3);  // the second group is cut short
  std::vector<uint8_t> cutInTwo =
      rendertest::AniBytes({AniFrame{0, 0, 8, 8, 0, 0}, AniFrame{8, 0, 8, 8, 0, 0}});
  cutInTwo.resize(cutInTwo.size() - 1);
  const std::vector<Case> cases = {
      {"empty file", {}},
      {"one byte", {0x00}},
      {"zero frames", rendertest::AniBytes({})},
      {"negative count", negative},
      {"count past the end", tooMany},
      {"entry cut inside a group", cutGroup},
      {"last entry cut", cutInTwo},
  };
  rendertest::WritePicture("bad.png", 16, 16);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    package.Write("bad.ani", c.bytes);
    EXPECT_EQ(g_Grp->LoadSprite(3, "bad"), 0);
    EXPECT_EQ(g_Grp->GetSheet(3)->frameCount, 0);
    EXPECT_EQ(renderer.GetTextureCount(), 0);
  }
  // The same table is fine once it is whole.
  package.Write("bad.ani", rendertest::AniBytes({AniFrame{0, 0, 8, 8, 0, 0, 0x11}}));
  EXPECT_EQ(g_Grp->LoadSprite(3, "bad"), 1);
}

TEST_F(GraphicsSheetTest, MissingFilesLeaveTheSlotEmpty) {
  EXPECT_EQ(g_Grp->LoadSprite(5, "nothing/here"), 0);
  // A frame table without its picture: nothing to draw the frames from.
  package.Write("lonely.ani", rendertest::AniBytes({AniFrame{0, 0, 8, 8, 0, 0}}));
  EXPECT_EQ(g_Grp->LoadSprite(5, "lonely"), 0);
  EXPECT_EQ(g_Grp->GetSheet(5)->frameCount, 0);
  EXPECT_EQ(renderer.GetTextureCount(), 0);
  // Slots outside the table are refused, not written.
  WriteSheet("ok", {AniFrame{0, 0, 8, 8, 0, 0}});
  EXPECT_EQ(g_Grp->LoadSprite(-1, "ok"), 0);
  EXPECT_EQ(g_Grp->LoadSprite(kSheetSlotCount, "ok"), 0);
  EXPECT_EQ(renderer.GetTextureCount(), 0);
}

TEST_F(GraphicsSheetTest, ReloadingAndUnloadingReleaseTheOldFrames) {
  WriteSheet("first", {AniFrame{0, 0, 8, 8, 0, 0}, AniFrame{8, 0, 8, 8, 0, 0}});
  WriteSheet("second", {AniFrame{0, 0, 30, 10, 0, 0}});
  ASSERT_EQ(g_Grp->LoadSprite(9, "first"), 1);
  const engine::TextureId firstTexture = g_Grp->GetSheet(9)->texture;
  ASSERT_EQ(g_Grp->LoadSprite(9, "second"), 1);
  EXPECT_EQ(renderer.GetTextureCount(), 1);
  EXPECT_FALSE(renderer.GetTextureSize(firstTexture, nullptr, nullptr));
  EXPECT_EQ(g_Grp->GetSheet(9)->frameCount, 1);
  EXPECT_EQ(g_Grp->GetSpriteSizeX(9, 0), 30);
  EXPECT_EQ(g_Grp->GetSpriteSizeX(9, 1), 0);

  // A failed load into an occupied slot still empties it.
  ASSERT_EQ(g_Grp->LoadSprite(9, "missing"), 0);
  EXPECT_EQ(renderer.GetTextureCount(), 0);

  ASSERT_EQ(g_Grp->LoadSprite(9, "first"), 1);
  g_Grp->UnloadSprite(9);
  EXPECT_EQ(g_Grp->GetSheet(9)->frameCount, 0);
  EXPECT_EQ(renderer.GetTextureCount(), 0);
  g_Grp->SpriteBlt(9, 0, 100, 100, 0);
  EXPECT_TRUE(Quads().empty());
  g_Grp->UnloadSprite(9);  // an empty slot is fine
}

TEST_F(GraphicsSheetTest, EnglishLoadsTheTwinsOfListedSheets) {
  // Only the names the loader should open exist, each with its own frame size.
  WriteSheet("uipop/en_ui_popup_font", {AniFrame{0, 0, 11, 11, 0, 0}});
  WriteSheet("uipop/ui_popup_font", {AniFrame{0, 0, 22, 22, 0, 0}});
  WriteSheet("uipop/ui_popup", {AniFrame{0, 0, 33, 33, 0, 0}});
  WriteSheet("en_box", {AniFrame{0, 0, 44, 44, 0, 0}});

  g_Korean = 0;
  ASSERT_EQ(g_Grp->LoadSprite(1, "uipop/ui_popup_font"), 1);
  EXPECT_EQ(g_Grp->GetSpriteSizeX(1, 0), 11);
  ASSERT_EQ(g_Grp->LoadSprite(2, "uipop/ui_popup"), 1);
  EXPECT_EQ(g_Grp->GetSpriteSizeX(2, 0), 33);
  ASSERT_EQ(g_Grp->LoadSprite(3, "box"), 1);
  EXPECT_EQ(g_Grp->GetSpriteSizeX(3, 0), 44);

  g_Korean = 1;
  ASSERT_EQ(g_Grp->LoadSprite(1, "uipop/ui_popup_font"), 1);
  EXPECT_EQ(g_Grp->GetSpriteSizeX(1, 0), 22);
}

TEST_F(GraphicsSheetTest, LanguageRuleComparesWholeNames) {
  struct Case {
    const char* name;
    const char* english;
  };
  const Case cases[] = {
      {"lobby/ui_main_font", "lobby/en_ui_main_font"},
      {"box", "en_box"},
      {"tutorial/tuto_font7", "tutorial/en_tuto_font7"},
      {"tutorial/tuto_font12", "tutorial/tuto_font12"},  // not in the list
      {"lobby/ui_main_font2", "lobby/ui_main_font2"},    // a longer name is another name
      {"ui_main_font", "ui_main_font"},                  // so is a shorter one
      {"boxes", "boxes"},
  };
  char out[kSheetNameMax];
  for (const Case& c : cases) {
    g_Korean = 0;
    g_Grp->GetLangConvertName(c.name, out, sizeof(out));
    EXPECT_STREQ(out, c.english) << c.name;
    g_Korean = 1;
    EXPECT_FALSE(g_Grp->GetLangConvertName(c.name, out, sizeof(out)));
    EXPECT_STREQ(out, c.name);
  }
  // A name that does not fit the buffer gives nothing rather than a cut name.
  char small[6];
  g_Korean = 0;
  g_Grp->GetLangConvertName("box", small, sizeof(small));
  EXPECT_STREQ(small, "");
}

}  // namespace

// Sheet batches: frames at once, pictures decoded together and made textures in load order at
// the end, and the slots that were reloaded, released or given a broken picture in between.
#include <string>
#include <vector>

#include "engine/Log.h"
#include "test_graphics_util.h"

namespace {

using rendertest::AniFrame;
using rendertest::RenderTest;

class GraphicsBatchTest : public RenderTest {
 protected:
  // A sheet whose picture is `side` texels wide, so its texture tells which file it came from.
  void WriteSized(const std::string& name, int side) {
    WriteSheet(name, {AniFrame{0, 0, 8, 8, 1, 2}, AniFrame{8, 0, 8, 8, 0, 0}}, side, side);
  }
  int TextureSide(int slot) const {
    int w = 0, h = 0;
    if (!renderer.GetTextureSize(g_Grp->GetSheet(slot)->texture, &w, &h)) return 0;
    return w;
  }
};

TEST_F(GraphicsBatchTest, FramesAtOnceTexturesAtTheEndInLoadOrder) {
  // More sheets than the pool has threads, so several decode side by side.
  const int kSheets = 12;
  for (int i = 0; i < kSheets; ++i) WriteSized("s" + std::to_string(i), 16 + i);
  {
    SheetBatch batch;
    for (int i = 0; i < kSheets; ++i) {
      ASSERT_EQ(g_Grp->LoadSprite(100 + i, ("s" + std::to_string(i)).c_str()), 1);
      // The frame table is there for the code that measures frames while it loads.
      EXPECT_EQ(g_Grp->GetSheet(100 + i)->frameCount, 2);
      EXPECT_EQ(g_Grp->GetSpriteCenterY(100 + i, 0), 2);
      EXPECT_EQ(g_Grp->GetSheet(100 + i)->texture, engine::kNoTexture);
    }
    // Loading a sheet the slot already waits for is not a second read.
    EXPECT_EQ(g_Grp->LoadSprite(100, "s0"), 1);
    EXPECT_EQ(renderer.GetTextureCount(), 0);
  }
  ASSERT_EQ(renderer.GetTextureCount(), kSheets);
  engine::TextureId previous = engine::kNoTexture;
  for (int i = 0; i < kSheets; ++i) {
    SCOPED_TRACE(i);
    const SpriteSheet* sheet = g_Grp->GetSheet(100 + i);
    EXPECT_EQ(TextureSide(100 + i), 16 + i);
    // Made in the order the sheets were loaded, as without a batch.
    EXPECT_GT(sheet->texture, previous);
    previous = sheet->texture;
    for (int f = 0; f < 2; ++f) EXPECT_EQ(sheet->frames[f].sprite.GetTexture(), sheet->texture);
  }
  g_Grp->SpriteBlt(100, 1, 50, 50);
  EXPECT_EQ(Quads().size(), 1u);
}

TEST_F(GraphicsBatchTest, SlotsChangedInTheBatchKeepOnlyTheirLastSheet) {
  WriteSized("a", 20);
  WriteSized("b", 30);
  WriteSized("c", 40);
  package.Write("broken.ani", rendertest::AniBytes({AniFrame{0, 0, 8, 8, 0, 0}}));
  package.Write("broken.png", std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3});
  std::vector<std::string> lines;
  engine::LogSink old = engine::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
  {
    SheetBatch outer;
    ASSERT_EQ(g_Grp->LoadSprite(1, "a"), 1);
    ASSERT_EQ(g_Grp->LoadSprite(1, "b"), 1);  // replaces a before it was ever decoded
    ASSERT_EQ(g_Grp->LoadSprite(2, "c"), 1);
    g_Grp->UnloadSprite(2);  // released before the end
    EXPECT_EQ(g_Grp->LoadSprite(3, "nothing"), 0);
    EXPECT_EQ(g_Grp->LoadSprite(4, "broken"), 1);  // only decoding finds it broken
    {
      SheetBatch inner;
      ASSERT_EQ(g_Grp->LoadSprite(5, "c"), 1);
    }
    // An inner batch ending finishes nothing: the outer one decides.
    EXPECT_EQ(g_Grp->GetSheet(5)->texture, engine::kNoTexture);
  }
  engine::SetLogSink(std::move(old));
  EXPECT_EQ(TextureSide(1), 30);
  EXPECT_EQ(g_Grp->GetSheet(2)->frameCount, 0);
  EXPECT_EQ(g_Grp->GetSheet(2)->texture, engine::kNoTexture);
  EXPECT_EQ(TextureSide(5), 40);
  // The broken picture leaves its slot as empty as an unbatched load would, and says so.
  EXPECT_EQ(g_Grp->GetSheet(4)->frameCount, 0);
  EXPECT_EQ(g_Grp->GetSheet(4)->texture, engine::kNoTexture);
  EXPECT_EQ(renderer.GetTextureCount(), 2);
  bool told = false;
  for (const std::string& l : lines)
    told = told || l.find("\"broken\" has no usable picture") != std::string::npos;
  EXPECT_TRUE(told);
  // A stray end is harmless, and loads after the batch are immediate again.
  g_Grp->EndSheetBatch();
  ASSERT_EQ(g_Grp->LoadSprite(6, "a"), 1);
  EXPECT_EQ(TextureSide(6), 20);
}

}  // namespace

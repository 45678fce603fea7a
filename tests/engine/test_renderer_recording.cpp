// The Recording back end: what it logs for each kind of call, how a frame resets the log, and
// its texture bookkeeping.
#include <gtest/gtest.h>

#include <vector>

#include "engine/RecordingRenderer.h"

namespace engine {
namespace {

// Drives a RecordingRenderer directly and reads back what it kept, with a new renderer for each
// test. Drawing and scissor calls go between BeginFrame and EndFrame; each becomes one record,
// whose kind tells which of its fields carry arguments. The log is read through GetLog, while the
// draw count is a separate value that follows finished frames. Textures are made apart from the
// frame's log and are known by id and size.
TEST(RecordingRendererTest, LogsEveryCallInOrderWithItsArguments) {
  RecordingRenderer renderer;
  const TextureId texture = renderer.CreateTexture(32, 16, nullptr);
  renderer.BeginFrame();
  Quad quad;
  quad.texture = texture;
  quad.corner[0] = {1, 2, 3, 4};
  quad.corner[2] = {5, 6, 7, 8};
  quad.opacity = 0.25f;
  quad.color = {1, 0.5f, 0, 1};
  quad.tinted = true;
  quad.tint.colorType = 2;
  renderer.SetScissor(20, 134, 760, 322);
  renderer.DrawQuad(quad);
  renderer.FillRect(0, 0, 800, 480, {0, 0, 0, 175.f / 255});
  renderer.DrawLine(10, 20, 30, 40, 24, {1, 0, 0, 1});
  renderer.ClearScissor();
  renderer.EndFrame();

  const std::vector<DrawRecord>& log = renderer.GetLog();
  // Five calls lie between BeginFrame and EndFrame; making the texture and marking the frame leave
  // no record. This has to be an ASSERT, as the indexing below would run past a shorter log.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0].kind, DrawKind::kSetScissor);
  EXPECT_EQ(log[0].x, 20);
  EXPECT_EQ(log[0].y, 134);
  EXPECT_EQ(log[0].width, 760);
  EXPECT_EQ(log[0].height, 322);

  ASSERT_EQ(log[1].kind, DrawKind::kQuad);
  EXPECT_EQ(log[1].quad.texture, texture);
  EXPECT_EQ(log[1].quad.corner[0].x, 1);
  // A corner's values stand in the order x, y, u, v, so {1, 2, 3, 4} gives v = 4 here and {5, 6,
  // 7, 8} gives u = 7 for corner 2.
  EXPECT_EQ(log[1].quad.corner[0].v, 4);
  EXPECT_EQ(log[1].quad.corner[2].u, 7);
  EXPECT_EQ(log[1].quad.opacity, 0.25f);
  EXPECT_EQ(log[1].quad.color.g, 0.5f);
  EXPECT_TRUE(log[1].quad.tinted);
  EXPECT_EQ(log[1].quad.tint.colorType, 2);

  EXPECT_EQ(log[2].kind, DrawKind::kFillRect);
  EXPECT_EQ(log[2].width, 800);
  EXPECT_EQ(log[2].height, 480);
  EXPECT_FLOAT_EQ(log[2].color.a, 175.f / 255);

  EXPECT_EQ(log[3].kind, DrawKind::kLine);
  EXPECT_EQ(log[3].x, 10);
  EXPECT_EQ(log[3].y, 20);
  EXPECT_EQ(log[3].x2, 30);
  EXPECT_EQ(log[3].y2, 40);
  EXPECT_EQ(log[3].lineWidth, 24);
  EXPECT_EQ(log[3].color.r, 1);

  EXPECT_EQ(log[4].kind, DrawKind::kClearScissor);
  EXPECT_EQ(renderer.GetDrawCallCount(), 3);  // scissor changes draw nothing
}

TEST(RecordingRendererTest, BeginFrameEmptiesTheLogAndKeepsItsStorage) {
  RecordingRenderer renderer;
  const int kCalls = 10000;  // beyond the initial reserve
  renderer.BeginFrame();
  for (int i = 0; i < kCalls; ++i) renderer.FillRect(static_cast<float>(i), 0, 1, 1, {1, 1, 1, 1});
  renderer.EndFrame();
  ASSERT_EQ(renderer.GetLog().size(), static_cast<size_t>(kCalls));
  // Taken once the log has grown to its full size, so that a second frame of as many calls can be
  // held against it: a log that gave up its buffer in BeginFrame would have to grow again.
  const DrawRecord* storage = renderer.GetLog().data();
  const size_t capacity = renderer.GetLog().capacity();

  renderer.BeginFrame();
  EXPECT_TRUE(renderer.GetLog().empty());
  EXPECT_EQ(renderer.GetDrawCallCount(), kCalls);  // the last finished frame until this one ends
  for (int i = 0; i < kCalls; ++i) renderer.FillRect(0, 0, 1, 1, {1, 1, 1, 1});
  renderer.EndFrame();
  EXPECT_EQ(renderer.GetLog().data(), storage);
  EXPECT_EQ(renderer.GetLog().capacity(), capacity);

  // A frame without calls still counts: it takes the draw count from 10000 to 0 and is the third
  // frame.
  renderer.BeginFrame();
  renderer.EndFrame();
  EXPECT_EQ(renderer.GetDrawCallCount(), 0);
  EXPECT_EQ(renderer.GetFrameCount(), 3);
}

TEST(RecordingRendererTest, TexturesAreSizesWithDistinctIds) {
  RecordingRenderer renderer;
  // Four bytes for each of the 3 x 5 pixels, 60 in all.
  const std::vector<uint8_t> pixels(3 * 5 * 4, 255);
  const TextureId a = renderer.CreateTexture(3, 5, pixels.data());
  const TextureId b = renderer.CreateTexture(480, 240, nullptr);
  ASSERT_NE(a, kNoTexture);
  ASSERT_NE(b, kNoTexture);
  EXPECT_NE(a, b);
  int w = 0, h = 0;
  ASSERT_TRUE(renderer.GetTextureSize(a, &w, &h));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 5);
  ASSERT_TRUE(renderer.GetTextureSize(b, &w, &h));
  EXPECT_EQ(w, 480);
  EXPECT_EQ(h, 240);
  EXPECT_EQ(renderer.GetTextureCount(), 2);

  renderer.DestroyTexture(a);
  // Only the result matters from here on; w and h were last checked for b.
  EXPECT_FALSE(renderer.GetTextureSize(a, &w, &h));
  EXPECT_FALSE(renderer.GetTextureSize(kNoTexture, &w, &h));
  EXPECT_EQ(renderer.GetTextureCount(), 1);
  // A destroyed id is not handed out again, so a stale sprite cannot show a newer picture.
  EXPECT_NE(renderer.CreateTexture(1, 1, nullptr), a);

  // A zero or negative side yields kNoTexture.
  EXPECT_EQ(renderer.CreateTexture(0, 10, nullptr), kNoTexture);
  EXPECT_EQ(renderer.CreateTexture(10, -1, nullptr), kNoTexture);

  std::vector<uint8_t> rgba;
  EXPECT_FALSE(renderer.ReadPixels(&rgba, &w, &h));
}

}  // namespace
}  // namespace engine

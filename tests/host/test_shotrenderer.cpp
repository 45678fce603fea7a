// The screenshot run's renderer: pictures always reach the back end, the drawing of a frame only
// when that frame is written.
#include <gtest/gtest.h>

#include <memory>

#include "engine/RecordingRenderer.h"
#include "host/desktop/ShotRenderer.h"

namespace {

void DrawAFrame(engine::Renderer& r, engine::TextureId texture) {
  r.BeginFrame();
  engine::Quad q{};
  q.texture = texture;
  r.DrawQuad(q);
  r.FillRect(0, 0, 10, 10, {1, 0, 0, 1});
  r.DrawLine(0, 0, 5, 5, 1, {1, 1, 1, 1});
  r.SetScissor(0, 0, 4, 4);
  r.ClearScissor();
  r.EndFrame();
}

TEST(ShotRenderer, OnlyTheFramesThatAreWrittenAreDrawn) {
  auto inner = std::make_unique<engine::RecordingRenderer>();
  engine::RecordingRenderer* log = inner.get();
  desktop::ShotRenderer shots(std::move(inner));
  const uint8_t pixel[4] = {1, 2, 3, 4};

  DrawAFrame(shots, shots.CreateTexture(1, 1, pixel));
  const size_t drawn = log->GetLog().size();
  EXPECT_GT(drawn, 0u);

  shots.SetDrawing(false);
  // A picture loaded in a skipped frame is still there for the next written one.
  const engine::TextureId late = shots.CreateTexture(2, 3, pixel);
  DrawAFrame(shots, late);
  EXPECT_EQ(log->GetLog().size(), drawn);
  int w = 0, h = 0;
  EXPECT_TRUE(log->GetTextureSize(late, &w, &h));
  EXPECT_EQ(w * 10 + h, 23);

  shots.SetDrawing(true);
  DrawAFrame(shots, late);
  EXPECT_EQ(log->GetLog().size(), drawn);  // the log holds the last frame only
  EXPECT_EQ(log->GetLog()[0].quad.texture, late);
}

}  // namespace

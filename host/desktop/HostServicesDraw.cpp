// The stand-in host's overlays, drawn over the game's picture: filled panels and labels only, so
// they look the same on the window and in the recorded draw log.
#include "engine/GlyphCache.h"
#include "engine/Renderer.h"
#include "host/desktop/HostServices.h"

namespace desktop {

namespace {

constexpr float kToastFontPx = 18.f;
constexpr float kToastCentreY = 400.f;  // game coordinates, like a phone's toast near the bottom
constexpr float kToastPadX = 16.f;
constexpr float kToastPadY = 8.f;
constexpr engine::Rgba kToastPanel = {0.1f, 0.1f, 0.1f, 0.85f};

// A banner of the phone's usual 320 by 50 shape, thinned to a strip along the bottom edge.
constexpr float kBarWidth = 320.f;
constexpr float kBarHeight = 8.f;
constexpr engine::Rgba kBarColour = {0.55f, 0.55f, 0.6f, 1.f};

constexpr float kAdFontPx = 48.f;
constexpr engine::Rgba kFullAdPanel = {0.15f, 0.2f, 0.35f, 0.92f};

constexpr float kVideoFontPx = 32.f;
constexpr engine::Rgba kVideoPanel = {0.f, 0.f, 0.f, 1.f};
constexpr float kVideoBarX = 250.f, kVideoBarY = 290.f, kVideoBarWidth = 300.f, kVideoBarHeight = 8.f;
constexpr engine::Rgba kVideoBarBack = {0.3f, 0.3f, 0.3f, 1.f};
constexpr engine::Rgba kVideoBarFill = {0.9f, 0.75f, 0.2f, 1.f};

// Labels take engine space (y up); the overlays are laid out in game space (y down).
float ToEngineY(float gameY) {
  return static_cast<float>(engine::kDesignHeight) - gameY;
}

}  // namespace

void HostServices::SetUpLabels() {
  const std::string_view face = engine::kDefaultFaceName;
  m_toastLabel.SetSystemFont(face, kToastFontPx);
  m_toastLabel.SetAnchor(0.5f, 0.5f);
  m_toastLabel.SetLineAlign(1);
  m_toastLabel.SetPosition(engine::kDesignWidth / 2.f, ToEngineY(kToastCentreY));
  m_adLabel.SetSystemFont(face, kAdFontPx);
  m_adLabel.SetAnchor(0.5f, 0.5f);
  m_adLabel.SetPosition(engine::kDesignWidth / 2.f, engine::kDesignHeight / 2.f);
  m_adLabel.SetText("AD");
  m_videoLabel.SetSystemFont(face, kVideoFontPx);
  m_videoLabel.SetAnchor(0.5f, 0.5f);
  m_videoLabel.SetPosition(engine::kDesignWidth / 2.f, engine::kDesignHeight / 2.f);
  m_videoLabel.SetText("VIDEO");
}

void HostServices::Draw(engine::Renderer& renderer) {
  const float width = static_cast<float>(engine::kDesignWidth);
  const float height = static_cast<float>(engine::kDesignHeight);
  if (m_barBanner)
    renderer.FillRect((width - kBarWidth) / 2.f, height - kBarHeight, kBarWidth, kBarHeight, kBarColour);
  if (m_toastLeft > 0) {
    const float panelW = m_toastLabel.GetRenderedWidth() + 2.f * kToastPadX;
    const float panelH = m_toastLabel.GetRenderedHeight() + 2.f * kToastPadY;
    renderer.FillRect((width - panelW) / 2.f, kToastCentreY - panelH / 2.f, panelW, panelH, kToastPanel);
    m_toastLabel.Render(renderer);
  }
  if (m_fullAdLeft > 0) {
    renderer.FillRect(0.f, 0.f, width, height, kFullAdPanel);
    m_adLabel.Render(renderer);
  }
  if (m_videoLeft > 0) {
    renderer.FillRect(0.f, 0.f, width, height, kVideoPanel);
    m_videoLabel.Render(renderer);
    const float played = static_cast<float>(kVideoFrames - m_videoLeft) / static_cast<float>(kVideoFrames);
    renderer.FillRect(kVideoBarX, kVideoBarY, kVideoBarWidth, kVideoBarHeight, kVideoBarBack);
    renderer.FillRect(kVideoBarX, kVideoBarY, kVideoBarWidth * played, kVideoBarHeight, kVideoBarFill);
  }
}

}  // namespace desktop

// The shop's frame step: the control table, the card row following its scroller, and one step of
// the reveal's animation per frame.
#include "render/CUICtrl.h"
#include "shop/CShop.h"

namespace {

constexpr int kVeilStep = 20, kVeilMax = 200;
constexpr int kFadeStep = 20, kFadeMax = 255;
constexpr int kGlowStep = 20, kGlowMax = 60;
constexpr float kSqueezeStep = 0.05f, kSqueezeMin = 0.1f;
constexpr float kBurstStart = 0.3f, kBurstStep = 0.3f, kBurstStep2 = 0.5f;
constexpr int kAlphaStep = 20, kAlphaShown = 254;

}  // namespace

void CShop::Process() {
  if (m_pUI == nullptr) return;
  m_pUI->Process();
  PlaceCards();
  switch (m_RevealState) {
    case kRevealNone:
      return;
    case kRevealVeil:
      m_VeilAlpha += kVeilStep;
      if (m_VeilAlpha >= kVeilMax) {
        m_VeilAlpha = kVeilMax;
        m_RevealState = kRevealFade;
      }
      return;
    case kRevealFade:
      m_Fade += kFadeStep;
      if (m_Fade >= kFadeMax) {
        m_Fade = kFadeMax;
        ++m_RevealState;
      }
      return;
    case kRevealGlow:
      m_GlowCount += kGlowStep;
      if (m_GlowCount >= kGlowMax) {
        m_GlowCount = kGlowMax;
        ++m_RevealState;
      }
      return;
    case kRevealShrink:
      m_Scale -= kSqueezeStep;
      if (m_Scale <= kSqueezeMin) {
        m_Scale = kSqueezeMin;
        m_RevealState = kRevealGrow;
      }
      return;
    case kRevealGrow:
      m_Scale += kSqueezeStep;
      if (m_Scale >= 1.f) {
        m_Scale = 1.f;
        ++m_RevealState;
      }
      return;
    case kRevealBurstSet:
      m_Scale = m_Scale2 = kBurstStart;
      m_Alpha = 0;
      m_RevealState = kRevealBurst;
      return;
    case kRevealBurst:
      m_Scale += kBurstStep;
      m_Scale2 += kBurstStep2;
      m_Alpha += kAlphaStep;
      if (m_Alpha > kAlphaShown) {
        m_Alpha = 255;
        m_RevealState = kRevealShown;
        ShowRevealButtons();
      }
      return;
    case kRevealShown:
      // The group's cards fly out one path point a frame.
      if (m_RevealFrames < kCardPathMax) ++m_RevealFrames;
      return;
    default:
      // The waits between the moving steps: one frame each at full size.
      if (m_RevealState < kRevealGlow) m_Scale = 1.f;
      ++m_RevealState;
      return;
  }
}

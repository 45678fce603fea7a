// The leaves the evening wind carries over the lobby's plaza: one starts every 50 frames at a
// random point of the middle line, drifts right and down, and fades out.
#include <cmath>
#include <cstdlib>

#include "lobby/CGameLobby.h"
#include "render/Graphics.h"

namespace {

constexpr int kLeafSheet = 63;  // "lobby/leaf"
constexpr int kLeafFrames = 4;
constexpr int kLeafEvery = 50;
constexpr int kLeafStartY = 240;
constexpr int kLeafColumns = 20;
constexpr int kLeafColumnStep = 40;
constexpr int kLeafLife = 150;
constexpr int kLeafFade = 40;
constexpr float kDriftX = 1.1f, kDriftY = 0.7f, kSway = 6.f;

}  // namespace

void CGameLobby::ProcessLeaves() {
  if (m_Frame % kLeafEvery == 0) {
    for (Leaf& leaf : m_Leaves) {
      if (leaf.age > 0) continue;
      leaf.age = 1;
      leaf.x = static_cast<float>((lrand48() % kLeafColumns) * kLeafColumnStep);
      leaf.y = static_cast<float>(kLeafStartY);
      leaf.frame = static_cast<int>(lrand48() % kLeafFrames);
      break;
    }
  }
  for (Leaf& leaf : m_Leaves) {
    if (leaf.age <= 0) continue;
    leaf.x += kDriftX;
    leaf.y += kDriftY;
    if (++leaf.age > kLeafLife) leaf.age = 0;
  }
}

void CGameLobby::DrawLeaves() {
  for (const Leaf& leaf : m_Leaves) {
    if (leaf.age <= 0) continue;
    const int left = kLeafLife - leaf.age;
    const int alpha = left < kLeafFade ? 255 * left / kLeafFade : 255;
    const float sway = kSway * std::sin(static_cast<float>(leaf.age) * 0.08f);
    g_Grp->SpriteBlt2(kLeafSheet, leaf.frame, static_cast<int>(leaf.x + sway), static_cast<int>(leaf.y),
                      alpha, 0, 0, 0);
  }
}

// The mission banner at the top left of the field: sliding in and out, popping up for a while
// when a mission is given or completed, and the two marks that show and hide it.
#include "data/CMissionCtrl.h"

#include <algorithm>

namespace {

constexpr int kBannerStep = 10;        // pixels per frame
constexpr int kBannerPopFrames = 180;  // a popped banner stays this long
// The marks beside the banner: show (while hidden) and hide (while shown).
constexpr int kMarkTop = 101, kMarkBottom = 126;
constexpr int kShowMarkLeft = 1, kShowMarkRight = 19;
constexpr int kHideMarkLeft = 131, kHideMarkRight = 155;

bool Within(int v, int low, int high) {
  return v >= low && v <= high;
}

}  // namespace

void CMissionCtrl::PopBanner() {
  if (bannerState != kBannerHidden) return;
  bannerState = kBannerPopping;
  bannerTimer = 0;
}

void CMissionCtrl::Process() {
  switch (bannerState) {
    case kBannerHiding:
      bannerY = std::max(bannerY - kBannerStep, kBannerHiddenY);
      if (bannerY == kBannerHiddenY) bannerState = kBannerHidden;
      break;
    case kBannerShowing:
      bannerY = std::min(bannerY + kBannerStep, 0);
      if (bannerY == 0) bannerState = kBannerShown;
      break;
    case kBannerPopping:
      if (bannerTimer < kBannerPopFrames) {
        ++bannerTimer;
        bannerY = std::min(bannerY + kBannerStep, 0);
        break;
      }
      bannerY = std::max(bannerY - kBannerStep, kBannerHiddenY);
      if (bannerY == kBannerHiddenY) {
        bannerState = kBannerHidden;
        bannerTimer = 0;
      }
      break;
    default:
      break;
  }
}

bool CMissionCtrl::TouchBanner(int x, int y) {
  if (!Within(y, kMarkTop, kMarkBottom)) return false;
  if (bannerState == kBannerHidden && Within(x, kShowMarkLeft, kShowMarkRight)) {
    bannerState = kBannerShowing;
    return true;
  }
  if (bannerState == kBannerShown && Within(x, kHideMarkLeft, kHideMarkRight)) {
    bannerState = kBannerHiding;
    return true;
  }
  return false;
}

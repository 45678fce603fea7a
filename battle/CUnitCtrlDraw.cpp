// Drawing the units: each frame's layers with the hidden ones hung on them as children, the
// marks around a battle unit (shadow, share, guard, ready aura, awakening, statuses) and the
// field units under the map view.
#include <algorithm>

#include "battle/BattleSheets.h"
#include "battle/CFireCtrl.h"
#include "battle/CUnitCtrl.h"
#include "data/DataGlobals.h"
#include "render/Graphics.h"

namespace {

// Turns the current motion frame of each unit into sprite draws, reading the unit records without
// changing them. Battle and field drawing both end in DrawMotionFrame, which for each visible
// layer finds the sheet, hangs the child parts on it, draws it and takes the parts off again. The
// rotation fields of g_Grp are shared by these steps, so they are set just before use and put back
// afterwards. Blinking and looping marks take their phase from g_ProcTimer, so they need no state
// per unit.
constexpr int kChildDepthMax = 3;
// The drawing parameter of a layer picks a hue: bit 0 red, bit 1 green, bit 2 blue.
constexpr int kTintBits = 0x7;
constexpr int kTintColour = 160;

// Sheets of the marks around a battle unit.
constexpr int kShadowSheet = 87;
constexpr int kReadySheetSmall = 85;
constexpr int kReadySheetLarge = 86;
constexpr int kGuardSheet = 95;
constexpr int kStatusIconSheet = 97;
constexpr int kShareIcon = 3;
constexpr int kReadyMedium = 5, kReadyLarge = 9;
constexpr int kGuardBlinkFrames = 8;
constexpr int kAnimHold = 3;
constexpr int kIconColumns = 4, kIconSpacing = 16;
constexpr int kShareMarkDrop = 10;

// Status overlays drawn over the unit while the status runs.
struct StatusSheet {
  int status, sheet;
};
// The first numbers are the kStatus kinds: chill, frozen, stun, poison, provoke and counter.
// Overlays are drawn in table order, so a later one covers an earlier one.
constexpr StatusSheet kStatusSheets[] = {{6, 839}, {7, 827}, {8, 830}, {9, 831}, {15, 834}, {16, 843}};
constexpr int kUnit5Sheet = 846;

// A frame that cycles through a sheet's frames, `hold` steps each.
int AnimFrame(int slot, int hold) {
  const SpriteSheet* sheet = g_Grp != nullptr ? g_Grp->GetSheet(slot) : nullptr;
  if (sheet == nullptr || sheet->frameCount <= 0) return 0;
  // With a hold of 3 and 4 frames, timer 10 shows frame 3 and timer 12 is back at frame 0. Units
  // showing the same sheet animate in step.
  return (g_ProcTimer / hold) % sheet->frameCount;
}

// The status icon of a status kind with its value, -1 when it shows none.
int StatusIcon(int kind, int value) {
  switch (kind) {
    case 6:
      return 0;
    case 7:
      return 1;
    case 9:
      return 2;
    case 10:
      return 3;
    case 11:
      return value > 0 ? 5 : 4;
    case 12:
      // The sign picks the icon: a value of 20 gives 7, -20 gives 6, and 0 shows none.
      return value > 0 ? 7 : (value < 0 ? 6 : -1);
    case 13:
      return value > 0 ? 9 : (value < 0 ? 8 : -1);
    case 15:
      return 10;
    default:
      return -1;
  }
}

}  // namespace

// Both flags are needed: an awakened unit goes on using its normal sheets while hasAwakenSheets is
// 0.
int CUnitCtrl::GetLayerSheet(int row, int code) const {
  const _UNITDATA& u = units[row];
  return GetFormSheet(row, code, u.awakened && u.hasAwakenSheets);
}

// A sprite code packs the sheet offset and the frame: dividing by kSheetCodeBase gives the offset,
// the remainder is the frame. With spriteBase 118, offset 2 is slot 120, or 420 in the awakened
// form. A result of -1 means there is no sheet to draw.
int CUnitCtrl::GetFormSheet(int row, int code, bool awakened) const {
  const _UNITDATA& u = units[row];
  if (u.spriteBase < 0 || code < 0) return -1;
  const int offset = code / kSheetCodeBase;
  if (offset >= kImageGroupSlots) return -1;
  // In normal form only the body and weapon (offsets 0 and 1) move to the single slots: group 2
  // uses 312 and 302. Effect sheets still come from the unit's group.
  if (IsArenaOpponent(row) && !awakened && offset <= 1 && u.imageGroup >= 0)
    return offset == 0 ? kArenaBodySlot + u.imageGroup : kArenaWeaponSlot + u.imageGroup;
  return u.spriteBase + offset + (awakened ? kAwakenedSlotOffset : 0);
}

void CUnitCtrl::DrawLayer(int sheet, int frame, const _MOTIONLAYER& layer, int x, int y, bool mirror,
                          int alpha, int angle) {
  if (g_Grp == nullptr || sheet < 0) return;
  Graphics& grp = *g_Grp;
  grp.m_RotateAngle = angle;
  grp.m_RotateCenterX = -layer.pivotX;
  grp.m_RotateCenterY = -layer.pivotY;
  // Param 5 tints red and blue; 8 has none of the three bits and a negative value is ruled out, so
  // both draw untinted.
  const int tint = layer.param > 0 ? layer.param & kTintBits : 0;
  // The plain blits take no alpha or colour, so a faded or tinted layer has to go through
  // SpriteBlt2.
  if (alpha >= 255 && tint == 0) {
    if (mirror)
      grp.SpriteBltH(sheet, frame, static_cast<float>(x), static_cast<float>(y));
    else
      grp.SpriteBlt(sheet, frame, static_cast<float>(x), static_cast<float>(y), 0);
  } else {
    int effect = 0;
    if (tint & 1) effect |= kEffectRed;
    if (tint & 2) effect |= kEffectGreen;
    if (tint & 4) effect |= kEffectBlue;
    // The flipped frame keeps its rectangle: move it so that its mirrored origin lands on x.
    const int px = mirror ? x - grp.GetSpriteSizeX(sheet, frame) + 2 * grp.GetSpriteCenterX(sheet, frame) : x;
    grp.SpriteBlt2(sheet, frame, px, y, std::clamp(alpha, 0, 255), effect, kTintColour,
                   mirror ? kFlipHorizontal : 0);
  }
  // Put back so that the next sprite drawn doesn't inherit this layer's angle and pivot.
  grp.m_RotateAngle = 0;
  grp.m_RotateCenterX = grp.m_RotateCenterY = kRotateCenterUnset;
}

void CUnitCtrl::AttachChildren(int row, const _MOTIONFRAME& frame, const _MOTIONLAYER& parent, bool mirror,
                               int alpha, int depth) {
  // Depth runs from 0 to 2, so parts hang at most three levels below a drawn layer, and a child
  // list that leads back to itself still ends.
  if (g_Grp == nullptr || parent.childCount <= 0 || depth >= kChildDepthMax) return;
  const _UNITDATA& u = units[row];
  const int parentSheet = GetLayerSheet(row, parent.spriteCode);
  if (parentSheet < 0) return;
  const int parentFrame = parent.spriteCode % kSheetCodeBase;
  const int16_t* children = u.motion.GetChildren(parent);
  bool recorded = false;
  for (int i = 0; i < parent.childCount; ++i) {
    const _MOTIONLAYER* child = u.motion.GetLayer(frame, children[i]);
    if (child == nullptr) continue;
    const int childSheet = GetLayerSheet(row, child->spriteCode);
    if (childSheet < 0) continue;
    // The child's own parts hang on it before it hangs on its parent.
    AttachChildren(row, frame, *child, mirror, alpha, depth + 1);
    // This must come after the recursive call, which uses the same two fields and leaves them
    // unset once it has attached parts.
    g_Grp->m_RotateCenterX = -child->pivotX;
    g_Grp->m_RotateCenterY = -child->pivotY;
    g_Grp->AddChild(parentSheet, parentFrame, childSheet, child->spriteCode % kSheetCodeBase, i,
                    child->childX, child->childY, 0, std::clamp(alpha, 0, 255), mirror);
    // One entry per parent is enough however many children it has, because RemoveAllChildren
    // clears them together.
    if (!recorded && m_AttachedCount < kAttachedMax) {
      m_Attached[m_AttachedCount++] = Attached{parentSheet, parentFrame};
      recorded = true;
    }
  }
  g_Grp->m_RotateCenterX = g_Grp->m_RotateCenterY = kRotateCenterUnset;
}

void CUnitCtrl::DrawMotionFrame(int row, int motionIndex, int frameIndex, int x, int y, bool mirror,
                                int alpha, int angle) {
  if (!ValidRow(row) || g_Grp == nullptr) return;
  const _UNITDATA& u = units[row];
  const _MOTIONFRAME* frame = u.motion.GetFrame(motionIndex, frameIndex);
  if (frame == nullptr) return;
  for (int i = 0; i < frame->layerCount; ++i) {
    const _MOTIONLAYER* layer = u.motion.GetLayer(*frame, i);
    // A hidden layer isn't drawn by itself; it shows only if a drawn layer lists it among its
    // children.
    if (layer->hidden == 1) continue;
    const int sheet = GetLayerSheet(row, layer->spriteCode);
    if (sheet < 0) continue;
    m_AttachedCount = 0;
    AttachChildren(row, *frame, *layer, mirror, alpha, 0);
    DrawLayer(sheet, layer->spriteCode % kSheetCodeBase, *layer, mirror ? x - layer->x : x + layer->x,
              y + layer->y, mirror, alpha, angle);
    // Children hang on a sheet frame, not on a row, and rows with the same unit can share sheets.
    // Left attached, they would show up again wherever that frame is drawn next.
    for (int k = 0; k < m_AttachedCount; ++k)
      g_Grp->RemoveAllChildren(m_Attached[k].sheet, m_Attached[k].frame);
    m_AttachedCount = 0;
  }
}

void CUnitCtrl::Unit_BattleDraw(int row, int side) {
  if (!ValidRow(row) || g_Grp == nullptr) return;
  const _UNITDATA& u = units[row];
  if (u.unitId < 0 || u.motion.Empty() || u.spriteBase < 0) return;
  const bool alive = u.action != kActionDead;
  // Heroes keep full opacity when dead. In other rows deathAlpha falls by 25 a step once the death
  // motion has ended, so from 255 the unit is gone after 11 steps.
  const int alpha = row >= kHeroRows ? u.deathAlpha : 255;
  if (alpha <= 0) return;
  Graphics& grp = *g_Grp;
  // These marks come before the unit's own layers and so lie beneath it; the aura, awakening and
  // status marks further down are drawn over it.
  if (alive) {
    grp.SpriteBlt(kShadowSheet, 0, static_cast<float>(u.x), static_cast<float>(u.y), 0);
    if (side >= 0 && side < 2 && g_ShareDemageIndex[side] != -1)
      grp.SpriteBlt(kStatusIconSheet, kShareIcon, static_cast<float>(u.x),
                    static_cast<float>(u.y + kShareMarkDrop), 0);
    // On for 8 timer steps and off for 8: timer 0..7 shows the mark, 8..15 hides it.
    if (u.guardTurns > 0 && (g_ProcTimer / kGuardBlinkFrames) % 2 == 0)
      grp.SpriteBlt(kGuardSheet, 0, static_cast<float>(u.x), static_cast<float>(u.y - u.height / 2), 0);
  }
  DrawMotionFrame(row, GetMotionSlot(row), u.frameIndex, u.x, u.y, IsMirrored(row), alpha, u.angle);
  // Drawn before the return for dead units, so missiles already in flight stay visible while their
  // owner plays its death.
  if (g_FireCtrl != nullptr) g_FireCtrl->Draw(this, row);
  if (!alive) return;
  if (u.readyCount > 0) {
    // Counts 1..4 show frame 0 of the small sheet, 5..8 its frame 1, and from 9 on the large sheet
    // runs as an animation.
    const int sheet = u.readyCount >= kReadyLarge ? kReadySheetLarge : kReadySheetSmall;
    const int frame =
        u.readyCount >= kReadyLarge ? AnimFrame(sheet, kAnimHold) : (u.readyCount >= kReadyMedium ? 1 : 0);
    grp.SpriteBlt(sheet, frame, static_cast<float>(u.x), static_cast<float>(u.y), 0);
  }
  if (u.awakened)
    grp.SpriteBlt(kAwakenSheet, AnimFrame(kAwakenSheet, kAnimHold), static_cast<float>(u.x),
                  static_cast<float>(u.y), 0);
  DrawStatus(row, u.x, u.y);
}

// Relies on the caller for a valid row and a non-null g_Grp, as Unit_BattleDraw ensures.
void CUnitCtrl::DrawStatus(int row, int x, int y) {
  const _UNITDATA& u = units[row];
  Graphics& grp = *g_Grp;
  for (const StatusSheet& s : kStatusSheets)
    if (IsStatusOn(u, s.status))
      grp.SpriteBlt(s.sheet, AnimFrame(s.sheet, kAnimHold), static_cast<float>(x), static_cast<float>(y), 0);
  if (u.unit5Effect != 0 && IsStatusOn(u, kStatusDefence))
    grp.SpriteBlt(kUnit5Sheet, AnimFrame(kUnit5Sheet, kAnimHold), static_cast<float>(x),
                  static_cast<float>(y), 0);
  // Icons in rows of four above the unit's head.
  const int height = u.awakened ? u.awakenedHeight : u.height;
  // Counts only icons really drawn, so statuses without an icon leave no gap in the rows.
  int shown = 0;
  for (int kind = 0; kind < kUnitStatusCount; ++kind) {
    if (!IsStatusOn(u, kind)) continue;
    const int icon = StatusIcon(kind, u.effectValue[kind]);
    if (icon < 0) continue;
    // The four columns lie at x - 24, x - 8, x + 8 and x + 24, centred on the unit; the fifth icon
    // starts a new row 16 pixels higher.
    const int ix = x - kIconSpacing * (kIconColumns - 1) / 2 + kIconSpacing * (shown % kIconColumns);
    const int iy = y - height - kIconSpacing * (shown / kIconColumns);
    grp.SpriteBlt(kStatusIconSheet, icon, static_cast<float>(ix), static_cast<float>(iy), 0);
    ++shown;
  }
}

void CUnitCtrl::Draw() {
  const int used = std::clamp(unitCount, 0, kUnitMax);
  // Rows are drawn in ascending order, whatever their y, so a higher row covers a lower one where
  // they overlap.
  for (int row = 0; row < used; ++row)
    if (units[row].unitId >= 0 && !units[row].hidden) Unit_Draw(row);
}

void CUnitCtrl::Unit_Draw(int row) {
  if (!ValidRow(row) || g_Grp == nullptr) return;
  const _UNITDATA& u = units[row];
  if (u.unitId < 0 || u.motion.Empty() || u.spriteBase < 0) return;
  // The scroll is added to map pixels: a unit at x 500 with a scroll of -200 appears at 300.
  // Without a linked view, map and screen positions are the same.
  const int sx = m_FieldLink.scrollX != nullptr ? *m_FieldLink.scrollX : 0;
  const int sy = m_FieldLink.scrollY != nullptr ? *m_FieldLink.scrollY : 0;
  g_Grp->SpriteBlt(kShadowSheet, 0, static_cast<float>(u.x + sx), static_cast<float>(u.y + sy), 0);
  DrawMotionFrame(row, GetMotionSlot(row), u.frameIndex, u.x + sx, u.y + sy, false, 255, u.angle);
}

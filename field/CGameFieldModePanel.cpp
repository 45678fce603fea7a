// The field's party panel: the leader's card (face, weapon kind, name, level, hit-point and
// experience bars) and the cards of party places 1..3, and the hit points a hero that never
// fought is given on entering the field.
#include <algorithm>
#include <cstdio>

#include "battle/MotionData.h"
#include "data/CInventory.h"
#include "data/CUnitSlot.h"
#include "data/CUnitSlotGlobals.h"
#include "data/CUnitSlotStat.h"
#include "data/DataFileCtrl.h"
#include "data/ItemTable.h"
#include "data/ListData.h"
#include "engine/Log.h"
#include "field/CGameFieldMode.h"
#include "render/CUICtrl.h"
#include "render/Font.h"
#include "render/Graphics.h"

namespace {

// Frames of "fieldui".
constexpr int kLeaderCardFrame = 0, kMemberCardFrame = 7, kExpFillFrame = 8, kEmptyFaceFrame = 9,
              kHpFillFrame = 22, kLongBackFrame = 23, kShortBackFrame = 24;
// Heroes 0..3 count from the first base and heroes 4..8 from the later one, so the faces are
// frames 14..17 and 26..30. The weapon marks lie between them: kinds 1..4 added to 17 give frames
// 18..21.
constexpr int kFirstFaceFrame = 14, kLaterFaceFrame = 22, kWeaponMarkFrame = 17;
constexpr int kFirstLaterHero = 4, kLastFacedHero = 8;
constexpr int kWeaponKinds = 4;

// The full width also chooses the back: DrawBar takes the long back when it equals kBarLeader and
// the short one otherwise. A bar of another length would get the short back.
constexpr int kBarLeader = 94, kBarMember = 47, kBarHeight = 6, kBarBackInset = 2;
// The leader's card at the top left.
constexpr int kLeaderX = 6, kLeaderY = 6;
// Offsets from the card's corner at (6, 6), so the face goes to (44, 45) and the weapon mark to
// (64, 64).
constexpr int kLeaderFaceX = 38, kLeaderFaceY = 39, kLeaderMarkX = 58, kLeaderMarkY = 58;
constexpr int kLeaderBarX = 72, kLeaderHpY = 36, kLeaderExpY = 52;
constexpr int kLeaderNameY = 29, kLeaderLevelX = 190;
// Cards of places 1..3 along the bottom, right of the field buttons.
constexpr int kMemberX[] = {380, 480, 580};
// For the member cards the DX values are added to the card's place in kMemberX, while the Y values
// are screen rows already.
constexpr int kMemberCardY = 414;
constexpr int kMemberFaceDX = 21, kMemberFaceY = 443;
constexpr float kMemberFaceScale = 0.8f;
constexpr int kMemberBarDX = 42, kMemberHpY = 426, kMemberExpY = 444, kMemberLevelY = 468;

constexpr int kNameSize = 14, kLevelSize = 13, kDefaultSize = 16;

// The roster's weapon kind of a hero; when it has none, that of the weapon it wears, and then
// that of its battle unit.
int WeaponKind(const _UNITSLOT& s, int unitKind) {
  // A roster value outside 1..4 counts as none and falls through to the worn weapon.
  if (s.weaponKind >= 1 && s.weaponKind <= kWeaponKinds) return s.weaponKind;
  const _ITEMDATA* weapon =
      g_Invetory != nullptr ? g_Invetory->GetItemDataFromSlot(s.equip[kEquipWeapon]) : nullptr;
  // The worn weapon's kind is tested from below only, and unitKind may be -1, so the caller checks
  // the range before it picks a frame.
  return weapon != nullptr && weapon->weaponKind >= 1 ? weapon->weaponKind : unitKind;
}

int FaceFrame(int hero) {
  // Hero 2 gives frame 16 and hero 5 gives frame 27. A number outside 0..8 gets the empty face, so
  // no frame is taken from outside the two runs.
  if (hero < 0 || hero > kLastFacedHero) return kEmptyFaceFrame;
  return hero < kFirstLaterHero ? hero + kFirstFaceFrame : hero + kLaterFaceFrame;
}

// A bar's back and its fill cut to `width` (no fill at 0; nothing at all without a maximum).
void DrawBar(int x, int y, int width, int full, int fillFrame) {
  // BarWidth and ExpBarWidth answer -1 when there is no range to measure against. That hides the
  // back as well, while a width of 0 still shows an empty bar.
  if (width < 0) return;
  // The back starts 2 pixels left of and above the fill, so x and y name the fill's corner, not
  // the back's.
  g_Grp->SpriteBlt(kFieldUiSheet, full == kBarLeader ? kLongBackFrame : kShortBackFrame,
                   static_cast<float>(x - kBarBackInset), static_cast<float>(y - kBarBackInset));
  if (width > 0) g_Grp->SpriteBlt4(kFieldUiSheet, fillFrame, x, y, 0, 0, width, kBarHeight, kOpaque, 0, 0, 0);
}

// Leaves the font at the given size, so a caller has to set the size again when it has finished
// its card.
void DrawLevel(int level, int x, int y, int size, int align) {
  if (g_Font == nullptr) return;
  // The longest int takes 11 characters, which with "Lv." and the ending zero makes 15.
  char text[16];
  std::snprintf(text, sizeof text, "Lv.%d", level);
  g_Font->SetSize(size);
  g_Font->DrawText(text, static_cast<float>(x), static_cast<float>(y), align, 255, 214, 110, 255);
}

// What the field takes from a hero's battle unit file: its hit points at `level` (-1 when the
// file is not there or holds none) and the kind of weapon it wields (-1 when unknown).
struct HeroUnit {
  int hp = -1;
  int weaponKind = -1;
};

// Opens and reads the hero's whole motion file on each call, so it belongs in loading steps and
// not in drawing. Both fields keep their -1 when the file can't be opened.
HeroUnit ReadHeroUnit(int hero, int level) {
  HeroUnit out;
  char file[96];
  // The hero number appears twice in the path: hero 3 reads unit/battle/battle3/battle_3_n.mot.
  std::snprintf(file, sizeof file, "unit/battle/battle%d/battle_%d_n.mot", hero, hero);
  DataFileCtrl reader;
  if (!reader.Open(file)) return out;
  CMotionData motions;
  _UNITSTAT stat{};
  // One read fills the motions and the stats. The motions are dropped on return, and just the
  // stats are used.
  ReadMotionFile(reader, file, &motions, &stat);
  // A level below 1 is read as level 1. A result of 0 or less counts as no hit points and leaves
  // hp at -1.
  const int hp = GetStatAtLevel(stat, kStatHp, std::max(level, 1));
  if (hp > 0) out.hp = hp;
  if (stat.kept[1] >= 1 && stat.kept[1] <= kWeaponKinds) out.weaponKind = stat.kept[1];
  return out;
}

}  // namespace

// Scales value to pixels, rounding down: 30 of 120 on a bar of 94 gives 23. The value is first
// held within 0..maximum, so the fill can't outgrow its back, and the product is made in long long
// so large values don't overflow.
int CGameFieldMode::BarWidth(int value, int maximum, int full) {
  if (maximum <= 0) return -1;
  return static_cast<int>(static_cast<long long>(full) * std::clamp(value, 0, maximum) / maximum);
}

// Measures progress within the present level, between the totals for the level before and for this
// one. With totals of 100 and 300, 150 points are 50 of 200, or 23 pixels of 94.
int CGameFieldMode::ExpBarWidth(int exp, int level, int full) {
  if (g_UnitSlot == nullptr) return -1;
  // Level 1 has no level before it, so its range starts at 0.
  const int low = level > 1 ? g_UnitSlot->GetLevelExp(0, level - 1) : 0;
  const int high = g_UnitSlot->GetLevelExp(0, level);
  // An empty or reversed range has nothing to divide by, so DrawBar is told to leave the bar out.
  if (high <= low) return -1;
  return BarWidth(exp - low, high - low, full);
}

void CGameFieldMode::SetUnsetHitPoints() {
  if (g_UnitSlot == nullptr) return;
  for (int i = 0; i < kRosterMax; ++i) {
    _UNITSLOT* s = g_UnitSlot->GetSlot(i);
    // Either value at -1 marks the pair as unset. Hit points of 0 are a real value and are left
    // alone.
    if (s == nullptr || s->hero < 0 || (s->hp != -1 && s->maxHp != -1)) continue;
    const int hp = ReadHeroUnit(s->hero, s->level).hp;
    if (hp < 0) {
      engine::Log("field: hero %d has no hit points in its unit file, they stay unset", s->hero);
      // The pair stays as it was, so a later call tries this hero again.
      continue;
    }
    // Both values are written even if one of them was set before, so the hero starts at full hit
    // points.
    s->hp = s->maxHp = hp;
  }
}

// Keeps the kinds by party place, not by hero, so that drawing needs no file. After a change of
// the party's order it has to run again, or the leader's mark may follow the old hero.
void CGameFieldMode::LoadPartyWeaponKinds() {
  std::fill(std::begin(m_WeaponKind), std::end(m_WeaponKind), -1);
  if (g_UnitSlot == nullptr) return;
  for (int place = 0; place < kPartyMax; ++place) {
    const int hero = g_UnitSlot->party[place];
    // The level doesn't matter here, since just the weapon kind is taken. An empty place keeps its
    // -1.
    if (hero >= 0) m_WeaponKind[place] = ReadHeroUnit(hero, 1).weaponKind;
  }
}

// Needs g_UnitSlot to be set, which DrawMainUI checks before the call.
void CGameFieldMode::DrawLeaderCard(int hero) {
  const CUnitSlot& party = *g_UnitSlot;
  // The hero number is first turned into a roster index. A hero without a roster slot gets no card
  // at all.
  const _UNITSLOT* s = party.GetSlot(party.GetUnitSlot(hero));
  if (s == nullptr) return;
  g_Grp->SpriteBlt(kFieldUiSheet, kLeaderCardFrame, kLeaderX, kLeaderY);
  g_Grp->SpriteBlt(kFieldUiSheet, FaceFrame(hero), kLeaderX + kLeaderFaceX, kLeaderY + kLeaderFaceY);
  const int kind = WeaponKind(*s, m_WeaponKind[0]);
  if (kind >= 1 && kind <= kWeaponKinds)
    g_Grp->SpriteBlt(kFieldUiSheet, kind + kWeaponMarkFrame, kLeaderX + kLeaderMarkX,
                     kLeaderY + kLeaderMarkY);
  if (g_Font != nullptr) {
    g_Font->SetSize(kNameSize);
    g_Font->DrawText(GetListEntry(&g_UnitName, hero), kLeaderX + kLeaderBarX, kLeaderY + kLeaderNameY,
                     kAlignLeft, 255, 255, 255, 255);
  }
  DrawLevel(s->level, kLeaderX + kLeaderLevelX - 8, kLeaderY + kLeaderNameY, kLevelSize, kAlignRight);
  // The inset is added here because DrawBar takes it off again for the back, which so lines up
  // with the name at x 78.
  DrawBar(kLeaderX + kLeaderBarX + kBarBackInset, kLeaderY + kLeaderHpY,
          BarWidth(s->hp, s->maxHp, kBarLeader), kBarLeader, kHpFillFrame);
  DrawBar(kLeaderX + kLeaderBarX + kBarBackInset, kLeaderY + kLeaderExpY,
          ExpBarWidth(s->exp, s->level, kBarLeader), kBarLeader, kExpFillFrame);
  // The font is shared, and the name and level have changed its size.
  if (g_Font != nullptr) g_Font->SetSize(kDefaultSize);
}

void CGameFieldMode::DrawMemberCard(int place, int hero) {
  // The place must be 1..3: place 1 reads the first entry, and place 0 would read before the
  // array.
  const int x = kMemberX[place - 1];
  g_Grp->SpriteBlt(kFieldUiSheet, kMemberCardFrame, static_cast<float>(x - 2), kMemberCardY);
  const _UNITSLOT* s = hero >= 0 ? g_UnitSlot->GetSlot(g_UnitSlot->GetUnitSlot(hero)) : nullptr;
  // An empty place, or a hero without a roster slot, still shows its card with the empty face, but
  // no bars or level.
  g_Grp->SpriteBlt3(kFieldUiSheet, s != nullptr ? FaceFrame(hero) : kEmptyFaceFrame, x + kMemberFaceDX,
                    kMemberFaceY, kMemberFaceScale, kMemberFaceScale);
  if (s == nullptr) return;
  DrawBar(x + kMemberBarDX, kMemberHpY, BarWidth(s->hp, s->maxHp, kBarMember), kBarMember, kHpFillFrame);
  DrawBar(x + kMemberBarDX, kMemberExpY, ExpBarWidth(s->exp, s->level, kBarMember), kBarMember,
          kExpFillFrame);
  DrawLevel(s->level, x + kMemberBarDX - 1, kMemberLevelY, kLevelSize, kAlignLeft);
  if (g_Font != nullptr) g_Font->SetSize(kDefaultSize);
}

// The leader's card is left out when place 0 is empty, while the other places are drawn either
// way. The field's controls come last and so lie over the cards.
void CGameFieldMode::DrawMainUI() {
  if (g_UnitSlot != nullptr) {
    if (g_UnitSlot->party[0] >= 0) DrawLeaderCard(g_UnitSlot->party[0]);
    for (int place = 1; place < kPartyMax; ++place) DrawMemberCard(place, g_UnitSlot->party[place]);
  }
  if (fieldUI != nullptr) fieldUI->Draw();
}

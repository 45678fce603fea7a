// The motion files of the units: battle motions (idle, weak, move, death, hit, three attacks,
// finisher, skill and two missiles) over the body, weapon and effect sheets, and the field
// motions (standing and walking in four facings), each followed by the unit's stat trailer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "battle/MotionData.h"
#include "content/gen/GenUnitsPose.h"

namespace content::units {

namespace {

constexpr int kLayerYBase = 140;  // the reader takes 140 off every layer's y
constexpr int kSheetCode = 1000;  // sprite code = sheet offset x 1000 + frame
constexpr int kWeaponSheet = 1, kEffect0Sheet = 2, kMissileSheet = 3, kEffect2Sheet = 4;
constexpr int kAttackMissile = 6, kSkillMissile = 7;  // motions 20 and 21
constexpr int kHitMelee = 1;
constexpr int kBoxW = 48, kBoxH = 150;
constexpr int kAtTarget = 1779;
constexpr int kIcicleDrop = -220;

// Sound numbers: category 1..10 (swing, heavy hit, clash, shot, fire, ice, burst, explosion,
// cry, heal) in variant 0..2; categories 9 and 10 have two variants.
enum Sound { kSwing = 1, kHeavy, kClash, kShot, kFireCast, kIceCast, kBurst, kBlast, kCry, kHealGlow };
int SoundOf(int category, int variant) {
  const int variants = category >= kCry ? 2 : 3;
  return category + 10 * (variant % variants);
}

struct Layer {
  int code = 0, x = 0, y = 0, pivotX = 0, pivotY = 0, param = 0, hidden = 0;
  std::vector<int> children;
  int childX = 0, childY = 0;
};
struct Frame {
  std::vector<Layer> layers;
  int dx = 0, dy = 0, hitMark = 0, projectile = 0, sound = 0, duration = 0;
};
struct Motion {
  int id = 0;
  std::vector<Frame> frames;
};

void Put16(std::vector<uint8_t>& out, int v) {
  const uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
  out.push_back(static_cast<uint8_t>(u & 0xFF));
  out.push_back(static_cast<uint8_t>(u >> 8));
}

void Put32(std::vector<uint8_t>& out, int v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

std::vector<uint8_t> Encode(const std::vector<Motion>& motions, int effects, const UnitLook& u, bool field) {
  std::vector<uint8_t> out;
  Put16(out, static_cast<int>(motions.size()));
  Put16(out, effects);
  for (const Motion& m : motions) {
    Put16(out, m.id);
    Put16(out, static_cast<int>(m.frames.size()) - 1);
    for (const Frame& f : m.frames) {
      Put16(out, static_cast<int>(f.layers.size()));
      for (const Layer& l : f.layers) {
        for (int v : {l.code, l.x, l.y + kLayerYBase, l.pivotX, l.pivotY, l.param, l.hidden}) Put16(out, v);
        Put16(out, static_cast<int>(l.children.size()));
        for (int c : l.children) Put16(out, c);
        Put16(out, l.childX);
        Put16(out, l.childY);
      }
      for (int v : {f.dx, f.dy, f.hitMark, f.projectile, f.sound, f.duration}) Put16(out, v);
    }
  }
  // The trailer: id, weapon type, two spare shorts, the stats, the name and the skill block.
  const Stats& s = u.stats;
  for (int v : {u.id, field ? 0 : u.weaponKind, 0, 0}) Put16(out, v);
  Put32(out, s.hp);
  for (int v : {s.attack, s.heal, s.defence, s.hpGrowth, s.attackGrowth, s.defenceGrowth, s.healGrowth,
                s.critRate, s.critDamage})
    Put32(out, field ? 0 : v);
  Put32(out, field ? 0 : u.attackStyle);
  char name[40] = {};
  std::strncpy(name, u.name.c_str(), sizeof name - 1);
  out.insert(out.end(), name, name + sizeof name);
  Put16(out, u.height + 16);
  Put16(out, u.height + 24);
  for (int v : u.skill) Put16(out, field ? 0 : v);
  Put16(out, u.awakened && !field ? 1 : 0);
  Put16(out, field ? 0 : u.defaultWeapon);
  return out;
}

// The body of a pose with its weapon hung in the hand, plus any effect layers.
Frame PoseFrame(const UnitLook& u, int pose, int duration, const std::vector<Layer>& effects = {}) {
  const Vec2 hand = AttachPoint(u, pose);
  const float side = u.hero ? -1.f : 1.f;
  Frame f;
  f.duration = duration;
  Layer body;
  body.code = pose;
  body.children = {1};
  Layer weapon;
  weapon.code = kWeaponSheet * kSheetCode + GetPose(pose).weaponFrame;
  weapon.hidden = 1;
  weapon.childX = static_cast<int>(std::lround(side * hand.x));
  weapon.childY = static_cast<int>(std::lround(hand.y));
  f.layers = {body, weapon};
  for (const Layer& e : effects) f.layers.push_back(e);
  return f;
}

// An effect layer `forward` pixels in front of the unit and `up` above its feet.
Layer Effect(const UnitLook& u, int sheet, int frame, float forward, float up) {
  Layer l;
  l.code = sheet * kSheetCode + frame;
  l.x = static_cast<int>(std::lround((u.hero ? -1.f : 1.f) * forward));
  l.y = static_cast<int>(std::lround(-up));
  return l;
}

// A strike: a blow on the targets, or the attack's missile for ranged units.
void Strike(const UnitLook& u, Frame* f, int sound) {
  f->sound = sound;
  if (u.ranged)
    f->projectile = kAttackMissile;
  else
    f->hitMark = kHitMelee;
}

Motion MissileMotion(const UnitLook& u, int id, Missile style, int pathKind, int duration) {
  const float h = static_cast<float>(u.height), side = u.hero ? -1.f : 1.f;
  Motion m;
  m.id = id;
  for (int phase = 0; phase < kMissilePhases; ++phase) {
    Frame f;
    Layer pic;
    pic.code = kMissileSheet * kSheetCode + static_cast<int>(style) * kMissilePhases + phase;
    f.layers = {pic};
    f.duration = 1;
    m.frames.push_back(f);
  }
  Frame& first = m.frames[0];
  first.hitMark = pathKind;
  first.duration = duration;
  if (pathKind == 4) {
    first.dx = kAtTarget;  // straight down onto the target from high above
    first.dy = kIcicleDrop;
  } else {
    first.dx = static_cast<int>(std::lround(side * 0.35f * h));
    first.dy = static_cast<int>(std::lround(-0.55f * h));
  }
  first.sound = pathKind == 1 ? 1 : 0;  // a straight shot turns towards its target
  m.frames[1].dx = kBoxW;
  m.frames[1].dy = kBoxH;
  m.frames[1].duration = 0;
  if (pathKind == 0) {
    // Without a path the sparkles drift upwards by themselves.
    for (int i = 2; i < kMissilePhases; ++i) m.frames[i].dy = -3, m.frames[i].duration = 3;
  }
  return m;
}

}  // namespace

std::vector<uint8_t> BattleMotionFile(const UnitLook& u, bool awakened, int soundVariant,
                                      MotionCensus* census) {
  const float h = static_cast<float>(u.height);
  const int v = soundVariant;
  const int back = u.hero ? 1 : -1;  // a blow pushes a hero to the right, an enemy to the left
  const bool monster = !u.hero;
  std::vector<Motion> motions;

  std::vector<Layer> glow;
  if (awakened) glow.push_back(Effect(u, kEffect2Sheet, kPillarFirst, 0, 0.5f * h));
  motions.push_back({9, {PoseFrame(u, kIdle0, 14, glow), PoseFrame(u, kIdle1, 14, glow)}});
  motions.push_back({11, {PoseFrame(u, kWeak, 20), PoseFrame(u, kWeak, 20)}});
  motions.push_back(
      {12,
       {PoseFrame(u, kWalk0, 2), PoseFrame(u, kWalk1, 2), PoseFrame(u, kWalk2, 2), PoseFrame(u, kWalk3, 2)}});

  Motion death{13, {PoseFrame(u, kDeath0, 3), PoseFrame(u, kDeath1, 3), PoseFrame(u, kDeath2, 24)}};
  death.frames[0].sound = monster ? SoundOf(kCry, v) : SoundOf(kHeavy, v);
  motions.push_back(death);

  Motion hit{14, {PoseFrame(u, kHit, 1), PoseFrame(u, kHit, 1), PoseFrame(u, kIdle0, 1)}};
  hit.frames[0].dx = 2 * back;
  hit.frames[1].dx = -2 * back;
  hit.frames[0].sound = monster ? SoundOf(kCry, v + 1) : SoundOf(kHeavy, v + 1);
  motions.push_back(hit);

  const int shot = u.ranged ? kShot : kSwing;
  // Blows leave a slash in front of the unit; shots a flash at the weapon.
  const int swing = u.ranged ? kBurstFirst : kSlashFirst;
  Motion attack1{15,
                 {PoseFrame(u, kWindup, 3),
                  PoseFrame(u, kStrike, 0, {Effect(u, kEffect0Sheet, swing + 1, 0.45f * h, 0.5f * h)}),
                  PoseFrame(u, kRecover, 2, {Effect(u, kEffect0Sheet, swing + 3, 0.45f * h, 0.5f * h)})}};
  Strike(u, &attack1.frames[1], SoundOf(shot, v));
  motions.push_back(attack1);

  Motion attack2{16,
                 {PoseFrame(u, kRecover, 1), PoseFrame(u, kWindup, 2),
                  PoseFrame(u, kLunge, 0, {Effect(u, kEffect0Sheet, swing + 2, 0.5f * h, 0.45f * h)}),
                  PoseFrame(u, kRecover, 2)}};
  Strike(u, &attack2.frames[2], SoundOf(kClash, v));
  motions.push_back(attack2);

  Motion attack3{
      17,
      {PoseFrame(u, kIdle1, 1), PoseFrame(u, kWindup, 2),
       PoseFrame(u, kStrike, 0, {Effect(u, kEffect0Sheet, kBurstFirst + 1, 0.55f * h, 0.5f * h)}),
       PoseFrame(u, kRecover, 2, {Effect(u, kEffect0Sheet, kBurstFirst + 3, 0.55f * h, 0.5f * h)})}};
  Strike(u, &attack3.frames[2], SoundOf(u.ranged ? kShot : kSwing, v + 1));
  motions.push_back(attack3);

  Motion finisher{
      18,
      {PoseFrame(u, kWindup, 4, {Effect(u, kEffect2Sheet, kCircleFirst, 0, 0)}),
       PoseFrame(u, kCast0, 2, {Effect(u, kEffect2Sheet, kCircleFirst + 2, 0, 0)}),
       PoseFrame(u, kLunge, 0, {Effect(u, kEffect0Sheet, kGreatSlashFirst + 1, 0.55f * h, 0.5f * h)}),
       PoseFrame(u, kStrike, 0, {Effect(u, kEffect0Sheet, kGreatSlashFirst + 3, 0.55f * h, 0.5f * h)}),
       PoseFrame(u, kRecover, 4)}};
  Strike(u, &finisher.frames[2], SoundOf(kHeavy, v));
  Strike(u, &finisher.frames[3], SoundOf(kBlast, v));
  motions.push_back(finisher);

  // The skill: a circle gathers, then the release: a blow, the skill's own missile, or a
  // visual missile at every hero row for skills on the unit's own side.
  Motion skill{19,
               {PoseFrame(u, kCast0, 6, {Effect(u, kEffect2Sheet, kCircleFirst, 0, 0)}),
                PoseFrame(u, kCast0, 6, {Effect(u, kEffect2Sheet, kCircleFirst + 3, 0, 0)}),
                PoseFrame(u, kCast1, 0, {Effect(u, kEffect2Sheet, kPillarFirst + 1, 0.3f * h, 0.5f * h)}),
                PoseFrame(u, kCast1, 3, {Effect(u, kEffect2Sheet, kPillarFirst + 3, 0.3f * h, 0.5f * h)}),
                PoseFrame(u, kRecover, 4)}};
  skill.frames[0].sound = SoundOf(u.id % 2 == 0 ? kFireCast : kIceCast, v);
  Frame& release = skill.frames[2];
  if (u.skillHitMark == kHitMelee) {
    release.hitMark = kHitMelee;
    release.sound = SoundOf(kBurst, v);
  } else {
    release.hitMark = u.skillHitMark;
    release.projectile = kSkillMissile;
    release.sound = SoundOf(kHealGlow, v);
  }
  motions.push_back(skill);

  motions.push_back(MissileMotion(u, kAttackMissile + kMissileMotionBase, u.missile, u.pathKind,
                                  u.pathKind == 3 ? 10 : (u.pathKind == 4 ? 10 : 20)));
  motions.push_back(MissileMotion(u, kSkillMissile + kMissileMotionBase, u.skillMissile, u.skillPathKind,
                                  u.skillPathKind == 0 ? 0 : 20));
  for (const Motion& m : motions) {
    const bool missile = m.id >= kAttackMissile + kMissileMotionBase;
    if (missile) {
      census->pathKinds.insert(m.frames[0].hitMark);
      census->fewestMissileFrames = std::min(census->fewestMissileFrames, static_cast<int>(m.frames.size()));
      continue;
    }
    for (const Frame& f : m.frames) {
      census->hitMarks.insert(f.hitMark);
      if (f.sound > 0) census->sounds.insert(f.sound);
    }
  }
  return Encode(motions, kEffectSheets - 1, u, false);
}

std::vector<uint8_t> FieldMotionFile(const UnitLook& u) {
  std::vector<Motion> motions;
  auto frame = [](int code, int duration) {
    Frame f;
    Layer body;
    body.code = code;
    f.layers = {body};
    f.duration = duration;
    return f;
  };
  for (int facing = 0; facing < 4; ++facing) motions.push_back({facing, {frame(facing, 30)}});
  for (int facing = 0; facing < 4; ++facing)
    motions.push_back({4 + facing, {frame(4 + 2 * facing, 4), frame(5 + 2 * facing, 4)}});
  return Encode(motions, 0, u, true);
}

}  // namespace content::units

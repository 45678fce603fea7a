// The poses of the battle body sheets and the geometry they give: the joints of human-like
// figures, where the weapon layer hangs, the frame sizes of every shape and the form colours.
#include <algorithm>
#include <cmath>

#include "content/gen/Art.h"
#include "content/gen/GenUnitsPose.h"

namespace content::units {

namespace {

// lean, drop, front arm, back arm, front leg, back leg (degrees from straight down, forward
// positive), death tilt (negative falls backwards), fall (pixels), weapon frame.
constexpr PoseAngles kPoses[kPoseCount] = {
    {4, 0, 30, -15, 8, -8, 0, 0, kWeaponRest},        // idle 0
    {6, 2, 34, -12, 8, -8, 0, 0, kWeaponRest},        // idle 1: breathing in
    {6, 0, 10, -24, 26, -24, 0, 0, kWeaponRest},      // walk 0
    {6, 3, 24, -8, 8, -6, 0, 0, kWeaponRest},         // walk 1
    {6, 0, 42, 14, -24, 26, 0, 0, kWeaponRest},       // walk 2
    {6, 3, 28, -2, -6, 8, 0, 0, kWeaponRest},         // walk 3
    {-10, 1, 165, 40, 16, -16, 0, 0, kWeaponRaised},  // wind-up
    {18, 5, 82, -30, 30, -24, 0, 0, kWeaponSwing},    // strike
    {10, 2, 52, -20, 18, -14, 0, 0, kWeaponLow},      // recover
    {-18, 4, 18, 32, 10, -16, 0, 0, kWeaponLow},      // hit
    {26, 10, 8, 8, 14, -4, 0, 0, kWeaponLow},         // weak
    {-6, 0, 140, 122, 12, -12, 0, 0, kWeaponRaised},  // cast 0
    {8, 2, 96, 72, 18, -14, 0, 0, kWeaponSwing},      // cast 1
    {-12, 2, 30, 50, 12, -10, -22, 0, kWeaponLow},    // death 0
    {-20, 4, 60, 80, 20, -6, -58, 0, kWeaponLow},     // death 1
    {-6, 0, 80, 100, 12, -2, -86, 2, kWeaponLow},     // death 2: lying
    {30, 7, 90, -40, 42, -36, 0, 0, kWeaponSwing},    // lunge
};

Vec2 Add(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}

// A point `len` away from `from` at `deg` from straight down, forward positive.
Vec2 Hang(Vec2 from, float len, float deg) {
  // Sine goes to x and cosine to y because the angle starts at straight down and y grows
  // downwards: 0 gives (0, len), 90 gives (len, 0) straight ahead, and 165 points almost straight
  // up.
  return {from.x + len * std::sin(deg * kDegToRad), from.y + len * std::cos(deg * kDegToRad)};
}

}  // namespace

const PoseAngles& GetPose(int pose) {
  // An index outside the table takes the nearest end, so a negative pose reads as idle 0 and one
  // past the end as the lunge.
  return kPoses[std::clamp(pose, 0, kPoseCount - 1)];
}

// With y down, a positive angle tips the figure forward: 90 takes (0, -1), a point overhead, to
// (1, 0). That is why the negative death tilts fall backwards.
Vec2 Rotate(Vec2 p, float deg) {
  const float a = deg * kDegToRad, c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// The joints are chained outwards from the hip, so the order of the lines matters. The feet follow
// from the leg angles and are not pinned to the ground. Bulk stretches the torso, 1.06 times at
// 1.6, and so also moves the shoulder and the hands.
Skeleton HumanSkeleton(float h, int pose, float bulk) {
  const PoseAngles& p = GetPose(pose);
  const float leg = 0.42f * h, torso = 0.3f * h * (0.9f + 0.1f * bulk), arm = 0.3f * h;
  Skeleton s;
  s.headR = 0.11f * h * (bulk > 1.2f ? 0.8f : 1.f);
  // The hip sits slightly lower than a straight leg would put it. At h = 100 the leg is 42 and the
  // hip is at -40.74, before the pose's drop lowers it further.
  s.hip = {0.f, -leg * 0.97f + p.drop};
  s.kneeFront = Hang(s.hip, leg * 0.5f, p.legFront);
  // The shin takes only 0.4 of the thigh's angle, which bends the knee: in the strike the front
  // thigh is at 30 degrees and the shin at 12.
  s.footFront = Hang(s.kneeFront, leg * 0.5f, p.legFront * 0.4f);
  s.kneeBack = Hang(s.hip, leg * 0.5f, p.legBack);
  s.footBack = Hang(s.kneeBack, leg * 0.5f, p.legBack * 0.4f);
  const float lean = p.lean * kDegToRad;
  // Unit vector along the spine. No lean gives (0, -1), and a positive lean moves the neck and
  // head forward.
  const Vec2 up{std::sin(lean), -std::cos(lean)};
  s.neck = {s.hip.x + up.x * torso, s.hip.y + up.y * torso};
  s.head = {s.neck.x + up.x * s.headR * 1.15f, s.neck.y + up.y * s.headR * 1.15f};
  s.shoulder = {s.neck.x - up.x * 0.05f * h, s.neck.y - up.y * 0.05f * h};
  // The upper arm takes 0.8 of the angle and the forearm all of it, so a raised arm keeps a bent
  // elbow: 132 and 165 degrees in the wind-up.
  s.elbowFront = Hang(s.shoulder, arm * 0.5f, p.armFront * 0.8f);
  s.handFront = Hang(s.elbowFront, arm * 0.5f, p.armFront);
  s.elbowBack = Hang(s.shoulder, arm * 0.5f, p.armBack * 0.8f);
  s.handBack = Hang(s.elbowBack, arm * 0.5f, p.armBack);
  // The finished figure turns as one piece about the feet, so the limbs keep their angles to each
  // other. The fall is added after the turn and therefore goes straight down. A new joint must
  // join this list, or it stays standing while the rest lies down.
  if (p.tilt != 0.f || p.fall != 0.f) {
    for (Vec2* v : {&s.footFront, &s.footBack, &s.kneeFront, &s.kneeBack, &s.hip, &s.neck, &s.head,
                    &s.shoulder, &s.elbowFront, &s.handFront, &s.elbowBack, &s.handBack})
      *v = Add(Rotate(*v, p.tilt), {0.f, p.fall});
  }
  return s;
}

// The entries follow the order of Pose. A pose added without a value here would get 0, and
// AttachPoint divides by the square root of it.
float SlimeSquash(int pose) {
  constexpr float kSquash[kPoseCount] = {1.f,  0.9f,  0.86f, 1.08f, 0.86f, 1.08f, 0.78f, 1.22f, 1.f,
                                         0.8f, 0.72f, 1.1f,  1.15f, 0.6f,  0.36f, 0.2f,  1.3f};
  return kSquash[std::clamp(pose, 0, kPoseCount - 1)];
}

Vec2 BatPoint(float h, int pose, Vec2 v) {
  const PoseAngles& p = GetPose(pose);
  const Vec2 body{0.f, -0.95f * h};
  // Dying, it tips over and drops to the ground.
  const float down = std::clamp(p.tilt / -86.f, 0.f, 1.f) * 0.72f * h;
  const Vec2 local = Rotate({v.x - body.x, v.y - body.y}, p.tilt * 0.6f);
  return {body.x + local.x, body.y + local.y + p.drop + down};
}

// The result always faces right; PoseFrame flips x for heroes. The proportions here have to agree
// with the painted body, or the weapon leaves the hand.
Vec2 AttachPoint(const UnitLook& u, int pose) {
  const float h = static_cast<float>(u.height);
  const PoseAngles& p = GetPose(pose);
  switch (u.shape) {
    case Shape::kSlime: {
      // Width grows as height shrinks, keeping rx * rx * ry constant. At h = 100 the last death
      // pose, squashed to 0.2, has rx near 123 and ry of 10.
      const float sq = SlimeSquash(pose), rx = 0.55f * h / std::sqrt(sq), ry = 0.5f * h * sq;
      return {p.lean * 0.4f + 0.35f * rx, -1.75f * ry};
    }
    case Shape::kBeast: {
      // Lean counts as pixels of forward shift here, not as degrees.
      const Vec2 v{0.9f * h + p.lean * 0.6f, -0.68f * h + p.drop};
      const float slump = std::clamp(p.tilt / -86.f, 0.f, 1.f) * 0.28f * h;
      const Vec2 r = Rotate(v, p.tilt * 0.25f);
      // The slump fades out towards the ground: points 0.4h or higher sink fully, points at foot
      // level not at all. At h = 100 the last death pose turns the point to about -95, and the
      // slump of 28 brings it to about -67.
      return {r.x, r.y + slump * std::clamp(-r.y / (0.4f * h), 0.f, 1.f)};
    }
    case Shape::kBat:
      return BatPoint(h, pose, {0.05f * h, -0.68f * h});
    case Shape::kDrake: {
      const Vec2 r = Rotate({0.75f * h + p.lean * 0.8f, -0.79f * h + p.drop * 2.f}, p.tilt * 0.2f);
      return {r.x, r.y + std::clamp(p.tilt / -86.f, 0.f, 1.f) * 0.2f * h};
    }
    case Shape::kSprite: {
      Vec2 hand = HumanSkeleton(h, pose, 0.8f).handFront;
      return {hand.x, hand.y - 0.18f * h};
    }
    case Shape::kGolem:
      return HumanSkeleton(h, pose, 1.6f).handFront;
    default:
      return HumanSkeleton(h, pose, 1.f).handFront;
  }
}

// Width is cut to an even number and the origin lies 6 pixels above the lower edge. For a beast of
// height 100 the frame is 250 wide, with the feet at 112 for an enemy and 137 for a hero.
void BodyFrame(const UnitLook& u, int* width, int* height, int* originX, int* originY) {
  const float h = static_cast<float>(u.height);
  float w = 2.0f * h, fh = 1.3f * h, left = 0.5f;
  switch (u.shape) {
    case Shape::kSlime:
      w = 2.0f * h, fh = 1.35f * h;
      break;
    case Shape::kBeast:
      w = 2.5f * h, fh = 1.45f * h, left = 0.45f;
      break;
    case Shape::kBat:
      w = 2.2f * h, fh = 1.95f * h;
      break;
    case Shape::kDrake:
      w = 2.4f * h, fh = 1.6f * h, left = 0.54f;
      break;
    default:
      break;
  }
  *width = static_cast<int>(w) / 2 * 2;
  *height = static_cast<int>(fh);
  // Heroes are mirrored: the room behind them is on the right.
  *originX = static_cast<int>(*width * (u.hero ? 1.f - left : left));
  *originY = *height - 6;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new weapon. The last return catches values outside the enum.
int WeaponLength(Weapon w) {
  switch (w) {
    case Weapon::kSword:
      return 56;
    case Weapon::kGun:
      return 44;
    case Weapon::kShield:
      return 34;
    case Weapon::kWand:
      return 62;
    case Weapon::kClub:
      return 46;
    case Weapon::kBlade:
      return 50;
    case Weapon::kClaw:
      return 26;
    case Weapon::kDrip:
      return 18;
    case Weapon::kTalon:
      return 18;
    case Weapon::kShard:
      return 28;
    case Weapon::kFang:
      return 40;
  }
  return 40;
}

Colors FormColors(const UnitLook& u, const std::string& form) {
  // Any form name other than the two below, "n" included, keeps these plain colours. Skin and hair
  // stay the same in all forms.
  Colors c{u.body, u.trim, u.skin, u.hair, u.effect, Shade(u.body, 0.3f), false};
  if (form == "n_1") {
    c.body = u.costumeBody;
    c.trim = u.costumeTrim;
    // The dark tone derives from the body colour, so it has to be worked out again once the
    // costume replaces that colour.
    c.dark = Shade(u.costumeBody, 0.3f);
  } else if (form == "s") {
    // The awakened form: brighter cloth, the trim turned to its glow, a golden light.
    c.body = Shade(u.body, 1.25f);
    c.trim = Mix(u.trim, Rgba{255, 240, 170, 255}, 0.5f);
    c.effect = Mix(u.effect, Rgba{255, 246, 200, 255}, 0.45f);
    c.awakened = true;
  }
  return c;
}

}  // namespace content::units

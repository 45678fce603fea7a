// The units of the content as the generator sees them (looks, weapons, missiles, stats) and the
// poses of their battle body sheets, shared by the painters and the motion writer so that every
// weapon hangs exactly in the hand its body frame paints.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "content/gen/Image.h"

namespace content::units {

enum class Shape { kHuman, kGoblin, kSkeleton, kGolem, kSlime, kBeast, kBat, kSprite, kDrake };
enum class Weapon { kSword, kGun, kShield, kWand, kClub, kBlade, kClaw, kDrip, kTalon, kShard, kFang };

// Missile pictures of every unit's second effect sheet: frame = style x 4 + phase.
enum class Missile { kBullet = 0, kOrb = 1, kBolt = 2, kIcicle = 3, kSonic = 4, kFire = 5, kSparkle = 6 };
inline constexpr int kMissileStyles = 7;
inline constexpr int kMissilePhases = 4;

// Battle body poses, in the frame order of the body sheets.
enum Pose {
  kIdle0,
  kIdle1,
  kWalk0,
  kWalk1,
  kWalk2,
  kWalk3,
  kWindup,
  kStrike,
  kRecover,
  kHit,
  kWeak,
  kCast0,
  kCast1,
  kDeath0,
  kDeath1,
  kDeath2,
  kLunge,
  kPoseCount
};
// Weapon sheet frames: the weapon at rest, raised, swung forward, lowered.
inline constexpr int kWeaponFrames = 4;
inline constexpr int kWeaponRest = 0, kWeaponRaised = 1, kWeaponSwing = 2, kWeaponLow = 3;

// Effect sheet 0: slashes, bursts, the finisher's great slash; sheet 2: the cast circle and
// rising light. Sheet 1 holds the missiles.
inline constexpr int kSlashFirst = 0, kBurstFirst = 4, kGreatSlashFirst = 8, kEffect0Frames = 12;
inline constexpr int kCircleFirst = 0, kPillarFirst = 6, kEffect2Frames = 10;
inline constexpr int kEffectSheets = 3;  // E = 2 in every battle motion file

struct Stats {
  int hp = 100, attack = 10, heal = 0, defence = 0;
  int hpGrowth = 0, attackGrowth = 0, defenceGrowth = 0, healGrowth = 0;
  int critRate = 5, critDamage = 150;
};

struct UnitLook {
  int id = 0;
  std::string name;  // English, into the trailer's name bytes
  Shape shape = Shape::kHuman;
  Weapon weapon = Weapon::kSword;
  int height = 100;  // figure height in pixels
  Rgba body, trim, skin, hair, effect;
  Rgba costumeBody, costumeTrim;
  bool hero = false;  // heroes face left (the enemies stand on the left)
  bool costume = false;
  bool awakened = false;
  bool ranged = false;                 // attacks with missiles instead of blows
  Missile missile = Missile::kBullet;  // its attack missile
  int pathKind = 1;                    // path kind of that missile
  Missile skillMissile = Missile::kSparkle;
  int skillPathKind = 2;
  int skillHitMark = 1;  // 1 a blow on the targets, 100 / 200 a visual missile at every hero row
  int attackStyle = 0, weaponKind = 1, defaultWeapon = 0;
  int skill[10] = {};
  Stats stats;
};

// Geometry of a human-like figure in a pose, feet at the origin, facing right, y down.
struct Skeleton {
  Vec2 footFront, footBack, kneeFront, kneeBack, hip, neck, head, shoulder;
  Vec2 elbowFront, handFront, elbowBack, handBack;
  float headR = 0;
};

struct PoseAngles {
  float lean, drop, armFront, armBack, legFront, legBack, tilt, fall;
  int weaponFrame;
};
const PoseAngles& GetPose(int pose);

// The skeleton of a pose for a figure of height h (death tilt and fall applied).
Skeleton HumanSkeleton(float h, int pose, float bulk);
// The point where the weapon layer hangs in a pose, from the feet, facing right.
Vec2 AttachPoint(const UnitLook& u, int pose);
// Rotates p about the origin by `deg` (clockwise on screen, y down).
Vec2 Rotate(Vec2 p, float deg);
// How much a slime is squashed in a pose (below 1 flatter, above 1 taller).
float SlimeSquash(int pose);
// Where a point of a bat's resting figure lies in a pose: it flutters, and falls when it dies.
Vec2 BatPoint(float h, int pose, Vec2 v);

// Size and origin (the feet) of a unit's body frames.
void BodyFrame(const UnitLook& u, int* width, int* height, int* originX, int* originY);
// Length of a weapon picture from the grip; its frames are twice that square, grip in the middle.
int WeaponLength(Weapon w);

// The painters' colours of a unit in one of its forms ("n", "n_1" costume, "s" awakened).
struct Colors {
  Rgba body, trim, skin, hair, effect, dark;
  bool awakened = false;
};
Colors FormColors(const UnitLook& u, const std::string& form);

// Painters (GenUnitsArt.cpp), each into a picture of the frame's size with the origin given.
void PaintBody(Image& img, const UnitLook& u, const Colors& c, int pose, int originX, int originY);
void PaintWeapon(Image& img, Weapon w, int look, const Colors& c, int frame, bool faceLeft);
void PaintEffect0(Image& img, const Colors& c, int frame);
void PaintMissile(Image& img, const Colors& c, int frame, bool faceLeft);
void PaintEffect2(Image& img, const Colors& c, int frame);
// Field figures: frame = facing (down, left, right, up) for standing, 4 + 2 x facing + step
// for walking.
inline constexpr int kFieldFrames = 12;
void PaintFieldFigure(Image& img, const UnitLook& u, const Colors& c, int frame);

// What the motion files of the content hold, for the generator's completeness check.
struct MotionCensus {
  std::set<int> sounds, hitMarks, pathKinds;
  int fewestMissileFrames = 1 << 30;
};

// The motion files (GenUnitsMotion.cpp), little-endian as the game's reader takes them.
std::vector<uint8_t> BattleMotionFile(const UnitLook& u, bool awakened, int soundVariant,
                                      MotionCensus* census);
std::vector<uint8_t> FieldMotionFile(const UnitLook& u);

}  // namespace content::units

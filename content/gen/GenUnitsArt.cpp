// The unit painters: battle bodies of every shape in every pose, weapons at their four angles,
// the effect and missile frames, and the small field figures. Everything is painted facing
// right and mirrored for the heroes, who stand on the right and face the enemies.
#include <algorithm>
#include <cmath>

#include "content/gen/Art.h"
#include "content/gen/GenUnitsPose.h"

namespace content::units {

namespace {

// Paints unit pictures in code: battle bodies, weapons, effect and missile frames, and field
// figures. PaintBody wraps the target image in a Canvas, picks a painter by shape, and that
// painter turns pose data into joints or points and draws them from back to front, so the order of
// the calls is what hides one part behind another. Figure coordinates have y growing downwards,
// which makes heights above the feet negative. Weapon and missile painters draw facing right into
// a scratch image and mirror the finished picture when asked, while effects are drawn straight
// into the target. Colours come from the Colors passed in, and nothing is kept between calls.
const Rgba kInk{24, 20, 30, 255};
const Rgba kWhite{255, 255, 255, 255};

// Maps figure coordinates (feet at the origin, facing right) into the picture.
struct Canvas {
  // Borrowed, not owned: the image must outlive the canvas. PaintBody builds one canvas per call
  // on the caller's image.
  Image& img;
  // Where the figure's feet stand, in picture pixels.
  float ox, oy;
  // Mirrors x about the feet, so painters can treat +x as forward whichever way the unit faces.
  bool flip;
  Vec2 P(Vec2 v) const { return {ox + (flip ? -v.x : v.x), oy + v.y}; }
  Vec2 P(float x, float y) const { return P(Vec2{x, y}); }
  // The line colour goes down first, 3 pixels wider than the fill, so a rim of 1.5 pixels shows on
  // both sides. Swapping the two calls would bury the fill.
  void Limb(Vec2 a, Vec2 b, float w, Rgba fill, Rgba line) const {
    Vec2 pa = P(a), pb = P(b);
    img.Line(pa.x, pa.y, pb.x, pb.y, w + 3.f, line);
    img.Line(pa.x, pa.y, pb.x, pb.y, w, fill);
  }
  void Ball(Vec2 c, float r, Rgba fill, Rgba line) const {
    Vec2 p = P(c);
    img.FillCircle(p.x, p.y, r + 1.5f, line);
    img.FillCircle(p.x, p.y, r, fill);
  }
  // Takes the points by value because they are mapped to picture pixels in place. No rim is added
  // here; callers that want one paint a larger polygon underneath.
  void Poly(std::vector<Vec2> pts, Rgba fill) const {
    for (Vec2& v : pts) v = P(v);
    img.FillPolygon(pts, fill);
  }
  // Paints the rim as an ellipse grown by 1.5 pixels, then the fill over it. The radii stay level
  // with the picture, so a tilted figure moves its ellipses but does not turn them.
  void Ellipse(Vec2 c, float rx, float ry, Rgba fill, Rgba line) const {
    Vec2 p = P(c);
    // The inner lambda copies all it needs because it is used after shape() has returned. Its
    // result is negative inside, zero on the edge and positive outside, scaled by the smaller
    // radius; this is an approximation of the distance, not the exact one.
    auto shape = [p](float grow, float ax, float ay) {
      return [p, grow, ax, ay](float x, float y) {
        float dx = (x - p.x) / (ax + grow), dy = (y - p.y) / (ay + grow);
        return (std::sqrt(dx * dx + dy * dy) - 1.f) * std::min(ax, ay);
      };
    };
    // The box reaches 3 pixels past the radii, which leaves room for the rim's 1.5 pixels and a
    // soft edge.
    img.FillShape(p.x - rx - 3, p.y - ry - 3, p.x + rx + 3, p.y + ry + 3, shape(1.5f, rx, ry),
                  [line](float, float) { return line; });
    // The fill runs from 1.15 brightness at the top edge to 0.85 at the bottom, as if lit from
    // above.
    img.FillShape(
        p.x - rx - 3, p.y - ry - 3, p.x + rx + 3, p.y + ry + 3, shape(0.f, rx, ry),
        [fill, p, ry](float, float y) { return Shade(fill, 1.15f - 0.3f * (y - (p.y - ry)) / (2 * ry)); });
  }
};

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vec2 Offset(Vec2 a, float dx, float dy) {
  return {a.x + dx, a.y + dy};
}

// A beast sinking onto the ground: the higher a point, the further it sinks.
Vec2 Slumped(Vec2 v, float slump, float h) {
  // The sink grows with height up to 0.4 h and is constant above that; points at or below the
  // ground stay put. With h = 100 and slump = 28, a point at y = -20 sinks by 14 and one at y =
  // -60 by the full 28.
  return {v.x, v.y + slump * std::clamp(-v.y / (0.4f * h), 0.f, 1.f)};
}

// A glow behind awakened figures and a small crown of light over the head.
void AwakenedAura(const Canvas& cv, const Colors& c, Vec2 centre, float h) {
  // The glow has to be painted before the figure's parts, otherwise it would wash over them; the
  // battle painters call this first for that reason.
  Vec2 p = cv.P(centre);
  cv.img.Glow(p.x, p.y, h * 0.7f, WithAlpha(c.effect, 140));
}

void Crown(const Canvas& cv, const Colors& c, Vec2 head, float r) {
  // Starts just above the head circle, at 1.05 r. The three points stand 0.5 r apart, and the
  // middle one rises 0.75 r against 0.55 r for its neighbours.
  Vec2 base = Offset(head, 0, -r * 1.05f);
  for (int i = -1; i <= 1; ++i)
    cv.Poly({Offset(base, i * r * 0.5f - r * 0.2f, 0),
             Offset(base, i * r * 0.5f, -r * 0.55f - (i == 0 ? r * 0.2f : 0)),
             Offset(base, i * r * 0.5f + r * 0.2f, 0)},
            c.trim);
}

// --- Human-like figures: heroes, goblins, skeletons, golems, sprites ---

void PaintHumanoid(const Canvas& cv, const UnitLook& u, const Colors& c, int pose) {
  const float h = static_cast<float>(u.height);
  // Thickness relative to a human. It feeds the skeleton as well as the limb and torso widths
  // below, so changing it also affects where the joints are asked to go.
  float bulk = 1.f;
  if (u.shape == Shape::kGolem) bulk = 1.6f;
  if (u.shape == Shape::kSkeleton) bulk = 0.7f;
  if (u.shape == Shape::kSprite) bulk = 0.8f;
  Skeleton s = HumanSkeleton(h, pose, bulk);
  const bool floating = u.shape == Shape::kSprite;
  // Sprites hover: these joints rise together by 0.18 h. A joint left out of the list would stay
  // behind and stretch the limb attached to it.
  if (floating) {
    for (Vec2* v : {&s.footFront, &s.footBack, &s.kneeFront, &s.kneeBack, &s.hip, &s.neck, &s.head,
                    &s.shoulder, &s.elbowFront, &s.handFront, &s.elbowBack, &s.handBack})
      v->y -= 0.18f * h;
  }
  const Rgba line = Shade(c.body, 0.28f);
  // Golems are broad and blocky rather than thick-limbed.
  const float limbBulk = u.shape == Shape::kGolem ? bulk * 0.75f : bulk;
  // For h = 100 a golem's legs are 0.1 * 100 * 1.2 = 12 wide against a human's 10, while its torso
  // is twice as wide as a human's (1.6 * 1.25 = 2).
  const float legW = 0.1f * h * limbBulk, armW = 0.075f * h * limbBulk;
  const Rgba cloth = c.body, clothBack = Shade(c.body, 0.7f);
  // Bare bone for skeletons; for the rest a darker shade of the body colour, so that legs stand
  // out from the tunic.
  const Rgba limb = u.shape == Shape::kSkeleton ? c.skin : Shade(c.body, 0.85f);
  // Sprites glow in their normal form too, with a smaller radius than awakened figures that walk.
  if (c.awakened || floating) AwakenedAura(cv, c, Lerp(s.hip, s.neck, 0.5f), h * (floating ? 0.8f : 1.f));

  // Back leg and arm, darker, behind the body.
  if (!floating) {
    cv.Limb(s.hip, s.kneeBack, legW, Shade(limb, 0.7f), line);
    cv.Limb(s.kneeBack, s.footBack, legW * 0.9f, Shade(limb, 0.7f), line);
    // The foot is a short level stroke reaching further ahead of the ankle than behind it, which
    // shows the way the figure faces.
    cv.Limb(Offset(s.footBack, -legW * 0.2f, 0), Offset(s.footBack, legW * 0.9f, 0), legW * 0.8f,
            Shade(c.trim, 0.6f), line);
  }
  cv.Limb(s.shoulder, s.elbowBack, armW, clothBack, line);
  cv.Limb(s.elbowBack, s.handBack, armW * 0.9f, u.shape == Shape::kSkeleton ? c.skin : clothBack, line);
  cv.Ball(s.handBack, armW * 0.6f, Shade(c.skin, 0.8f), line);

  // The body: a tunic (ribs for skeletons, a crystal for sprites, stone for golems).
  const Vec2 up{s.neck.x - s.hip.x, s.neck.y - s.hip.y};
  const float len = std::sqrt(up.x * up.x + up.y * up.y);
  // Unit vector at right angles to the spine. Upright, up is (0, -len), so this is (1, 0) and
  // points to the figure's front. Hip and neck must not coincide, since len is the divisor.
  const Vec2 across{-up.y / len, up.x / len};
  const float torsoBulk = u.shape == Shape::kGolem ? bulk * 1.25f : bulk;
  // Half widths: the torso corners lie this far to either side of the spine.
  const float hipW = 0.12f * h * torsoBulk, shoulderW = 0.15f * h * torsoBulk;
  // Corners run round the outline (hip front, hip back, shoulder back, shoulder front). Another
  // order would make the edges cross.
  std::vector<Vec2> torso = {Offset(s.hip, across.x * hipW, across.y * hipW),
                             Offset(s.hip, -across.x * hipW, -across.y * hipW),
                             Offset(s.shoulder, -across.x * shoulderW, -across.y * shoulderW),
                             Offset(s.shoulder, across.x * shoulderW, across.y * shoulderW)};
  if (floating) {
    // A crystal body tapering into a wisp.
    cv.Poly({Offset(s.shoulder, -shoulderW * 1.3f, 0), Offset(s.shoulder, shoulderW * 1.3f, 0),
             Offset(s.hip, 0, 0.3f * h)},
            Shade(c.body, 0.4f));
    // Slightly smaller than the dark shape beneath it, which leaves that shape showing as a rim.
    // The widths here are level rather than taken from the spine, so the top edge stays flat in
    // each pose.
    cv.Poly(
        {Offset(s.shoulder, -shoulderW, 1), Offset(s.shoulder, shoulderW, 1), Offset(s.hip, 0, 0.26f * h)},
        c.body);
    cv.Poly({Offset(s.shoulder, -shoulderW * 0.3f, 2), Offset(s.shoulder, shoulderW * 0.5f, 2),
             Offset(s.hip, 0, 0.1f * h)},
            Shade(c.body, 1.4f));
  } else if (u.shape == Shape::kSkeleton) {
    cv.Limb(s.hip, s.shoulder, armW * 0.8f, c.skin, line);
    // The three ribs cross the spine at 0.5, 0.7 and 0.9 of the way from hip to shoulder, at right
    // angles to it.
    for (int i = 1; i <= 3; ++i) {
      Vec2 r = Lerp(s.hip, s.shoulder, 0.3f + 0.2f * i);
      cv.Limb(Offset(r, -across.x * shoulderW * 1.1f, -across.y * shoulderW * 1.1f),
              Offset(r, across.x * shoulderW * 1.1f, across.y * shoulderW * 1.1f), 3.f, c.skin, line);
    }
    cv.Limb(Offset(s.hip, -across.x * hipW, -across.y * hipW),
            Offset(s.hip, across.x * hipW, across.y * hipW), 5.f, c.body, line);
  } else {
    std::vector<Vec2> outline = torso;
    // Moves each corner away from the hip's x by 8 percent of its distance, so a corner 15 pixels
    // out lands at 16.2. Only x changes, which gives an upright torso a rim at its sides but none
    // along the top or bottom.
    for (Vec2& v : outline) v = Offset(v, (v.x - s.hip.x) * 0.08f, 0);
    cv.Poly(outline, line);
    cv.Poly(torso, cloth);
    // A belt and a sash of the trim colour.
    cv.Limb(Offset(s.hip, -across.x * hipW, -across.y * hipW),
            Offset(s.hip, across.x * hipW, across.y * hipW), 0.035f * h * bulk, c.trim, line);
    // The sash climbs from just above the belt to the front shoulder, following the lean through
    // the across vector.
    cv.Limb(Lerp(s.hip, s.shoulder, 0.15f),
            Offset(s.shoulder, across.x * shoulderW * 0.6f, across.y * shoulderW * 0.6f), 0.025f * h,
            Shade(c.trim, 0.9f), Shade(c.trim, 0.5f));
    if (u.shape == Shape::kGolem) {
      cv.Limb(Lerp(s.hip, s.shoulder, 0.3f), Lerp(s.hip, s.shoulder, 0.7f), 2.f, Shade(c.body, 0.5f),
              Shade(c.body, 0.5f));
      // Glow takes picture pixels, so the point has to go through P by hand or it would ignore the
      // origin and the mirroring.
      Vec2 core = cv.P(Lerp(s.hip, s.shoulder, 0.55f));
      cv.img.Glow(core.x, core.y, 0.12f * h, WithAlpha(c.effect, 220));
    }
  }

  // Front leg.
  if (!floating) {
    // Painted after the torso so that the near leg covers the belt and the hip joint.
    cv.Limb(s.hip, s.kneeFront, legW, limb, line);
    cv.Limb(s.kneeFront, s.footFront, legW * 0.9f, limb, line);
    cv.Limb(Offset(s.footFront, -legW * 0.2f, 0), Offset(s.footFront, legW * 0.9f, 0), legW * 0.8f, c.trim,
            line);
  }

  // Head.
  const float r = s.headR * (u.shape == Shape::kGoblin ? 1.3f : (u.shape == Shape::kGolem ? 1.35f : 1.f));
  const Vec2 head = s.head;
  // The far ear comes before the head, whose circle then covers its root.
  if (u.shape == Shape::kGoblin) {
    cv.Poly({Offset(head, -r * 0.5f, -r * 0.2f), Offset(head, -r * 1.7f, -r * 0.9f),
             Offset(head, -r * 0.2f, -r * 0.7f)},
            Shade(c.skin, 0.8f));
  }
  if (u.shape == Shape::kGolem) {
    // The block is centred on the mapped head point and symmetric, so mirroring needs no special
    // case for it. The eye is off centre and therefore mapped on its own, after the offset.
    Vec2 p = cv.P(head);
    cv.img.FillRoundRect(p.x - r * 1.1f, p.y - r, r * 2.2f, r * 2.f, r * 0.3f, line);
    cv.img.FillRoundRect(p.x - r * 0.95f, p.y - r * 0.85f, r * 1.9f, r * 1.7f, r * 0.25f, c.skin);
    Vec2 eye = cv.P(Offset(head, r * 0.45f, -r * 0.1f));
    cv.img.Glow(eye.x, eye.y, r * 0.6f, WithAlpha(c.effect, 255));
  } else {
    cv.Ball(head, r, c.skin, line);
    // The face is placed by plain offsets from the head centre, without rotation, so it stays
    // upright however far the body leans.
    if (u.shape == Shape::kSkeleton) {
      cv.Ball(Offset(head, r * 0.4f, -r * 0.05f), r * 0.28f, kInk, kInk);
      cv.Limb(Offset(head, r * 0.2f, r * 0.55f), Offset(head, r * 0.8f, r * 0.5f), 2.f, kInk, kInk);
    } else if (u.shape == Shape::kSprite) {
      cv.Ball(Offset(head, r * 0.4f, 0), r * 0.2f, Shade(c.effect, 1.3f), kWhite);
    } else {
      // Hair over the back and top of the head, the eye at the front.
      cv.Poly({Offset(head, -r * 1.05f, r * 0.4f), Offset(head, -r * 1.1f, -r * 0.5f),
               Offset(head, -r * 0.4f, -r * 1.1f), Offset(head, r * 0.7f, -r * 0.95f),
               Offset(head, r * 1.0f, -r * 0.3f), Offset(head, r * 0.1f, -r * 0.45f),
               Offset(head, -r * 0.3f, r * 0.7f)},
              c.hair);
      // Placed at +0.5 r, towards the front, and painted after the hair so the fringe cannot cover
      // it.
      cv.Ball(Offset(head, r * 0.5f, -r * 0.02f), r * 0.16f, kInk, kInk);
      if (u.shape == Shape::kGoblin)
        cv.Ball(Offset(head, r * 1.0f, r * 0.25f), r * 0.22f, Shade(c.skin, 0.85f), line);
    }
  }
  // Needs the hair to be painted already, because the crown's base overlaps the top of it.
  if (c.awakened && u.shape == Shape::kHuman) Crown(cv, c, head, r);

  // Front arm over the body.
  cv.Limb(s.shoulder, s.elbowFront, armW, u.shape == Shape::kSkeleton ? c.skin : cloth, line);
  // The near arm is painted last, so a raised hand passes in front of the head as well as the
  // body.
  cv.Limb(s.elbowFront, s.handFront, armW * 0.9f, u.shape == Shape::kSkeleton ? c.skin : cloth, line);
  cv.Ball(s.handFront, armW * 0.65f, c.skin, line);
}

// --- Monsters of their own shape ---

void PaintSlime(const Canvas& cv, const UnitLook& u, const Colors& c, int pose) {
  const float h = static_cast<float>(u.height), sq = SlimeSquash(pose);
  const PoseAngles& p = GetPose(pose);
  // Squashing keeps rx * rx * ry constant, so the slime spreads as it flattens instead of losing
  // bulk. With h = 100 and sq = 0.64, ry is 32 and rx is 55 / 0.8 = 68.75. The squash must stay
  // above zero.
  const float ry = 0.5f * h * sq, rx = 0.55f * h / std::sqrt(sq);
  // The centre lies ry above the ground, so the slime's underside rests on the ground at any
  // squash.
  const Vec2 centre{p.lean * 0.4f, -ry};
  if (c.awakened) AwakenedAura(cv, c, centre, h);
  cv.Ellipse(centre, rx, ry, WithAlpha(c.body, 235), Shade(c.body, 0.3f));
  Vec2 shine = cv.P(Offset(centre, -rx * 0.35f, -ry * 0.45f));
  // Never smaller than 2 pixels, so small slimes keep a visible highlight.
  cv.img.FillCircle(shine.x, shine.y, std::max(2.f, rx * 0.16f), WithAlpha(kWhite, 190));
  if (pose >= kDeath1 && pose <= kDeath2) return;  // a puddle has no face
  // Both eyes and the mouth sit right of the centre, which is what makes a round body face
  // forward.
  const float eyeY = centre.y - ry * 0.15f;
  cv.Ball({centre.x + rx * 0.25f, eyeY}, rx * 0.11f, kInk, kInk);
  cv.Ball({centre.x + rx * 0.6f, eyeY}, rx * 0.11f, kInk, kInk);
  cv.Limb({centre.x + rx * 0.3f, eyeY + ry * 0.35f}, {centre.x + rx * 0.55f, eyeY + ry * 0.35f}, 2.f, kInk,
          kInk);
}

void PaintBeast(const Canvas& cv, const UnitLook& u, const Colors& c, int pose) {
  const float h = static_cast<float>(u.height);
  const PoseAngles& p = GetPose(pose);
  // The body turns by a quarter of the pose's tilt, and the rest of a fall is shown by sinking. A
  // tilt of -86 gives the full slump of 0.28 h, -43 gives half, and positive tilts give none.
  const float tilt = p.tilt * 0.25f, slump = std::clamp(p.tilt / -86.f, 0.f, 1.f) * 0.28f * h;
  // Rotation comes first because Slumped works from a point's height, which has to be the height
  // after turning. Parts that skip T would come loose when the beast falls.
  auto T = [tilt, slump, h](Vec2 v) { return Slumped(Rotate(v, tilt), slump, h); };
  const Rgba line = Shade(c.body, 0.28f);
  // The pose's drop lowers the body centre and the head but not the feet, so a crouch shows as
  // shorter legs.
  const float body = -0.55f * h + p.drop;
  const Vec2 head{0.62f * h + p.lean * 0.6f, -0.7f * h + p.drop};
  if (c.awakened) AwakenedAura(cv, c, {0, body}, h);
  // Far legs, the body, the tail, near legs, the head with its jaw.
  auto leg = [&](float x, float swing, Rgba col) {
    Vec2 top = T({x, body + 0.1f * h});
    // The foot slides along the ground by the sine of the swing: 30 degrees at h = 100 moves it
    // 100 * 0.45 * 0.5 = 22.5 pixels forward.
    Vec2 foot = T({x + std::sin(swing * kDegToRad) * 0.45f * h, 0.f});
    cv.Limb(top, foot, 0.09f * h, col, line);
  };
  // Far hind and near fore leg share legBack, far fore and near hind share legFront. Diagonal legs
  // therefore move together as in a trot; keep the pairs when changing a call.
  leg(-0.32f * h, p.legBack, Shade(c.body, 0.7f));
  leg(0.3f * h, p.legFront * 0.8f, Shade(c.body, 0.7f));
  // body already contains the drop, so adding it again makes the tail tip sink twice as far as the
  // rump.
  cv.Limb(T({-0.5f * h, body - 0.05f * h}), T({-0.85f * h, body - 0.3f * h + p.drop}), 0.08f * h, c.body,
          line);
  Vec2 bc = T({0, body});
  cv.Ellipse(bc, 0.55f * h, 0.24f * h, c.body, line);
  cv.Limb(T({-0.25f * h, body + 0.12f * h}), T({0.3f * h, body + 0.14f * h}), 0.06f * h, c.trim, c.trim);
  leg(-0.25f * h, p.legFront, c.body);
  leg(0.38f * h, p.legBack * 0.8f, c.body);
  // The neck stops a little short of the head centre and is painted before the head, which hides
  // its end.
  cv.Limb(T({0.4f * h, body - 0.08f * h}), T(Offset(head, -0.08f * h, 0.04f * h)), 0.16f * h, c.body, line);
  const Vec2 hc = T(head);
  cv.Poly({T(Offset(head, -0.12f * h, -0.12f * h)), T(Offset(head, -0.05f * h, -0.32f * h)),
           T(Offset(head, 0.05f * h, -0.14f * h))},
          Shade(c.body, 0.6f));
  cv.Ellipse(hc, 0.2f * h, 0.16f * h, c.body, line);
  // Beasts have no arms, so a front arm angle above 70 in the pose serves as the signal for a
  // bite. Only then is the lower jaw painted.
  const bool open = p.armFront > 70.f;
  cv.Poly({T(Offset(head, 0.1f * h, -0.06f * h)), T(Offset(head, 0.42f * h, -0.02f * h)),
           T(Offset(head, 0.4f * h, 0.05f * h)), T(Offset(head, 0.1f * h, 0.06f * h))},
          Shade(c.body, 0.9f));
  if (open)
    cv.Poly({T(Offset(head, 0.1f * h, 0.08f * h)), T(Offset(head, 0.38f * h, 0.2f * h)),
             T(Offset(head, 0.1f * h, 0.14f * h))},
            Shade(c.body, 0.8f));
  cv.Ball(T(Offset(head, 0.06f * h, -0.05f * h)), 0.035f * h, c.effect, kInk);
}

void PaintBat(const Canvas& cv, const UnitLook& u, const Colors& c, int pose) {
  const float h = static_cast<float>(u.height);
  const PoseAngles& p = GetPose(pose);
  // BatPoint applies the pose's movement, so the shapes below are described for a bat at rest and
  // mapped point by point.
  auto T = [h, pose](Vec2 v) { return BatPoint(h, pose, v); };
  const Rgba line = Shade(c.body, 0.25f);
  const Vec2 body{0, -0.95f * h};
  if (c.awakened) AwakenedAura(cv, c, body, h);
  // Wings beat with the front arm's angle: up on even frames, down on odd ones.
  const float beat = (pose % 2 == 0 ? -0.45f : 0.25f) + (p.armFront - 60.f) / 400.f;
  // The rear wing is painted first and in a darker shade. Each wing is a full polygon in the line
  // colour with a slightly inset one on top, since Poly adds no rim.
  for (int side = -1; side <= 1; side += 2) {
    const float sx = static_cast<float>(side);
    Vec2 root = Offset(body, sx * 0.12f * h, 0);
    Vec2 tip = Offset(body, sx * 0.95f * h, beat * h);
    Vec2 mid = Offset(body, sx * 0.55f * h, (beat - 0.35f) * h * 0.6f);
    cv.Poly({T(root), T(mid), T(tip), T(Offset(body, sx * 0.6f * h, 0.25f * h)),
             T(Offset(body, sx * 0.3f * h, 0.2f * h))},
            line);
    cv.Poly({T(Offset(root, 0, 2)), T(Offset(mid, 0, 3)), T(Offset(tip, -sx * 3, 2)),
             T(Offset(body, sx * 0.58f * h, 0.21f * h)), T(Offset(body, sx * 0.3f * h, 0.17f * h))},
            Shade(c.body, side < 0 ? 0.75f : 1.0f));
  }
  // Painted after the wings to cover their roots.
  cv.Ball(T(body), 0.22f * h, c.body, line);
  cv.Poly({T(Offset(body, -0.12f * h, -0.15f * h)), T(Offset(body, -0.08f * h, -0.38f * h)),
           T(Offset(body, 0.0f, -0.18f * h))},
          c.body);
  cv.Poly({T(Offset(body, 0.05f * h, -0.17f * h)), T(Offset(body, 0.12f * h, -0.4f * h)),
           T(Offset(body, 0.16f * h, -0.14f * h))},
          c.body);
  cv.Ball(T(Offset(body, 0.1f * h, -0.04f * h)), 0.045f * h, c.effect, kInk);
  cv.Limb(T(Offset(body, 0.0f, 0.2f * h)), T(Offset(body, 0.05f * h, 0.27f * h)), 2.5f, c.trim, line);
}

void PaintDrake(const Canvas& cv, const UnitLook& u, const Colors& c, int pose) {
  const float h = static_cast<float>(u.height);
  const PoseAngles& p = GetPose(pose);
  const float tilt = p.tilt * 0.2f, slump = std::clamp(p.tilt / -86.f, 0.f, 1.f) * 0.2f * h;
  // Unlike the beast's, this slump moves all points by the same amount, feet included. It reaches
  // 0.2 h at a tilt of -86.
  auto T = [tilt, slump](Vec2 v) { return Offset(Rotate(v, tilt), 0, slump); };
  const Rgba line = Shade(c.body, 0.25f);
  const Vec2 body{-0.05f * h, -0.45f * h + p.drop};
  // The head takes the drop twice, so a pose that lowers the body by 5 lowers the head by 10 and
  // the neck bends down.
  const Vec2 head{0.55f * h + p.lean * 0.8f, -0.85f * h + p.drop * 2.f};
  if (c.awakened) AwakenedAura(cv, c, body, h * 1.2f);
  // The wing behind, tail, legs, body, neck and head.
  const float flap = std::clamp((p.armBack - 20.f) / 200.f, -0.15f, 0.3f);
  cv.Poly({T(Offset(body, -0.05f * h, -0.2f * h)), T(Offset(body, -0.4f * h, (-0.85f - flap) * h)),
           T(Offset(body, -0.75f * h, (-0.55f - flap) * h)), T(Offset(body, -0.55f * h, -0.25f * h)),
           T(Offset(body, -0.3f * h, -0.1f * h))},
          Shade(c.trim, 0.55f));
  // The tail's tip has a fixed place and ignores the drop, so only its root follows the body down.
  cv.Limb(T(Offset(body, -0.35f * h, 0.05f * h)), T({-0.95f * h, -0.15f * h}), 0.1f * h, c.body, line);
  cv.Poly({T({-0.95f * h, -0.25f * h}), T({-1.1f * h, -0.12f * h}), T({-0.93f * h, -0.05f * h})}, c.trim);
  cv.Limb(T(Offset(body, -0.2f * h, 0.15f * h)),
          T({-0.25f * h + std::sin(p.legBack * kDegToRad) * 0.2f * h, 0}), 0.12f * h, Shade(c.body, 0.7f),
          line);
  cv.Ellipse(T(body), 0.45f * h, 0.27f * h, c.body, line);
  cv.Limb(T(Offset(body, -0.1f * h, 0.2f * h)), T(Offset(body, -0.25f * h, 0.26f * h)), 0.05f * h, c.trim,
          c.trim);
  cv.Limb(T(Offset(body, 0.22f * h, 0.15f * h)),
          T({0.2f * h + std::sin(p.legFront * kDegToRad) * 0.2f * h, 0}), 0.12f * h, c.body, line);
  cv.Limb(T(Offset(body, 0.3f * h, -0.1f * h)), T(Offset(head, -0.08f * h, 0.05f * h)), 0.16f * h, c.body,
          line);
  // Covers the end of the neck; the horn, jaw and eye follow because they lie on top of the head.
  cv.Ellipse(T(head), 0.17f * h, 0.11f * h, c.body, line);
  cv.Poly({T(Offset(head, -0.08f * h, -0.08f * h)), T(Offset(head, -0.28f * h, -0.24f * h)),
           T(Offset(head, -0.02f * h, -0.1f * h))},
          c.trim);
  // Same signal as for the beast's bite, but here the jaw is painted in both states and its tip
  // merely drops from 0.05 h to 0.12 h.
  const bool open = p.armFront > 70.f;
  cv.Poly({T(Offset(head, 0.05f * h, 0.0f)), T(Offset(head, 0.24f * h, open ? 0.12f * h : 0.05f * h)),
           T(Offset(head, 0.05f * h, 0.1f * h))},
          Shade(c.body, 0.8f));
  cv.Ball(T(Offset(head, 0.06f * h, -0.04f * h)), 0.025f * h, c.effect, kInk);
  if (open) {
    // The attach point goes through the same T as the head, then through P because Glow works in
    // picture pixels.
    Vec2 mouth = cv.P(T(AttachPoint(u, pose)));
    cv.img.Glow(mouth.x, mouth.y, 0.12f * h, WithAlpha(c.effect, 230));
  }
}

// --- Weapons, effects and missiles ---

Image FlipX(const Image& src) {
  // Mirrors into a new image, leaving the source untouched: column x lands in width - 1 - x, so in
  // a picture 10 wide column 0 becomes column 9.
  Image out(src.GetWidth(), src.GetHeight());
  for (int y = 0; y < src.GetHeight(); ++y)
    for (int x = 0; x < src.GetWidth(); ++x) out.Set(src.GetWidth() - 1 - x, y, src.Get(x, y));
  return out;
}

// The angle of each weapon frame (0 forward, negative upwards).
float WeaponAngle(Weapon w, int frame) {
  // Degrees, one entry per weapon frame. At -155 the weapon points up and behind the hand, ready
  // for the blow. If kWeaponFrames grows, entries not filled in become 0, which is straight ahead.
  static constexpr float kSwung[kWeaponFrames] = {-70, -155, 5, 40};
  static constexpr float kAimed[kWeaponFrames] = {25, -30, 0, 40};
  static constexpr float kStaff[kWeaponFrames] = {-80, -115, -20, 30};
  // Frames out of range take the nearest valid one, which keeps the table lookups in bounds.
  frame = std::clamp(frame, 0, kWeaponFrames - 1);
  switch (w) {
    case Weapon::kGun:
    case Weapon::kClaw:
    case Weapon::kTalon:
    case Weapon::kFang:
      return kAimed[frame];
    case Weapon::kWand:
    case Weapon::kShard:
      return kStaff[frame];
    case Weapon::kShield:
    // These two do not turn, so PaintWeapon can place their parts as if along and side were plain
    // x and y.
    case Weapon::kDrip:
      return 0;
    // Swords, blades and clubs end up here, as would any weapon added without a case of its own.
    default:
      return kSwung[frame];
  }
}

Rgba LookMetal(int look, const Colors& c) {
  static const Rgba kMetal[] = {
      {201, 210, 222, 255}, {168, 217, 160, 255}, {143, 196, 255, 255}, {255, 215, 94, 255}};
  if (look < 0) return Mix(c.effect, kWhite, 0.3f);  // the awakened form's own weapon
  // Looks from 4 upwards repeat the four metals. Negative looks have to be dealt with before this,
  // since their remainder could be a negative index.
  return kMetal[look % 4];
}

}  // namespace

void PaintBody(Image& img, const UnitLook& u, const Colors& c, int pose, int originX, int originY) {
  // originX and originY are the pixel of the feet. Heroes are mirrored here, once, and the
  // painters below need not know about it.
  Canvas cv{img, static_cast<float>(originX), static_cast<float>(originY), u.hero};
  switch (u.shape) {
    case Shape::kSlime:
      PaintSlime(cv, u, c, pose);
      break;
    case Shape::kBeast:
      PaintBeast(cv, u, c, pose);
      break;
    case Shape::kBat:
      PaintBat(cv, u, c, pose);
      break;
    case Shape::kDrake:
      PaintDrake(cv, u, c, pose);
      break;
    // Human, goblin, skeleton, golem and sprite share one painter, which tells them apart by
    // shape.
    default:
      PaintHumanoid(cv, u, c, pose);
      break;
  }
}

void PaintWeapon(Image& img, Weapon w, int look, const Colors& c, int frame, bool faceLeft) {
  const float L = static_cast<float>(WeaponLength(w));
  // A separate picture is needed because the mirroring at the end turns the whole image and would
  // otherwise also turn what img already holds.
  Image pic(img.GetWidth(), img.GetHeight());
  const float a = WeaponAngle(w, frame) * kDegToRad;
  // g is the grip, L pixels from the left and top, and the point the weapon turns about. A picture
  // about 2 L wide keeps the grip in the same place when mirrored. d runs along the weapon and n
  // across it; at angle 0, n points down.
  const Vec2 g{L, L}, d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
  // Turns weapon coordinates into pixels. With L = 40 and angle 0, at(20, 5) is (60, 45). Negative
  // values of along lie behind the hand.
  auto at = [&](float along, float side) {
    return Vec2{g.x + d.x * along + n.x * side, g.y + d.y * along + n.y * side};
  };
  auto line = [&pic](Vec2 p, Vec2 q, float width, Rgba col) { pic.Line(p.x, p.y, q.x, q.y, width, col); };
  const Rgba metal = LookMetal(look, c), dark = Shade(metal, 0.35f), wood{122, 82, 48, 255};
  // The awakened form's own weapon (negative look) and look 3 get the extra light.
  const bool glowing = look < 0 || look == 3;
  switch (w) {
    case Weapon::kSword:
    case Weapon::kBlade: {
      const float width = w == Weapon::kSword ? 7.f : 5.f;
      if (glowing) {
        Vec2 mid = at(L * 0.55f, 0);
        pic.Glow(mid.x, mid.y, L * 0.5f, WithAlpha(c.effect, 120));
      }
      // The dark polygon is the rim; the metal one that follows is inset along its whole edge, and
      // the glow lies beneath both.
      pic.FillPolygon({at(L * 0.12f, -width * 0.6f), at(L * 0.9f, -width * 0.5f), at(L * 0.99f, 0),
                       at(L * 0.9f, width * 0.5f), at(L * 0.12f, width * 0.6f)},
                      dark);
      pic.FillPolygon({at(L * 0.14f, -width * 0.35f), at(L * 0.88f, -width * 0.3f), at(L * 0.95f, 0),
                       at(L * 0.88f, width * 0.3f), at(L * 0.14f, width * 0.35f)},
                      metal);
      line(at(L * 0.2f, -1), at(L * 0.85f, -1), 1.5f, Shade(metal, 1.4f));
      line(at(L * 0.1f, -9), at(L * 0.1f, 9), 4.5f,
           look == 3 ? Rgba{255, 200, 60, 255} : Rgba{120, 90, 50, 255});
      // The handle spans the grip from -0.18 L to 0.1 L, so the weapon turns inside the fist
      // rather than at the guard.
      line(at(-L * 0.18f, 0), at(L * 0.1f, 0), 4.5f, w == Weapon::kBlade ? Rgba{230, 225, 210, 255} : wood);
      break;
    }
    case Weapon::kClub:
      pic.FillPolygon({at(-L * 0.15f, -3), at(L * 0.95f, -8), at(L, 0), at(L * 0.95f, 8), at(-L * 0.15f, 3)},
                      Shade(wood, 0.5f));
      pic.FillPolygon(
          {at(-L * 0.12f, -2), at(L * 0.92f, -6), at(L * 0.97f, 0), at(L * 0.92f, 6), at(-L * 0.12f, 2)},
          wood);
      for (float k : {0.55f, 0.75f, 0.9f})
        pic.FillCircle(at(L * k, 4).x, at(L * k, 4).y, 2.f, Shade(metal, 0.8f));
      break;
    case Weapon::kGun:
      line(at(-L * 0.3f, 3), at(L * 0.05f, 3), 9.f, Shade(wood, 0.5f));
      line(at(-L * 0.28f, 3), at(L * 0.03f, 3), 6.f, wood);
      line(at(0, 0), at(L * 0.95f, 0), 8.f, dark);
      line(at(0, 0), at(L * 0.92f, 0), 5.f, metal);
      line(at(L * 0.1f, 4), at(L * 0.14f, 9), 3.f, dark);
      // The muzzle flash belongs to the striking frame alone. It sits just past the barrel's end,
      // which is at 0.95 L.
      if (frame == kWeaponSwing) {
        Vec2 muzzle = at(L * 1.02f, 0);
        pic.Glow(muzzle.x, muzzle.y, L * 0.3f, WithAlpha(c.effect, 230));
      }
      if (glowing) pic.FillCircle(at(L * 0.5f, -3).x, at(L * 0.5f, -3).y, 2.5f, c.effect);
      break;
    case Weapon::kShield: {
      // Slightly ahead of the grip, so the shield covers the hand that holds it.
      Vec2 centre = at(L * 0.15f, 0);
      pic.FillCircle(centre.x, centre.y, L * 0.62f, dark);
      pic.FillCircleGradient(centre.x, centre.y, L * 0.56f, Shade(metal, 1.2f), Shade(metal, 0.75f));
      pic.StrokeCircle(centre.x, centre.y, L * 0.42f, 2.5f, look == 3 ? c.effect : Shade(metal, 0.5f));
      pic.FillCircle(centre.x, centre.y, L * 0.14f, glowing ? c.effect : Shade(metal, 0.6f));
      break;
    }
    case Weapon::kWand:
    case Weapon::kShard: {
      // Wand and shard share their build and differ in shaft width and in colour: the wand's tip
      // mixes in the look's metal, the shard's uses the effect colour alone.
      const bool staff = w == Weapon::kWand;
      line(at(-L * 0.3f, 0), at(L * 0.78f, 0), staff ? 6.f : 4.f, Shade(wood, 0.45f));
      line(at(-L * 0.28f, 0), at(L * 0.76f, 0), staff ? 3.5f : 2.5f, staff ? wood : Shade(c.body, 1.2f));
      Vec2 tip = at(L * 0.86f, 0);
      pic.Glow(tip.x, tip.y, L * 0.3f, WithAlpha(staff ? Mix(metal, c.effect, 0.6f) : c.effect, 220));
      pic.FillPolygon({at(L * 0.74f, 0), at(L * 0.86f, -6), at(L, 0), at(L * 0.86f, 6)},
                      staff ? Mix(metal, c.effect, 0.5f) : c.effect);
      break;
    }
    case Weapon::kClaw:
    case Weapon::kTalon:
    case Weapon::kFang:
      // Three strokes that fan out, since the far end is 1.3 times as far from the middle as the
      // near one. The middle stroke has s = 0 and stays straight.
      for (int k = -1; k <= 1; ++k) {
        const float s = static_cast<float>(k) * (w == Weapon::kFang ? 6.f : 4.f);
        line(at(L * 0.1f, s), at(L * 0.9f, s * 1.3f), w == Weapon::kFang ? 4.f : 2.5f,
             frame == kWeaponSwing ? c.effect : Rgba{240, 236, 225, 255});
      }
      if (w == Weapon::kFang && frame == kWeaponSwing) {
        Vec2 fire = at(L * 0.8f, 0);
        pic.Glow(fire.x, fire.y, L * 0.6f, WithAlpha(c.effect, 240));
      }
      break;
    case Weapon::kDrip: {
      // Odd frames lift the drop by 0.2 L, so it bobs as the frames advance.
      Vec2 drop = at(0, -L * 0.2f * static_cast<float>(frame % 2));
      pic.FillCircle(drop.x, drop.y, L * 0.32f, WithAlpha(Shade(c.body, 1.3f), 220));
      pic.FillCircle(drop.x - 2, drop.y - 2, L * 0.1f, WithAlpha(kWhite, 200));
      break;
    }
  }
  img.Draw(faceLeft ? FlipX(pic) : pic, 0, 0);
}

void PaintEffect0(Image& img, const Colors& c, int frame) {
  const float w = static_cast<float>(img.GetWidth()), cx = w / 2, cy = img.GetHeight() / 2.f;
  // Four frames to a group: 1 is the impact, 2 the great slash, any other the plain slash. Frame 9
  // is group 2, phase 1, so t is 1/3 and fade about 204.
  const int group = frame / 4, phase = frame % 4;
  const float t = phase / 3.f;
  // Alpha falls from 255 to roughly 102 over the four phases, so the last frame is still visible.
  const int fade = static_cast<int>(255 * (1.f - 0.6f * t));
  if (group == 1) {
    // An impact: a star of rays and a flash.
    img.Glow(cx, cy, w * (0.2f + 0.25f * t), WithAlpha(c.effect, fade));
    std::vector<Vec2> star;
    const float r0 = w * (0.12f + 0.3f * t), r1 = r0 * 0.45f;
    // Sixteen corners alternate between the long and short radius, giving eight rays. Adding t to
    // the angle turns the star a little as it grows.
    for (int i = 0; i < 16; ++i) {
      const float a = i * kPi / 8 + t;
      const float r = i % 2 == 0 ? r0 : r1;
      star.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    img.FillPolygon(star, WithAlpha(Mix(c.effect, kWhite, 0.5f), fade));
    return;
  }
  // A crescent slash sweeping downwards (the great slash is wider and trails sparks).
  const bool great = group == 2;
  // Angles are in radians and, with y downwards, grow clockwise on screen. The plain slash starts
  // out spanning -1.9 to 0 and ends at -0.5 to 1.4.
  const float R = w * (great ? 0.46f : 0.4f), a0 = -1.9f + 1.4f * t, a1 = a0 + (great ? 2.6f : 1.9f);
  std::vector<Vec2> arc;
  const int steps = 24;
  for (int i = 0; i <= steps; ++i) {
    const float a = a0 + (a1 - a0) * i / steps;
    arc.push_back({cx + std::cos(a) * R, cy + std::sin(a) * R});
  }
  // The inner edge is walked backwards so that both edges form one closed outline. The sine makes
  // the thickness zero at the ends and greatest in the middle, where the great slash reaches in to
  // 0.68 R.
  for (int i = steps; i >= 0; --i) {
    const float a = a0 + (a1 - a0) * i / steps;
    const float thick = std::sin(kPi * i / steps) * (great ? 0.32f : 0.22f);
    arc.push_back({cx + std::cos(a) * R * (1.f - thick), cy + std::sin(a) * R * (1.f - thick)});
  }
  img.FillPolygon(arc, WithAlpha(c.effect, fade));
  // Pulls the crescent 7 percent towards the centre for the white core, leaving effect colour
  // showing along the outer edge.
  for (Vec2& p : arc) p = {cx + (p.x - cx) * 0.93f, cy + (p.y - cy) * 0.93f};
  img.FillPolygon(arc, WithAlpha(kWhite, fade * 3 / 4));
  if (great) {
    // Seeded from the frame number, so painting the same frame again gives the same sparks.
    Rng rng(static_cast<uint32_t>(frame * 31 + 7));
    for (int i = 0; i < 8; ++i)
      img.Glow(cx + rng.Range(-R, R), cy + rng.Range(-R, R), 4.f, WithAlpha(c.effect, fade));
  }
}

void PaintMissile(Image& img, const Colors& c, int frame, bool faceLeft) {
  const float w = static_cast<float>(img.GetWidth()), cx = w / 2, cy = img.GetHeight() / 2.f;
  // Frames are grouped by style in the order of the Missile values, so reordering that enum would
  // reorder the pictures. Numbers past the end fall back to the last style.
  const Missile style = static_cast<Missile>(std::clamp(frame / kMissilePhases, 0, kMissileStyles - 1));
  const int phase = frame % kMissilePhases;
  // Phases 0 to 3 give 1, 1.12, 1 and 0.88, one full swell and shrink that repeats without a jump.
  const float pulse = 1.f + 0.12f * std::sin(phase * kPi / 2);
  Image pic(img.GetWidth(), img.GetHeight());
  switch (style) {
    case Missile::kBullet:
      pic.Line(cx - w * 0.35f, cy, cx, cy, 3.f, WithAlpha(c.effect, 120));
      pic.FillRoundRect(cx - 5, cy - 3.5f, 16, 7, 3.5f, Shade(c.effect, 0.5f));
      pic.FillRoundRect(cx - 4, cy - 2.5f, 14, 5, 2.5f, Mix(c.effect, kWhite, 0.6f));
      break;
    case Missile::kOrb:
      pic.Glow(cx, cy, w * 0.4f * pulse, WithAlpha(c.effect, 200));
      pic.FillCircleGradient(cx, cy, w * 0.16f * pulse, kWhite, c.effect);
      break;
    case Missile::kBolt:
      // Always drawn pointing right: this missile is turned towards its target.
      pic.Glow(cx, cy, w * 0.3f, WithAlpha(c.effect, 150));
      pic.FillPolygon({{cx - w * 0.4f, cy - 2},
                       {cx - w * 0.05f, cy - 5 - phase},
                       {cx + w * 0.05f, cy - 1},
                       {cx + w * 0.42f, cy},
                       {cx + w * 0.02f, cy + 4 + phase},
                       {cx - w * 0.08f, cy + 1}},
                      Mix(c.effect, kWhite, 0.5f));
      break;
    // The point faces down, at cy + 0.42 w, as the missile comes from above.
    case Missile::kIcicle:
      pic.Glow(cx, cy, w * 0.3f, WithAlpha(c.effect, 120));
      pic.FillPolygon({{cx - 7, cy - w * 0.4f}, {cx + 7, cy - w * 0.4f}, {cx, cy + w * 0.42f}},
                      Shade(c.effect, 0.6f));
      pic.FillPolygon({{cx - 4, cy - w * 0.36f}, {cx + 3, cy - w * 0.36f}, {cx, cy + w * 0.3f}},
                      Mix(c.effect, kWhite, 0.6f));
      break;
    case Missile::kSonic:
      for (int k = 0; k < 3; ++k) {
        // Rings lie 0.1 w apart and all widen by 0.03 w per phase, which makes the sound seem to
        // travel. Outer rings are fainter, with alpha 220, 160 and 100.
        const float r = w * (0.14f + 0.1f * k + 0.03f * phase);
        pic.StrokeCircle(cx - w * 0.2f, cy, r, 2.5f, WithAlpha(c.effect, 220 - 60 * k));
      }
      pic.FillRect(0, 0, cx - w * 0.15f, img.GetHeight(), {0, 0, 0, 0});
      break;
    case Missile::kFire:
      pic.Glow(cx, cy, w * 0.42f * pulse, WithAlpha(c.effect, 220));
      // The tail's tip rises by 0.02 w per phase while the front stays fixed, so the flame
      // flickers without shaking.
      pic.FillPolygon({{cx + w * 0.18f, cy},
                       {cx - w * 0.1f, cy - w * 0.17f},
                       {cx - w * 0.45f, cy - w * 0.02f * phase},
                       {cx - w * 0.1f, cy + w * 0.17f}},
                      WithAlpha(Shade(c.effect, 1.2f), 230));
      pic.FillCircle(cx + w * 0.05f, cy, w * 0.12f, Mix(c.effect, kWhite, 0.7f));
      break;
    case Missile::kSparkle: {
      // Radius alternates between 0.22 w and 0.28 w on even and odd phases, which makes the star
      // twinkle.
      const float r = w * (0.22f + 0.06f * (phase % 2));
      pic.Glow(cx, cy, r * 1.3f, WithAlpha(c.effect, 170));
      pic.FillPolygon({{cx, cy - r},
                       {cx + r * 0.22f, cy - r * 0.22f},
                       {cx + r, cy},
                       {cx + r * 0.22f, cy + r * 0.22f},
                       {cx, cy + r},
                       {cx - r * 0.22f, cy + r * 0.22f},
                       {cx - r, cy},
                       {cx - r * 0.22f, cy - r * 0.22f}},
                      Mix(c.effect, kWhite, 0.6f));
      break;
    }
  }
  // The bolt is left out of the mirroring because it gets turned towards its target later;
  // mirroring it as well would make it fly backwards.
  img.Draw(faceLeft && style != Missile::kBolt ? FlipX(pic) : pic, 0, 0);
}

void PaintEffect2(Image& img, const Colors& c, int frame) {
  const float w = static_cast<float>(img.GetWidth()), cx = w / 2, cy = img.GetHeight() / 2.f;
  if (frame < kPillarFirst) {
    // A turning magic circle, flattened onto the ground.
    const float t = frame / 5.f;
    // Brightness swells and fades: 120 at t = 0 and t = 1, about 215 at frames 2 and 3.
    const int alpha = 120 + static_cast<int>(100 * std::sin(t * kPi));
    // Draws 40 straight pieces through points squashed to 0.4 of their height, as a circle lying
    // on the ground would look. The index wraps at 40 to close the ring.
    auto ring = [&](float r, float width) {
      std::vector<Vec2> pts;
      for (int i = 0; i < 40; ++i) {
        const float a = i * 2 * kPi / 40;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r * 0.4f});
      }
      for (int i = 0; i < 40; ++i) {
        const Vec2 p = pts[static_cast<size_t>(i)], q = pts[static_cast<size_t>((i + 1) % 40)];
        img.Line(p.x, p.y, q.x, q.y, width, WithAlpha(c.effect, alpha));
      }
    };
    ring(w * 0.45f, 3.f);
    ring(w * 0.32f, 2.f);
    for (int i = 0; i < 6; ++i) {
      // The six lights stand 60 degrees apart and turn by 60 degrees as t goes from 0 to 1, so at
      // the end each is where its neighbour began and the loop has no jump.
      const float a = i * kPi / 3 + t * kPi / 3;
      img.Glow(cx + std::cos(a) * w * 0.39f, cy + std::sin(a) * w * 0.39f * 0.4f, 5.f,
               WithAlpha(kWhite, alpha));
    }
    return;
  }
  // Rising light.
  const float t = (frame - kPillarFirst) / 3.f;
  // The seed depends on the frame, so each frame scatters its own ten lights, yet painting it
  // again gives the same picture.
  Rng rng(static_cast<uint32_t>(frame * 17 + 3));
  img.FillRoundRect(cx - w * 0.12f, cy - w * 0.45f, w * 0.24f, w * 0.9f, w * 0.1f, WithAlpha(c.effect, 70));
  for (int i = 0; i < 10; ++i) {
    // The remainder wraps lights that rise too far back to the bottom, keeping y between cy + 0.4
    // w and cy - 0.45 w. With w = 100 and t = 1, a draw of 60 gives 110, which wraps to 25, so y
    // is cy + 15.
    const float x = cx + rng.Range(-w * 0.3f, w * 0.3f),
                y = cy + w * 0.4f - std::fmod(rng.Range(0, w) + t * w * 0.5f, w * 0.85f);
    img.Glow(x, y, 5.f, WithAlpha(Mix(c.effect, kWhite, 0.4f), 220));
  }
}

void PaintFieldFigure(Image& img, const UnitLook& u, const Colors& c, int frame) {
  const float w = static_cast<float>(img.GetWidth()), hgt = static_cast<float>(img.GetHeight());
  // Frames 0 to 3 stand still, one per facing; 4 to 11 walk, two per facing. Facing 0 is the
  // front, 1 left, 2 right, 3 the back. Frame 9 is facing 2, step 1. Higher numbers would give a
  // facing that does not exist.
  const int facing = frame < 4 ? frame : (frame - 4) / 2;
  const int step = frame < 4 ? -1 : (frame - 4) % 2;
  const bool side = facing == 1 || facing == 2;
  if (u.shape != Shape::kHuman && u.shape != Shape::kGoblin && u.shape != Shape::kSkeleton &&
      u.shape != Shape::kSprite) {
    // Beasts and monsters keep their battle silhouette, small and seen from the side.
    UnitLook small = u;
    small.height = static_cast<int>(hgt * (u.shape == Shape::kBeast ? 0.42f
                                           : u.shape == Shape::kBat ? 0.45f
                                                                    : 0.55f));
    // PaintBody mirrors on the hero flag, so it is reused here to choose the direction. These
    // units have no front or back view: facings 0 and 2 look right, 1 and 3 look left.
    small.hero = facing == 1 || facing == 3;
    const int pose = step < 0 ? kIdle0 : (step == 0 ? kWalk0 : kWalk2);
    PaintBody(img, small, c, pose, static_cast<int>(w / 2), static_cast<int>(hgt - 4));
    return;
  }
  const Rgba line = Shade(c.body, 0.28f);
  // The feet stand 4 pixels above the picture's lower edge. On the first step the bob lowers body,
  // arms and head by one pixel while the feet stay.
  const float cx = w / 2, feet = hgt - 4, bob = step == 0 ? 1.f : 0.f;
  const float swing = step < 0 ? 0.f : (step == 0 ? 4.f : -4.f);
  const float dir = facing == 1 ? -1.f : 1.f;
  // Legs, body, arms and a large head: a small figure that reads at 18-pixel cells.
  if (u.shape != Shape::kSprite) {
    // From the side the legs part by 3.2 pixels each way. From the front or back they stay 5
    // pixels out, and the one for which k * swing is positive lifts 2 pixels: the right one on
    // screen in step 0, the left one in step 1.
    for (int k = -1; k <= 1; k += 2) {
      const float lx = side ? cx + swing * k * 0.8f : cx + k * 5.f,
                  ly = feet - (side ? 0 : (k * swing > 0 ? 2 : 0));
      img.Line(lx, feet - 14, lx, ly, 6.f, line);
      img.Line(lx, feet - 14, lx, ly - 1, 4.f, Shade(c.body, 0.8f));
    }
  }
  // Painted after the legs so that the body hides their upper ends.
  img.FillRoundRect(cx - 9, feet - 30 + bob, 18, 19, 6, line);
  img.FillRoundRect(cx - 8, feet - 29 + bob, 16, 17, 5, c.body);
  img.FillRect(cx - 8, feet - 16 + bob, 16, 3, c.trim);
  for (int k = -1; k <= 1; k += 2) {
    // Seen from the side both arms start at the middle of the body and swing apart; otherwise they
    // hang outside it and ignore the step.
    const float ax = side ? cx - dir * 2 + k * swing * 0.6f : cx + k * 10.f;
    img.Line(cx + (side ? 0 : k * 7.f), feet - 27 + bob, ax, feet - 16 + bob, 5.f, line);
    img.Line(cx + (side ? 0 : k * 7.f), feet - 27 + bob, ax, feet - 16 + bob, 3.f, c.body);
  }
  const float hx = cx, hy = feet - 40 + bob, r = 11.f;
  // Unlike in battle, the glow comes after the body and before the head, so it tints the torso but
  // leaves the face clear.
  if (c.awakened || u.shape == Shape::kSprite) img.Glow(hx, hy + 12, 20.f, WithAlpha(c.effect, 120));
  img.FillCircle(hx, hy, r + 1.5f, line);
  img.FillCircle(hx, hy, r, c.skin);
  // These two have no hair or ears, so they are finished after the eyes. Seen from behind, the
  // head stays a plain circle.
  if (u.shape == Shape::kSkeleton || u.shape == Shape::kSprite) {
    if (facing != 3) {
      img.FillCircle(hx - 4 + (side ? dir * 3 : 0), hy, 2.5f, u.shape == Shape::kSprite ? c.effect : kInk);
      if (!side) img.FillCircle(hx + 4, hy, 2.5f, kInk);
    }
    return;
  }
  if (facing == 3) {
    img.FillCircle(hx, hy, r, c.hair);  // from behind: hair only
  } else {
    img.FillRoundRect(hx - r, hy - r - 1, 2 * r, r * 0.9f, r * 0.45f, c.hair);
    if (side) {
      // Hair covers the back of the head, against dir, and the single eye sits on the side the
      // figure looks to.
      img.FillCircle(hx - dir * r * 0.75f, hy - 2, r * 0.55f, c.hair);
      img.FillCircle(hx + dir * 5, hy + 1, 1.8f, kInk);
    } else {
      img.FillCircle(hx - 4, hy + 1, 1.8f, kInk);
      img.FillCircle(hx + 4, hy + 1, 1.8f, kInk);
    }
  }
  // Both ears are painted in all four facings, after the hair, so they stay visible from behind
  // too.
  if (u.shape == Shape::kGoblin) {
    img.FillPolygon({{hx - r, hy}, {hx - r - 6, hy - 6}, {hx - r + 2, hy - 4}}, c.skin);
    img.FillPolygon({{hx + r, hy}, {hx + r + 6, hy - 6}, {hx + r - 2, hy - 4}}, c.skin);
  }
}

}  // namespace content::units

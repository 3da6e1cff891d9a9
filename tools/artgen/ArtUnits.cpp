// The hero, the super hero and the nine companion jobs as small figures in their job's colour
// with their weapon, facing left (the way they walk), plus their hit effects and auras.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Art.h"

namespace artgen {

namespace {

constexpr float kPi = 3.14159265f;

// One row per figure. The hat value does more than pick the headgear: it also decides which
// figures wear a robe (2 and 8), what is drawn behind the head and the eye colour, so changing it
// alters several parts of the picture.
struct Style {
  Rgba body, trim, hair, skin;
  int hat;     // headgear kind
  int weapon;  // weapon kind
};

// Index = `who`: 0 hero, 1..9 jobs, 10 super hero.
const Style kStyles[11] = {
    {rgb(60, 120, 225), rgb(245, 245, 250), rgb(120, 70, 30), rgb(255, 214, 170), 0, 0},
    {rgb(205, 55, 45), rgb(200, 200, 210), rgb(90, 50, 20), rgb(255, 210, 165), 1, 1},
    {rgb(75, 50, 130), rgb(250, 210, 70), rgb(40, 30, 60), rgb(40, 30, 50), 2, 2},
    {rgb(245, 140, 35), rgb(200, 40, 40), rgb(30, 30, 30), rgb(250, 200, 150), 3, 3},
    {rgb(240, 105, 170), rgb(255, 220, 90), rgb(200, 60, 120), rgb(255, 220, 190), 4, 4},
    {rgb(70, 150, 70), rgb(150, 100, 50), rgb(150, 90, 40), rgb(250, 205, 160), 5, 5},
    {rgb(150, 100, 60), rgb(90, 60, 40), rgb(110, 110, 120), rgb(250, 205, 160), 6, 6},
    {rgb(50, 60, 145), rgb(230, 230, 240), rgb(20, 20, 25), rgb(250, 210, 165), 7, 7},
    {rgb(238, 238, 246), rgb(80, 180, 110), rgb(230, 230, 230), rgb(255, 215, 175), 8, 8},
    {rgb(150, 185, 235), rgb(250, 200, 60), rgb(240, 220, 120), rgb(255, 215, 170), 9, 9},
    {rgb(250, 200, 55), rgb(210, 40, 40), rgb(255, 230, 110), rgb(255, 215, 170), 10, 10},
};

// One frame's posture, read by figure(). Positions are canvas pixels with y growing downwards, so
// a negative angle points up: the default -1.9 aims the weapon up and slightly to the left. The
// defaults give a standing figure facing left.
struct Pose {
  // bob moves the head, body and arms while the feet stay on the ground, negative meaning up.
  // legSwing is a distance in pixels in the side view, but from the front or back only its sign
  // counts.
  float bob = 0, legSwing = 0;
  // Position before bob is added; figure() adds the vertical offset itself, so poses must not
  // include it.
  Vec hand{31, 66};
  float weaponAngle = -1.9f;
  bool xEyes = false;
  int facing = 0;  // 0 left, 1 front, 2 back
  bool angry = false;
  bool crouch = false;
  bool armsUp = false;
  bool bowDrawn = false;
};

// Draws one weapon held at hand and pointing along angle a in radians. The glove and the bow
// ignore the angle; the other kinds are built from points along it, so they turn as one piece.
void weapon(Canvas& c, const Style& s, int kind, Vec hand, float a, const Pose& p) {
  Vec d{std::cos(a), std::sin(a)};
  // Distance t from the hand along the weapon; negative values lie behind the grip, such as the
  // staff's butt at -12.
  auto along = [&](float t) { return hand + d * t; };
  // Unit vector at right angles to the weapon, used for cross-guards, the whip's curl and the
  // blade's bend.
  Vec n{-d.y, d.x};
  switch (kind) {
    case 0:
    case 1:
    case 10: {  // sword (big for the super hero)
      float len = kind == 10 ? 40.f : 30.f;
      c.shape(capsule(along(4), along(len), kind == 10 ? 4.f : 3.f), rgb(225, 230, 240), kInk, 1.5f);
      c.shape(capsule(hand + n * 6.f, hand - n * 6.f, 2.f), rgb(240, 190, 50), kInk, 1.2f);
      break;
    }
    case 2:
    case 8: {  // staff with a knob or an orb
      c.shape(capsule(along(-12), along(30), 2.2f), rgb(140, 90, 45), kInk, 1.2f);
      Vec top = along(33);
      if (kind == 2)
        c.shape(circle(top.x, top.y, 5), rgb(250, 80, 80), kInk, 1.5f);
      else
        c.shape(circle(top.x, top.y, 6), rgb(120, 230, 255), kInk, 1.5f);
      c.fill(circle(top.x - 1.5f, top.y - 1.5f, 1.8f), rgb(255, 255, 255, 220));
      break;
    }
    case 3: {  // a big glove
      c.shape(circle(hand.x, hand.y, 6.5f), rgb(230, 40, 40), kInk, 1.5f);
      break;
    }
    case 4: {  // folding fan
      std::vector<Vec> fan{hand};
      for (int i = 0; i <= 6; ++i) {
        // Seven rim points from a - 0.7 to about a + 0.7, which centres the fan on the weapon
        // angle. The hand is the first point of the polygon and forms the pivot.
        float aa = a - 0.7f + i * 0.233f;
        fan.push_back(hand + Vec{std::cos(aa), std::sin(aa)} * 16.f);
      }
      c.shape(polygon(fan), s.trim, kInk, 1.3f);
      break;
    }
    case 5: {  // bow held upright, string pulled on the wind-up
      Vec up = hand + Vec{0, -18}, down = hand + Vec{0, 18};
      Vec mid = hand + Vec{-9, 0};
      // The outline passes through mid twice, so it runs back along itself and its closing edge
      // lies on the bow. Listing only up, mid and down would add a straight line between the tips.
      c.stroke(polygon({up, mid, down, mid}), kInk, 4.f);
      c.stroke(polygon({up, mid, down, mid}), rgb(150, 90, 40), 2.2f);
      // The figure faces left, so the string is pulled to the right, away from the bow's belly at
      // -9. At rest it runs straight between the tips through the hand.
      Vec pull = p.bowDrawn ? hand + Vec{10, 0} : hand;
      c.fill(capsule(up, pull, 0.6f), rgb(240, 240, 240));
      c.fill(capsule(down, pull, 0.6f), rgb(240, 240, 240));
      if (p.bowDrawn) c.shape(capsule(pull, hand + Vec{-16, 0}, 1.f), rgb(230, 220, 200), kInk, 0.8f);
      break;
    }
    case 6: {  // whip: a curling line
      std::vector<Vec> pts;
      for (int i = 0; i <= 10; ++i) {
        float t = i / 10.f;
        // The sine runs through 1.1 waves over a length of 34 pixels, swaying up to 6 pixels to
        // either side of the weapon's line.
        Vec q = along(t * 34.f) + n * (std::sin(t * kPi * 2.2f) * 6.f);
        pts.push_back(q);
      }
      // The whole ink outline goes down before any of the brown. Doing both in one loop would let
      // the dark round end of each segment cover the colour of the segment before it.
      for (size_t i = 1; i < pts.size(); ++i) c.fill(capsule(pts[i - 1], pts[i], 2.2f), kInk);
      for (size_t i = 1; i < pts.size(); ++i) c.fill(capsule(pts[i - 1], pts[i], 1.1f), rgb(120, 70, 30));
      break;
    }
    case 7: {  // katana: long thin curved blade
      c.shape(capsule(along(-5), along(3), 2.3f), rgb(40, 40, 50), kInk, 1.f);
      // The tip is shifted 2 pixels sideways from the weapon's line, which leans the blade
      // slightly against its handle.
      c.shape(capsule(along(4), along(36) + n * 2.f, 2.f), rgb(235, 240, 250), kInk, 1.2f);
      break;
    }
    case 9: {  // the legendary sword glows
      // The translucent wide capsule must come before the blade, otherwise it would tint the blade
      // and its outline.
      c.fill(capsule(along(4), along(36), 7.f), rgb(255, 240, 150, 110));
      c.shape(capsule(along(4), along(36), 3.5f), rgb(255, 255, 220), kInk, 1.5f);
      c.shape(capsule(hand + n * 7.f, hand - n * 7.f, 2.2f), rgb(80, 140, 250), kInk, 1.2f);
      break;
    }
  }
}

// Paints over the finished head, so each shape has to leave the face open. Most do so by cutting a
// rectangle out of a circle slightly larger than the head; what remains is a cap, sometimes with
// hair down one side.
void headgear(Canvas& c, const Style& s, Vec h, int facing) {
  float x = h.x, y = h.y;
  switch (s.hat) {
    case 0:  // spiky hair
    case 10: {
      std::vector<Vec> spikes{{x - 17, y - 2}, {x - 14, y - 16}, {x - 6, y - 12}, {x - 2, y - 24},
                              {x + 5, y - 13}, {x + 13, y - 20}, {x + 14, y - 8}, {x + 18, y + 2},
                              {x + 10, y - 6}, {x - 8, y - 7}};
      c.shape(polygon(spikes), s.hair, kInk, 1.6f);
      if (s.hat == 10)
        c.shape(polygon({{x - 10, y - 15}, {x - 6, y - 27}, {x, y - 18}, {x + 6, y - 28}, {x + 10, y - 16}}),
                rgb(255, 215, 60), kInk, 1.4f);
      break;
    }
    case 1:  // helmet with a crest
      c.shape(subtract(circle(x, y - 2, 18), rect(x - 20, y + 2, 40, 20)), s.trim, kInk, 1.6f);
      c.shape(capsule({x - 6, y - 20}, {x + 8, y - 22}, 3), rgb(230, 40, 40), kInk, 1.2f);
      break;
    case 2:  // pointed wizard hat with a wide brim
      c.shape(
          polygon({{x - 24, y - 4}, {x + 22, y - 4}, {x + 10, y - 10}, {x + 14, y - 38}, {x - 4, y - 12}}),
          rgb(60, 40, 105), kInk, 1.6f);
      c.fill(rect(x - 10, y - 10, 22, 4), s.trim);
      break;
    case 3:  // headband with flying tails
      c.shape(subtract(circle(x, y - 2, 17.5f), rect(x - 20, y - 6, 40, 30)), s.hair, kInk, 1.4f);
      c.shape(rect(x - 17, y - 9, 34, 5), s.trim, kInk, 1.f);
      // The tail flies out to the right, behind a figure that faces left, so it is left out of the
      // front and back views.
      if (facing == 0)
        c.shape(polygon({{x + 16, y - 7}, {x + 28, y - 12}, {x + 26, y - 2}}), s.trim, kInk, 1.f);
      break;
    case 4:  // long hair with a ribbon
      // The cut-out spans x - 20 to x + 10 only, so hair below the fringe survives on the right,
      // which is the back of the head in the side view.
      c.shape(subtract(circle(x, y - 2, 17.5f), rect(x - 20, y - 5, 30, 30)), s.hair, kInk, 1.4f);
      c.shape(polygon({{x + 6, y - 18}, {x + 18, y - 26}, {x + 18, y - 12}}), s.trim, kInk, 1.f);
      c.shape(polygon({{x + 6, y - 18}, {x - 4, y - 28}, {x - 2, y - 14}}), s.trim, kInk, 1.f);
      break;
    case 5:  // cap with a feather
      c.shape(subtract(circle(x, y - 3, 17.5f), rect(x - 20, y - 3, 40, 22)), rgb(60, 120, 50), kInk, 1.5f);
      c.shape(rect(x - 22, y - 5, 18, 4), rgb(60, 120, 50), kInk, 1.f);
      c.shape(polygon({{x + 8, y - 16}, {x + 26, y - 30}, {x + 14, y - 12}}), rgb(240, 60, 50), kInk, 1.f);
      break;
    case 6:  // wolf hood with ears
      // Only the front part of the hood; the ears and the fur behind the head come from
      // headgearBack, which uses the same hair colour.
      c.shape(subtract(circle(x, y - 1, 19), rect(x - 22, y - 4, 32, 30)), s.hair, kInk, 1.5f);
      break;
    case 7:  // black hair with a topknot
      c.shape(subtract(circle(x, y - 3, 17.5f), rect(x - 20, y - 1, 26, 22)), s.hair, kInk, 1.4f);
      c.shape(capsule({x + 2, y - 20}, {x + 12, y - 24}, 3.5f), s.hair, kInk, 1.2f);
      break;
    case 8:  // white hair and a golden circlet
      c.shape(subtract(circle(x, y - 2, 17.5f), rect(x - 20, y - 5, 30, 30)), s.hair, kInk, 1.4f);
      c.shape(rect(x - 16, y - 11, 32, 4), rgb(250, 200, 50), kInk, 1.f);
      c.fill(circle(x - 10, y - 9, 2.5f), rgb(80, 200, 120));
      break;
    case 9:  // winged helmet
      c.shape(subtract(circle(x, y - 2, 18), rect(x - 20, y + 1, 40, 20)), rgb(225, 230, 245), kInk, 1.6f);
      c.shape(
          polygon({{x + 10, y - 10}, {x + 30, y - 22}, {x + 26, y - 12}, {x + 30, y - 8}, {x + 14, y - 4}}),
          rgb(255, 255, 255), kInk, 1.3f);
      c.fill(circle(x - 8, y - 8, 3), rgb(80, 140, 250));
      break;
  }
}

// Long hair and hoods hang behind the head; drawn before it so the face stays visible.
void headgearBack(Canvas& c, const Style& s, Vec h, int facing) {
  float x = h.x, y = h.y;
  // Used as a factor on the horizontal offsets: 8 * back moves the hair 8 pixels right in the side
  // view and leaves it unmoved from the front.
  float back = facing == 0 ? 1.f : 0.f;  // facing left, the back of the head is on the right
  switch (s.hat) {
    case 4:
      c.shape(roundRect(x - 12 + back * 8, y - 8, 26, 34, 10), s.hair, kInk, 1.4f);
      break;
    case 6:
      c.shape(circle(x + back * 2, y - 1, 21), s.hair, kInk, 1.5f);
      c.shape(polygon({{x - 14, y - 14}, {x - 12, y - 32}, {x - 2, y - 18}}), s.hair, kInk, 1.4f);
      c.shape(polygon({{x + 4, y - 18}, {x + 12, y - 33}, {x + 16, y - 12}}), s.hair, kInk, 1.4f);
      break;
    case 8:
      c.shape(roundRect(x - 10 + back * 8, y - 8, 22, 30, 9), s.hair, kInk, 1.4f);
      break;
    default:
      break;
  }
}

// Draws eyes and mouth for the current view. The tests go in order of priority: nothing from
// behind, then crossed-out eyes whatever the view, then the front face, and last the side view.
void face(Canvas& c, const Style& s, Vec h, const Pose& p) {
  // Hat 2 goes with a nearly black skin colour (40, 30, 50), on which dark eyes would hardly show.
  Rgba eye = s.hat == 2 ? rgb(255, 230, 60) : kInk;
  if (p.facing == 2) return;
  if (p.xEyes) {
    for (float ex : {h.x - 10.f, h.x - 1.f}) {
      c.fill(capsule({ex - 3, h.y - 3}, {ex + 3, h.y + 3}, 1.2f), kInk);
      c.fill(capsule({ex - 3, h.y + 3}, {ex + 3, h.y - 3}, 1.2f), kInk);
    }
    c.fill(ellipse(h.x - 6, h.y + 9, 3, 2.5f), kInk);
    return;
  }
  if (p.facing == 1) {
    c.fill(ellipse(h.x - 6, h.y + 1, 2.4f, 3.4f), eye);
    c.fill(ellipse(h.x + 6, h.y + 1, 2.4f, 3.4f), eye);
    if (p.angry) {
      c.fill(capsule({h.x - 11, h.y - 7}, {h.x - 3, h.y - 3}, 1.4f), kInk);
      c.fill(capsule({h.x + 11, h.y - 7}, {h.x + 3, h.y - 3}, 1.4f), kInk);
      c.shape(ellipse(h.x, h.y + 9, 4.5f, 3.5f), rgb(200, 40, 60), kInk, 1.f);
      c.fill(ellipse(h.x - 11, h.y + 6, 3.5f, 2), rgb(255, 110, 110, 180));
      c.fill(ellipse(h.x + 11, h.y + 6, 3.5f, 2), rgb(255, 110, 110, 180));
    } else {
      c.fill(capsule({h.x - 2.5f, h.y + 8}, {h.x + 2.5f, h.y + 8}, 1.1f), kInk);
    }
    return;
  }
  // Both eyes sit left of the head's centre, at -10 and -1, which turns the face to the left
  // without a separate head shape.
  c.fill(ellipse(h.x - 10, h.y + 1, 2.2f, 3.2f), eye);
  c.fill(ellipse(h.x - 1, h.y + 1, 2.2f, 3.2f), eye);
  c.fill(capsule({h.x - 9, h.y + 8}, {h.x - 5, h.y + 8}, 1.f), s.hat == 2 ? eye : kInk);
}

// The figure, in a canvas of 80 x 100 with its feet at the bottom centre.
void figure(Canvas& c, int who, const Pose& p) {
  const Style& s = kStyles[who];
  // Shared vertical offset of the upper body. Whatever moves with the body adds b; feet and hems
  // keep fixed heights so that they stay on the ground.
  float b = p.bob + (p.crouch ? 8.f : 0.f);
  Vec head{40, 36 + b};
  Rgba body = s.body;
  // cape (super hero, legendary hero) behind everything
  if (who == 10 || who == 9) {
    Rgba cape = who == 10 ? rgb(210, 40, 40) : rgb(60, 90, 200);
    // The top edge follows the body while the hem stays between 86 and 88; its outer corner sways
    // by a third of the leg swing.
    c.shape(polygon({{44, 52 + b}, {60 + p.legSwing * 0.3f, 88}, {40, 86}, {36, 54 + b}}), cape, kInk, 1.5f);
  }
  // legs
  float ly = p.crouch ? 86.f : 78.f + b;
  Rgba leg = shade(body, 0.7f);
  if (p.facing == 0) {
    // The two legs swing by opposite amounts from their hips, and the second is shaded darker to
    // tell them apart. With a swing of 6, the feet end at x 43 and 38.
    c.shape(capsule({37, ly}, {37 + p.legSwing, 94}, 4.5f), leg, kInk, 1.5f);
    c.shape(capsule({44, ly}, {44 - p.legSwing, 94}, 4.5f), shade(leg, 0.85f), kInk, 1.5f);
    c.shape(ellipse(35 + p.legSwing, 95, 6, 3.2f), rgb(90, 55, 30), kInk, 1.3f);
    c.shape(ellipse(42 - p.legSwing, 95, 6, 3.2f), rgb(90, 55, 30), kInk, 1.3f);
  } else {
    // Seen from the front or back, a step is shown by lifting one foot 3 pixels: a positive swing
    // lifts the left one on the canvas, a negative swing the right one, and zero leaves both down.
    float l = p.legSwing > 0 ? -3.f : 0.f, r = p.legSwing < 0 ? -3.f : 0.f;
    c.shape(capsule({35, ly}, {34, 93 + l}, 4.5f), leg, kInk, 1.5f);
    c.shape(capsule({45, ly}, {46, 93 + r}, 4.5f), leg, kInk, 1.5f);
    c.shape(ellipse(34, 95 + l, 5, 3), rgb(90, 55, 30), kInk, 1.2f);
    c.shape(ellipse(46, 95 + r, 5, 3), rgb(90, 55, 30), kInk, 1.2f);
  }
  // back arm
  if (p.facing == 0) c.shape(capsule({46, 57 + b}, {51, 70 + b}, 4.f), shade(body, 0.8f), kInk, 1.4f);
  // body: robes reach the ground
  bool robe = s.hat == 2 || s.hat == 8;
  if (robe)
    c.shape(polygon({{30, 50 + b}, {50, 50 + b}, {56, 90}, {24, 90}}), body, kInk, 1.8f);
  else
    c.shape(roundRect(28, 50 + b, 24, 30, 8), body, kInk, 1.8f);
  c.fill(rect(29, 70 + b, 22, 4), s.trim);                                            // belt
  if (who == 1) c.shape(ellipse(49, 66 + b, 8, 11), rgb(170, 175, 190), kInk, 1.5f);  // shield
  // head
  if (p.facing != 2) headgearBack(c, s, head, p.facing);
  c.shape(circle(head.x, head.y, 16.5f), s.skin, kInk, 1.8f);
  if (p.facing == 2) {
    // From behind, a disc of hair covers the skin, and face() is not called.
    c.shape(circle(head.x, head.y - 1, 16.5f), s.hair, kInk, 1.8f);
  } else {
    face(c, s, head, p);
  }
  headgear(c, s, head, p.facing);
  // front arm and weapon
  if (p.armsUp) {
    c.shape(capsule({33, 56 + b}, {24, 38 + b}, 4.f), body, kInk, 1.4f);
    c.shape(capsule({47, 56 + b}, {56, 38 + b}, 4.f), body, kInk, 1.4f);
    c.shape(circle(24, 37 + b, 4), s.skin, kInk, 1.2f);
    c.shape(circle(56, 37 + b, 4), s.skin, kInk, 1.2f);
    return;
  }
  if (p.facing != 0) {
    c.shape(capsule({30, 56 + b}, {26, 72 + b}, 4.f), body, kInk, 1.4f);
    c.shape(capsule({50, 56 + b}, {54, 72 + b}, 4.f), body, kInk, 1.4f);
    return;
  }
  Vec shoulder{35, 57 + b};
  Vec hand = p.hand + Vec{0, b};
  // The weapon comes before the arm and hand, so the fingers close over the grip. The glove is the
  // exception and is drawn last, since it has to cover the hand.
  if (s.weapon != 3) weapon(c, s, s.weapon, hand, p.weaponAngle, p);
  c.shape(capsule(shoulder, hand, 4.f), body, kInk, 1.4f);
  c.shape(circle(hand.x, hand.y, 3.6f), s.skin, kInk, 1.2f);
  if (s.weapon == 3) weapon(c, s, 3, hand, p.weaponAngle, p);
}

// Three steps of walking: stride, legs together with the body 2.5 pixels higher, opposite stride.
// Frame 1 also serves as the standing pose for "birth" and "dead". frame must not be negative,
// because it indexes the tables through % 3.
Pose walkPose(int frame) {
  Pose p;
  const float swing[3] = {-6.f, 0.f, 6.f};
  const float bob[3] = {0.f, -2.5f, 0.f};
  p.legSwing = swing[frame % 3];
  p.bob = bob[frame % 3];
  p.hand = {31, 66 + (frame == 1 ? -1.f : 1.f)};
  // The weapon rocks around -1.95, giving -2.07, -1.95 and -1.83 for frames 0 to 2. Unlike the
  // legs this does not wrap, so it keeps turning for higher frames.
  p.weaponAngle = -1.95f + (frame - 1) * 0.12f;
  return p;
}

// Frame 0 is the wind-up and any other frame the strike. Common values are set first, then
// replaced for weapons that need another grip, so the overrides must stay below them.
Pose attackPose(int who, int frame) {
  Pose p;
  int w = kStyles[who].weapon;
  if (frame == 0) {  // wind-up: weapon raised behind the head
    p.hand = {40, 48};
    // Up and to the right, which is behind a figure facing left. The strike's 2.9 points left and
    // slightly down.
    p.weaponAngle = -0.7f;
    p.legSwing = 3;
    if (w == 3) p.hand = {42, 62};
    if (w == 5) {
      p.hand = {26, 62};
      p.bowDrawn = true;
    }
  } else {  // strike: lunging forward
    p.hand = {20, 64};
    p.weaponAngle = 2.9f;
    p.legSwing = -7;
    p.bob = 2;
    if (w == 3) p.hand = {14, 58};
    if (w == 5) p.hand = {24, 62};
    // Staffs stop pointing up and to the left, with the knob raised towards the target rather than
    // swung down like a blade.
    if (w == 2 || w == 8) p.weaponAngle = -2.6f;
  }
  return p;
}

// Flips the picture in place by swapping the four channels of each pixel with its partner in the
// same row. Stopping at w / 2 matters: going over the full width would swap every pair back again.
void mirror(Canvas& c) {
  auto& px = c.pixels();
  int w = c.width();
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < w / 2; ++x)
      for (int k = 0; k < 4; ++k)
        std::swap(px[(size_t(y) * w + x) * 4 + k], px[(size_t(y) * w + (w - 1 - x)) * 4 + k]);
}

}  // namespace

// Picks a pose by animation name and draws it onto c. An unknown name draws nothing. The
// coordinates are fixed for a canvas of 80 x 100.
void drawUnit(Canvas& c, int who, const std::string& anim, int frame) {
  if (anim == "left") {
    figure(c, who, walkPose(frame));
  } else if (anim == "right") {
    figure(c, who, walkPose(frame));
    // Must follow figure(), since it flips everything already on the canvas; the weapon changes
    // sides along with the rest.
    mirror(c);
  } else if (anim == "attack") {
    figure(c, who, attackPose(who, frame));
    if (frame == 1) {  // speed lines of the swing
      for (int i = 0; i < 3; ++i)
        c.fill(capsule({6, 50.f + i * 8}, {16, 48.f + i * 8}, 1.f), rgb(255, 255, 255, 200));
    }
  } else if (anim == "front" || anim == "back") {
    Pose p;
    p.facing = anim == "front" ? 1 : 2;
    // Only the signs matter here, because figure() turns them into a lifted foot in these views.
    const float swing[3] = {0.f, 1.f, -1.f};
    p.legSwing = swing[frame % 3];
    p.bob = frame == 0 ? 0.f : -1.5f;
    if (frame == 3) {  // the hero losing his temper over his name
      p.angry = true;
      p.legSwing = 0;
      figure(c, who, p);
      // Three puffs of steam climb to the right from (58, 14) to (68, 4), growing from radius 4 to
      // 6.
      for (int i = 0; i < 3; ++i)
        c.fill(circle(58.f + i * 5, 14.f - i * 5, 4.f + i), rgb(240, 240, 245, 220));
      c.shape(polygon({{18, 12}, {24, 16}, {20, 20}, {26, 22}}), rgb(230, 40, 40), kInk, 1.f);
      return;
    }
    figure(c, who, p);
  } else if (anim == "jump") {
    Pose p;
    p.facing = 1;
    if (frame == 0) {
      p.crouch = true;
    } else {
      p.armsUp = true;
      // Lifts the upper body by 8 pixels while the feet stay in place, so the legs stretch. The
      // white lines are drawn before the figure and therefore lie behind it.
      p.bob = -8;
      for (int i = 0; i < 3; ++i)
        c.fill(capsule({28.f + i * 12, 99}, {28.f + i * 12, 88}, 1.2f), rgb(255, 255, 255, 200));
    }
    figure(c, who, p);
  } else if (anim == "birth") {
    // A pillar of light in which the figure forms over six frames.
    float t = (frame - 1) / 5.f;
    // The figure is drawn on its own canvas first so that it can be scaled as a whole when it is
    // placed on c.
    Canvas f(c.width(), c.height());
    figure(f, who, walkPose(1));
    float beamA = 220.f * (1.f - t * 0.8f);
    // The beam narrows from 44 to 28 pixels and stays centred on x 40, while its alpha falls from
    // 132 to about 26.
    c.fill(roundRect(40 - 22 + t * 8, 0, 44 - t * 16, 100, 16), rgb(255, 250, 200, int(beamA * 0.6f)));
    float h = 100.f * std::min(1.f, 0.25f + t);
    // Grows from the ground up: the top edge is 100 - h, so the feet stay at the bottom. At t = 0
    // the figure is 32 wide and 25 high; full height comes at t = 0.75, full width only at t = 1.
    c.draw(f, 40 - 40 * std::min(1.f, 0.4f + t * 0.6f), 100 - h, 80 * std::min(1.f, 0.4f + t * 0.6f), h,
           std::min(1.f, 0.15f + t));
    for (int i = 0; i < 4; ++i) {
      // Four sparkles a quarter turn apart circle the figure, rising 30 pixels and shrinking as t
      // grows.
      float a = t * 6.f + i * kPi / 2;
      sparkle(c, 40 + std::cos(a) * 26, 60 - t * 30 + std::sin(a) * 10 + i * 6, 6 - t * 2,
              rgb(255, 255, 180, 230));
    }
  } else if (anim == "dead") {
    Canvas f(c.width(), c.height());
    Pose p = walkPose(1);
    p.xEyes = true;
    p.hand = {26, 74};
    p.weaponAngle = 2.4f;
    figure(f, who, p);
    // Rotating a separate canvas tilts body, weapon and outlines together. The stars are added to
    // c afterwards and are not turned.
    c.drawRotated(f, 44, 56, 0.86f, 0.5f);  // knocked backwards
    star(c, 20, 14, 6, rgb(255, 230, 80));
    star(c, 34, 8, 5, rgb(255, 230, 80));
  }
}

// Draws one frame of the hit effect for who. Positions follow the canvas size, but radii and
// lengths are mostly fixed pixels.
void drawEffect(Canvas& c, int who, int frame, int frames) {
  // Progress from 0 on the first frame to 1 on the last. A single-frame effect uses 1, which also
  // avoids dividing by zero.
  float t = frames > 1 ? frame / float(frames - 1) : 1.f;
  float W = c.width(), H = c.height();
  float cx = W * 0.5f, cy = H * 0.55f;
  // Holds the given alpha until t = 0.8 and then lets it drop. A tenth remains at the end, so 230
  // finishes at about 23 and the last frame is still faintly visible.
  auto fade = [&](int a) { return int(a * (t < 0.8f ? 1.f : (1.f - t) * 5.f + 0.1f)); };
  switch (who) {
    case 0: {  // a white crescent slash sweeping down
      // The leading angle sweeps from the upper left over the top to the right. Five more circles
      // trail it in steps of 0.18 radians, each smaller and fainter, which makes the crescent
      // taper.
      float a0 = -2.2f + t * 2.2f;
      for (int i = 0; i < 6; ++i) {
        float a = a0 - i * 0.18f;
        Vec p{cx + std::cos(a) * 42, cy + std::sin(a) * 42};
        c.fill(circle(p.x, p.y, 9 - i * 1.2f), rgb(255, 255, 230, fade(230 - i * 30)));
      }
      sparkle(c, cx + std::cos(a0) * 42, cy + std::sin(a0) * 42, 14, rgb(255, 250, 160, fade(255)));
      break;
    }
    case 1: {  // two crossing red slashes
      // The first slash is complete at t = 0.5. The second starts after 0.3 and is complete at
      // 0.8, so they overlap in time.
      float k = std::min(1.f, t * 2.f);
      c.fill(capsule({cx - 40, cy - 40}, {cx - 40 + 80 * k, cy - 40 + 80 * k}, 6),
             rgb(255, 90, 70, fade(230)));
      if (t > 0.3f) {
        float k2 = std::min(1.f, (t - 0.3f) * 2.f);
        c.fill(capsule({cx + 40, cy - 40}, {cx + 40 - 80 * k2, cy - 40 + 80 * k2}, 6),
               rgb(255, 200, 80, fade(230)));
      }
      // The white core of the first slash is painted last, keeping it on top where the two cross.
      c.fill(capsule({cx - 40, cy - 40}, {cx - 40 + 80 * k, cy - 40 + 80 * k}, 2),
             rgb(255, 255, 255, fade(255)));
      break;
    }
    case 2: {  // dark fire ball that bursts
      float r = 10 + t * 40;
      c.fill(circle(cx, cy, r), rgb(140, 60, 220, fade(150)));
      c.fill(circle(cx, cy, r * 0.65f), rgb(220, 120, 255, fade(200)));
      c.fill(circle(cx, cy, r * 0.3f), rgb(255, 240, 255, fade(230)));
      for (int i = 0; i < 6; ++i) {
        float a = i * kPi / 3 + t * 2;
        star(c, cx + std::cos(a) * r, cy + std::sin(a) * r, 6, rgb(250, 180, 255, fade(255)), 4);
      }
      break;
    }
    case 3: {  // impact burst of the fist
      float r = 14 + t * 36;
      star(c, cx, cy, r, rgb(255, 210, 60, fade(240)), 8, 0.5f);
      star(c, cx, cy, r * 0.55f, rgb(255, 255, 230, fade(255)), 8, 0.5f);
      break;
    }
    case 4: {  // hearts and ribbons whirling
      for (int i = 0; i < 5; ++i) {
        // The five hearts are 72 degrees apart and make one full turn. Their vertical distance is
        // scaled by 0.7 for a flattened orbit.
        float a = t * kPi * 2 + i * kPi * 2 / 5;
        float r = 18 + t * 26;
        float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r * 0.7f;
        c.fill(circle(x - 4, y - 2, 5), rgb(255, 110, 180, fade(240)));
        c.fill(circle(x + 4, y - 2, 5), rgb(255, 110, 180, fade(240)));
        c.fill(polygon({{x - 9, y}, {x + 9, y}, {x, y + 10}}), rgb(255, 110, 180, fade(240)));
      }
      break;
    }
    case 5: {  // an arrow flying in from the right
      // x is the base of the arrowhead, with the tip 10 pixels ahead of it. It travels from the
      // right edge to a tenth of the width, and the arrow does not fade.
      float x = W - t * W * 0.9f;
      c.fill(capsule({x, cy}, {x + 40, cy}, 2.2f), rgb(150, 100, 50));
      c.fill(polygon({{x - 10, cy}, {x, cy - 6}, {x, cy + 6}}), rgb(200, 200, 210));
      c.fill(polygon({{x + 34, cy}, {x + 44, cy - 7}, {x + 42, cy}}), rgb(240, 60, 50));
      c.fill(polygon({{x + 34, cy}, {x + 44, cy + 7}, {x + 42, cy}}), rgb(240, 60, 50));
      for (int i = 0; i < 3; ++i)
        c.fill(capsule({x + 46.f + i * 8, cy - 8.f + i * 8}, {x + 60.f + i * 8, cy - 8.f + i * 8}, 1.f),
               rgb(255, 255, 255, 180));
      break;
    }
    case 6: {  // three claw marks torn in turn
      for (int i = 0; i < 3; ++i) {
        // Each mark starts 0.2 later than the one before. They begin at t = 0, 0.2 and 0.4 and are
        // complete at about 0.33, 0.53 and 0.73.
        float k = std::clamp(t * 3.f - i * 0.6f, 0.f, 1.f);
        // A mark that has not started is skipped, since a capsule of no length would still leave a
        // round dot.
        if (k <= 0) continue;
        float x = cx - 24 + i * 20;
        c.fill(capsule({x + 10, cy - 40}, {x + 10 - 30 * k, cy - 40 + 80 * k}, 4),
               rgb(255, 120, 40, fade(230)));
        c.fill(capsule({x + 10, cy - 40}, {x + 10 - 30 * k, cy - 40 + 80 * k}, 1.5f),
               rgb(255, 240, 200, fade(255)));
      }
      break;
    }
    case 7: {  // one flat blue-white cut across
      float k = std::min(1.f, t * 1.8f);
      // The cut widens quickly, reaching full length at about t = 0.56, while its half-height
      // thins from 7.2 to 1.2.
      c.fill(ellipse(cx, cy, 55 * k + 2, 6 * (1.2f - t)), rgb(150, 210, 255, fade(230)));
      c.fill(ellipse(cx, cy, 50 * k + 1, 2), rgb(255, 255, 255, fade(255)));
      break;
    }
    case 8: {  // holy light falling from above with stars
      float h = std::min(1.f, t * 2.f) * H;
      c.fill(roundRect(cx - 18, 0, 36, h, 12), rgb(255, 255, 200, fade(150)));
      c.fill(roundRect(cx - 8, 0, 16, h, 8), rgb(255, 255, 255, fade(220)));
      for (int i = 0; i < 5; ++i) {
        float a = t * 5 + i * 1.3f;
        // The factor 1.3 on the vertical angle makes the stars wander on looping paths instead of
        // following one circle.
        star(c, cx + std::cos(a) * 34, cy + std::sin(a * 1.3f) * 34, 7, rgb(255, 240, 120, fade(255)));
      }
      break;
    }
    case 9: {  // the legendary burst: gold rays and a ring
      for (int i = 0; i < 12; ++i) {
        float a = i * kPi / 6 + t;
        // The outer end moves faster than the inner one, so the rays stretch from 10 to 36 pixels
        // as they fly outwards.
        float r0 = 10 + t * 20, r1 = 20 + t * 46;
        c.fill(capsule({cx + std::cos(a) * r0, cy + std::sin(a) * r0},
                       {cx + std::cos(a) * r1, cy + std::sin(a) * r1}, 3),
               rgb(255, 215, 80, fade(230)));
      }
      c.fill(ring(cx, cy, 12 + t * 44, 5), rgb(255, 255, 220, fade(220)));
      break;
    }
    default: {  // companions without their own look reuse the slash with a tint
      float r = 10 + t * 40;
      // Figure 10 ends up here as well, since the cases stop at 9. Multiplying who by 37 spreads
      // the hues of neighbouring indices.
      c.fill(ring(cx, cy, r, 6), hsv(who * 37.f, 0.7f, 1.f, fade(220)));
    }
  }
}

void drawAura(Canvas& c, int who, int frame) {
  float W = c.width(), H = c.height();
  if (who == 10) {  // golden glow that pulses between two frames
    // Only frame 0 uses the smaller size; any other frame gets the glow enlarged by 12 percent.
    float k = frame == 0 ? 1.f : 1.12f;
    c.fill(ellipse(W / 2, H * 0.58f, 40 * k, 52 * k), rgb(255, 220, 80, 70));
    c.fill(ellipse(W / 2, H * 0.62f, 30 * k, 42 * k), rgb(255, 240, 150, 90));
    for (int i = 0; i < 4; ++i)
      sparkle(c, W / 2 + std::cos(i * 1.57f + frame) * 38, H * 0.5f + std::sin(i * 1.57f + frame) * 40, 6,
              rgb(255, 255, 200, 230));
  } else {  // blue flames licking upwards, four frames
    for (int i = 0; i < 5; ++i) {
      float x = 18 + i * 18.5f;
      // Heights stay between 18 and 62 pixels. The 1.1 offset per flame keeps neighbours out of
      // step, and the 1.6 per frame makes each one flicker.
      float h = 40 + 22 * std::sin((frame * 1.6f + i * 1.1f));
      c.fill(polygon({{x - 9, H - 4}, {x + 9, H - 4}, {x + 2, H - 4 - h}}), rgb(90, 170, 255, 120));
      c.fill(polygon({{x - 5, H - 4}, {x + 5, H - 4}, {x + 1, H - 4 - h * 0.6f}}), rgb(200, 240, 255, 150));
    }
  }
}

}  // namespace artgen

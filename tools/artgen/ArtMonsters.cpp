// 35 monster kinds per tower folder (body shape x colour x eyes), the five bosses, the golden
// coin monster and the revive light. A monster faces right, towards the units coming from the
// door; its picture's right edge is its anchor and its body ends `offset` points left of it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Art.h"
#include "Sizes.h"

namespace artgen {

// Paints the monsters, the bosses, the coin monster and the revive light from simple shapes,
// placed by arithmetic on an index. monsterWidth and drawMonster both combine this table with
// bodyWidth, so on a canvas of monsterWidth the body starts exactly 20 points from the left edge;
// a changed offset therefore needs a canvas of the new width too. Shapes are painted back to
// front: shadow, body, then face, and for the ordinary kinds an accessory last. y grows downwards,
// so heights are subtracted from the line of the feet.
const int kMonsterOffset[35] = {90, 55, 45, 105, 70, 70, 60, 80, 80, 65, 65, 85, 70, 75, 95, 90, 85, 65,
                                80, 75, 85, 60,  80, 75, 40, 75, 70, 70, 65, 60, 40, 65, 60, 60, 80};
// Indexed by tower, 0 to 4. Like the table above, it gets external linkage from the extern
// declaration in Art.h; a plain namespace-scope const would be private to this source file.
const int kBossOffset[5] = {90, 40, 40, 35, 10};

namespace {
constexpr float kPi = 3.14159265f;

// Adds 0 to 24 points to the common width so that neighbouring kinds differ: kind 3 adds 21, kind
// 4 adds 28 % 25 = 3. The additions start over at kind 25.
int bodyWidth(int kind) { return sizeOf("monsterBody").w + (kind * 7) % 25; }

// s scales everything, so callers pass a share of the body width. Styles 0 to 3 are pairs and any
// other value gives the single eye.
void eyes(Canvas& c, int style, float x, float y, float s, bool blink) {
  // x, y: centre between the eyes; the monster looks right.
  switch (style) {
    case 0:
      for (float dx : {-s * 0.45f, s * 0.45f})
        c.fill(blink ? capsule({x + dx - s * 0.2f, y}, {x + dx + s * 0.2f, y}, s * 0.07f)
                     : circle(x + dx, y, s * 0.16f),
               kInk);
      break;
    case 1:
      for (float dx : {-s * 0.5f, s * 0.5f}) {
        // The pupils sit s * 0.1 right of the centre of each white, which is what turns the gaze
        // to the right.
        c.shape(circle(x + dx, y, s * 0.3f), rgb(255, 255, 255), kInk, 1.5f);
        if (!blink)
          c.fill(circle(x + dx + s * 0.1f, y, s * 0.14f), kInk);
        else
          c.fill(capsule({x + dx - s * 0.26f, y}, {x + dx + s * 0.26f, y}, s * 0.06f), kInk);
      }
      break;
    case 2:  // angry slanted
      for (float sgn : {-1.f, 1.f}) {
        // sgn places each eye and also flips its slant, which makes the pair mirror images.
        float ex = x + sgn * s * 0.45f;
        c.fill(polygon({{ex - s * 0.25f, y - s * 0.1f * sgn},
                        {ex + s * 0.25f, y + s * 0.1f * sgn},
                        {ex + s * 0.2f, y + s * 0.28f},
                        {ex - s * 0.2f, y + s * 0.28f}}),
               blink ? kInk : rgb(255, 240, 80));
        // Repeats the filled polygon's points exactly; change both lists together or the outline
        // leaves the fill.
        c.stroke(polygon({{ex - s * 0.25f, y - s * 0.1f * sgn},
                          {ex + s * 0.25f, y + s * 0.1f * sgn},
                          {ex + s * 0.2f, y + s * 0.28f},
                          {ex - s * 0.2f, y + s * 0.28f}}),
                 kInk, 1.5f);
      }
      break;
    case 3:  // sleepy
      for (float dx : {-s * 0.45f, s * 0.45f}) {
        // This style is nearly shut already, so a blink only levels the lid by raising its left
        // end.
        c.fill(capsule({x + dx - s * 0.2f, y + (blink ? 0 : s * 0.05f)}, {x + dx + s * 0.2f, y}, s * 0.06f),
               kInk);
        c.fill(capsule({x + dx - s * 0.15f, y + s * 0.12f}, {x + dx + s * 0.15f, y + s * 0.12f}, s * 0.05f),
               kInk);
      }
      break;
    default:  // one big eye
      c.shape(circle(x, y, s * 0.42f), rgb(255, 255, 255), kInk, 2.f);
      if (!blink) {
        // The iris reaches 0.12 + 0.22 = 0.34 of s from the centre, inside the white's 0.42, so
        // the shift to the right does not cross the rim.
        c.fill(circle(x + s * 0.12f, y, s * 0.22f), rgb(200, 40, 60));
        c.fill(circle(x + s * 0.12f, y, s * 0.1f), kInk);
      } else {
        c.fill(capsule({x - s * 0.36f, y}, {x + s * 0.36f, y}, s * 0.07f), kInk);
      }
  }
}

// The open mouth is centred on x, y; the closed one is a thin line that dips slightly at its right
// end.
void mouth(Canvas& c, float x, float y, float s, bool open) {
  if (open)
    c.shape(ellipse(x, y, s * 0.18f, s * 0.14f), rgb(180, 40, 60), kInk, 1.5f);
  else
    c.fill(capsule({x - s * 0.16f, y}, {x + s * 0.16f, y + s * 0.03f}, s * 0.04f), kInk);
}

}  // namespace

// Wings, arms and caps reach past the body on its back side; this margin keeps them inside.
constexpr int kBackMargin = 20;

// The sum drawMonster undoes: it takes the offset and the body width off the right edge, which
// leaves the margin on the left. kind indexes the table unchecked and must be 0 to 34.
int monsterWidth(int kind) { return kMonsterOffset[kind] + bodyWidth(kind) + kBackMargin; }

// Everything that varies is computed from folder, kind and frame, so the same arguments always
// give the same monster. For folder 1, kind 17 the hue is 330 + 124 + 9 = 463, the shape is 3
// (bird), the eye style 4 (one eye) and the accessory 2 (pointed hat). folder must be 0 to 2, as
// it indexes baseHue.
void drawMonster(Canvas& c, int folder, int kind, int frame) {
  const float H = c.height();
  const float bw = float(bodyWidth(kind));
  const float x1 = c.width() - kMonsterOffset[kind];  // the body's front
  const float x0 = x1 - bw;
  // Folder palettes: meadow greens and blues; candy pinks and oranges; classroom chalk colours.
  const float baseHue[3] = {100.f, 330.f, 200.f};
  const int band = kind / 7;  // seven kinds share a hue
  // The sum may pass 360: folder 1, kind 28 gives 330 + 248 + 9 = 587, and hsv receives it
  // unreduced.
  float hue = baseHue[folder] + band * 62.f + folder * 9.f;
  Rgba col = hsv(hue, 0.55f + 0.08f * (kind % 3), 0.9f);
  Rgba dark = shade(col, 0.7f);
  // Shape repeats every 7 kinds and eye style every 5. As 7 and 5 share no factor, no two of the
  // 35 kinds in a folder have the same pair.
  int shapeKind = kind % 7;
  int eyeStyle = (kind + folder * 2) % 5;
  // frame -1: standing; 0: squashed; 1: hopping with mouth open
  float sx = frame == 0 ? 1.06f : frame == 1 ? 0.95f : 1.f;
  float sy = frame == 0 ? 0.88f : frame == 1 ? 1.05f : 1.f;
  float lift = frame == 1 ? 8.f : 0.f;
  float cx = (x0 + x1) * 0.5f;
  // The height is 0.85 to 1.0 of the width, by kind. It is capped before sy is applied, so that a
  // body too tall for the canvas still gets visibly lower when squashed.
  float w = bw * sx, h = std::min(H - 14.f, bw * (0.85f + 0.05f * (kind % 4))) * sy;
  float bottom = H - 3 - lift;
  // Needed after the first cap because stretching and lifting use up headroom. On a canvas 100
  // high, a hopping body capped at 86 stretches to 90.3, but bottom is 89, so it is cut to 75 and
  // top stays at 14.
  h = std::min(h, bottom - 14.f);  // room above the head for horns and crowns
  float top = bottom - h;
  // Only even kinds blink, so a group of monsters does not shut its eyes all at once.
  bool blink = frame == 0 && kind % 2 == 0;
  bool open = frame == 1;
  // Stays on the ground while the body is lifted; the gap between them is what shows the hop.
  c.fill(ellipse(cx, H - 4, w * 0.42f, 4), rgb(0, 0, 0, 60));  // shadow
  switch (shapeKind) {
    case 0: {  // slime dome
      // The ellipse's upper end lands exactly on top (0.45 h + 0.55 h), and the rectangle carries
      // the sides straight down. They are united first so that one outline runs round both.
      c.shape(unite(ellipse(cx, bottom - h * 0.45f, w * 0.5f, h * 0.55f),
                    rect(cx - w * 0.5f, bottom - h * 0.45f, w, h * 0.45f)),
              col, kInk, 2.5f);
      c.fill(ellipse(cx - w * 0.2f, top + h * 0.25f, w * 0.12f, h * 0.08f), rgb(255, 255, 255, 160));
      eyes(c, eyeStyle, cx + w * 0.12f, top + h * 0.5f, w * 0.4f, blink);
      mouth(c, cx + w * 0.15f, top + h * 0.75f, w * 0.5f, open);
      break;
    }
    case 1: {  // ghost with a wavy tail
      // One closed outline: over the head from left to right, then back along the hem from right
      // to left. Reversing either loop would make the polygon cross itself.
      std::vector<Vec> pts;
      for (int i = 0; i <= 16; ++i) {
        // Angles from pi to 2 pi have a negative sine, which is upwards here.
        float a = kPi + i * kPi / 16;
        pts.push_back({cx + std::cos(a) * w * 0.5f, top + h * 0.45f + std::sin(a) * h * 0.45f});
      }
      for (int i = 0; i <= 6; ++i) {
        float x = cx + w * 0.5f - i * w / 6;
        // Odd points sit 16 above bottom and even ones 6, giving the zigzag hem.
        pts.push_back({x, bottom - ((i % 2) ? 10.f : 0.f) - 6});
      }
      c.shape(polygon(pts), mix(col, rgb(255, 255, 255), 0.35f), kInk, 2.5f);
      eyes(c, eyeStyle, cx + w * 0.1f, top + h * 0.42f, w * 0.42f, blink);
      mouth(c, cx + w * 0.12f, top + h * 0.68f, w * 0.5f, open);
      c.shape(ellipse(cx - w * 0.55f, top + h * 0.55f, w * 0.1f, h * 0.07f), col, kInk, 1.5f);
      break;
    }
    case 2: {  // round blob on two feet
      // Feet go first so that the body, which ends 0.06 h above bottom, overlaps their upper part.
      c.shape(ellipse(cx - w * 0.2f, bottom - 5, w * 0.14f, 6), dark, kInk, 2.f);
      c.shape(ellipse(cx + w * 0.22f, bottom - 5, w * 0.14f, 6), dark, kInk, 2.f);
      c.shape(ellipse(cx, bottom - h * 0.52f, w * 0.48f, h * 0.46f), col, kInk, 2.5f);
      c.fill(ellipse(cx, bottom - h * 0.36f, w * 0.3f, h * 0.22f), mix(col, rgb(255, 255, 255), 0.4f));
      eyes(c, eyeStyle, cx + w * 0.1f, top + h * 0.38f, w * 0.42f, blink);
      mouth(c, cx + w * 0.12f, top + h * 0.62f, w * 0.5f, open);
      break;
    }
    case 3: {  // bird with a beak and a flapping wing
      c.shape(ellipse(cx, bottom - h * 0.45f, w * 0.45f, h * 0.42f), col, kInk, 2.5f);
      // Only the two outer wing points are rotated about wb, so the wing stays joined to the body
      // at wb while it flaps. This shape draws no mouth, so the wing carries the movement.
      float wingA = frame == 1 ? -0.6f : frame == 0 ? 0.3f : 0.f;
      Vec wb{cx - w * 0.15f, bottom - h * 0.5f};
      c.shape(polygon({wb, rotate({wb.x - w * 0.4f, wb.y - h * 0.1f}, wb, wingA),
                       rotate({wb.x - w * 0.25f, wb.y + h * 0.25f}, wb, wingA)}),
              dark, kInk, 2.f);
      // The tip lies 0.08 w in front of the body's edge, in the space the offset leaves free.
      c.shape(polygon({{cx + w * 0.38f, bottom - h * 0.6f},
                       {cx + w * 0.58f, bottom - h * 0.5f},
                       {cx + w * 0.38f, bottom - h * 0.42f}}),
              rgb(250, 190, 40), kInk, 1.8f);
      c.shape(capsule({cx - 6, bottom - h * 0.05f}, {cx - 6, bottom}, 2.f), rgb(250, 190, 40), kInk, 1.f);
      c.shape(capsule({cx + 8, bottom - h * 0.05f}, {cx + 8, bottom}, 2.f), rgb(250, 190, 40), kInk, 1.f);
      eyes(c, eyeStyle, cx + w * 0.15f, bottom - h * 0.66f, w * 0.34f, blink);
      break;
    }
    case 4: {  // mushroom with a spotted cap
      c.shape(roundRect(cx - w * 0.22f, bottom - h * 0.55f, w * 0.44f, h * 0.55f, 10), rgb(250, 235, 210),
              kInk, 2.f);
      // Cutting away everything below 0.5 h leaves a flat brim. The stem starts at 0.55 h, so the
      // cap, painted later, covers its top end.
      c.shape(subtract(ellipse(cx, bottom - h * 0.55f, w * 0.52f, h * 0.45f),
                       rect(cx - w, bottom - h * 0.5f, w * 2, h)),
              col, kInk, 2.5f);
      for (int i = 0; i < 3; ++i)
        c.fill(circle(cx - w * 0.28f + i * w * 0.28f, bottom - h * 0.75f + (i % 2) * 8, w * 0.07f),
               rgb(255, 255, 255, 220));
      eyes(c, eyeStyle, cx + w * 0.05f, bottom - h * 0.32f, w * 0.3f, blink);
      mouth(c, cx + w * 0.06f, bottom - h * 0.14f, w * 0.35f, open);
      break;
    }
    case 5: {  // block golem with stubby arms
      c.shape(roundRect(cx - w * 0.4f, top + 4, w * 0.8f, h - 4, 8), col, kInk, 2.5f);
      c.shape(roundRect(cx - w * 0.5f, top + h * 0.45f, w * 0.14f, h * 0.3f, 5), dark, kInk, 2.f);
      // The front arm goes up 10 together with the open mouth; the back arm stays put.
      c.shape(roundRect(cx + w * 0.36f, top + h * 0.45f - (open ? 10 : 0), w * 0.14f, h * 0.3f, 5), dark,
              kInk, 2.f);
      c.stroke(rect(cx - w * 0.3f, top + h * 0.7f, w * 0.6f, 2), dark, 2.f);
      eyes(c, eyeStyle, cx + w * 0.05f, top + h * 0.32f, w * 0.4f, blink);
      mouth(c, cx + w * 0.06f, top + h * 0.56f, w * 0.45f, open);
      break;
    }
    default: {  // imp with horns and bat wings
      // Moves only the upper wing tip: up 8 in the hop, down 4 in the squash. The wing is painted
      // before the body, which hides its root.
      float flap = frame == 1 ? -8.f : frame == 0 ? 4.f : 0.f;
      c.shape(polygon({{cx - w * 0.1f, top + h * 0.4f},
                       {cx - w * 0.55f, top + h * 0.1f + flap},
                       {cx - w * 0.42f, top + h * 0.5f},
                       {cx - w * 0.5f, top + h * 0.7f},
                       {cx - w * 0.1f, top + h * 0.6f}}),
              dark, kInk, 2.f);
      c.shape(ellipse(cx + w * 0.05f, bottom - h * 0.42f, w * 0.38f, h * 0.42f), col, kInk, 2.5f);
      c.shape(
          polygon(
              {{cx - w * 0.15f, top + h * 0.2f}, {cx - w * 0.2f, top}, {cx - w * 0.02f, top + h * 0.12f}}),
          rgb(240, 240, 230), kInk, 1.5f);
      c.shape(polygon({{cx + w * 0.15f, top + h * 0.12f},
                       {cx + w * 0.28f, top - 2},
                       {cx + w * 0.3f, top + h * 0.2f}}),
              rgb(240, 240, 230), kInk, 1.5f);
      eyes(c, eyeStyle, cx + w * 0.12f, top + h * 0.45f, w * 0.36f, blink);
      mouth(c, cx + w * 0.14f, top + h * 0.7f, w * 0.45f, open);
    }
  }
  // kinds of the second and later colour rows get a small distinct accessory
  int acc = (kind / 7) % 5;
  if (acc == 1) star(c, cx - w * 0.3f, top + 4, 7, rgb(255, 220, 60));
  // The point reaches 12 above top, within the 14 points kept free by the height limit.
  if (acc == 2)
    c.shape(polygon({{cx - 10, top + 4}, {cx + 10, top + 4}, {cx, top - 12}}), rgb(250, 80, 80), kInk, 1.5f);
  if (acc == 3) c.shape(circle(cx - w * 0.32f, top + h * 0.3f, 6), rgb(255, 160, 200), kInk, 1.2f);
  if (acc == 4) c.shape(rect(cx - 12, top - 2, 24, 8), rgb(60, 60, 70), kInk, 1.5f);
}

// A single still pose in fixed points measured from cx and bottom. The body width from the size
// table only sets the centre and the shadow, so changing it moves a boss without resizing it.
// tower must be 0 to 4.
void drawBoss(Canvas& c, int tower) {
  float W = c.width(), H = c.height();
  float x1 = W - kBossOffset[tower], bw = float(sizeOf("bossBody").w), x0 = x1 - bw;
  float cx = (x0 + x1) * 0.5f, bottom = H - 3;
  c.fill(ellipse(cx, H - 4, bw * 0.45f, 6), rgb(0, 0, 0, 70));
  // x, y is the middle of the crown's base and s half its width; the middle point rises 1.1 s.
  // Tower 3 is the one boss that does not use it.
  auto crown = [&](float x, float y, float s) {
    c.shape(polygon({{x - s, y},
                     {x - s, y - s * 0.9f},
                     {x - s * 0.5f, y - s * 0.4f},
                     {x, y - s * 1.1f},
                     {x + s * 0.5f, y - s * 0.4f},
                     {x + s, y - s * 0.9f},
                     {x + s, y}}),
            rgb(255, 210, 50), kInk, 2.f);
  };
  switch (tower) {
    case 0: {  // king of the bamboo shoots: layered cone with a crown
      for (int i = 0; i < 4; ++i) {
        // Each tier is 48 high but starts only 30 above the last, so it covers the upper 18 of the
        // tier below; this works because the loop goes from the ground up. Half-widths run 90, 72,
        // 54, 36.
        float y0 = bottom - i * 30.f, ww = 90.f - i * 18.f;
        c.shape(
            polygon({{cx - ww, y0}, {cx + ww, y0}, {cx + ww * 0.55f, y0 - 48}, {cx - ww * 0.55f, y0 - 48}}),
            i % 2 ? rgb(170, 130, 70) : rgb(200, 160, 90), kInk, 2.5f);
      }
      c.shape(polygon({{cx - 18, bottom - 110}, {cx + 18, bottom - 110}, {cx, bottom - 140}}),
              rgb(140, 190, 80), kInk, 2.f);
      eyes(c, 2, cx + 20, bottom - 55, 40, false);
      mouth(c, cx + 22, bottom - 30, 50, true);
      crown(cx, bottom - 115, 22);
      break;
    }
    case 1: {  // the stubbly delinquent brothers, side by side
      for (int i = 0; i < 2; ++i) {
        float x = cx - 45 + i * 90;
        c.shape(roundRect(x - 40, bottom - 70, 80, 70, 14), rgb(70, 70, 90), kInk, 2.5f);
        c.shape(circle(x, bottom - 92, 32), rgb(250, 205, 160), kInk, 2.5f);
        c.shape(ellipse(x + 10, bottom - 126, 30, 14), rgb(30, 30, 40), kInk, 2.f);  // pompadour
        for (int k = 0; k < 14; ++k)
          c.fill(circle(x - 18 + (k * 37) % 36, bottom - 80 + (k * 13) % 14, 1.3f), rgb(60, 60, 70));
        eyes(c, 2, x + 6, bottom - 96, 30, false);
        // Painted after the eyes and ending at their centre line, so only their lower part shows
        // beneath.
        c.shape(rect(x - 24, bottom - 104, 48, 8), rgb(20, 20, 30), kInk, 1.f);  // shades
      }
      // Outside the loop, so only the right-hand brother is crowned.
      crown(cx + 45, bottom - 138, 12);
      break;
    }
    case 2: {  // the firefly that forgot how to glow
      c.shape(ellipse(cx - 40, bottom - 50, 60, 40), rgb(90, 90, 80), kInk, 2.5f);  // dull abdomen
      c.shape(ellipse(cx + 35, bottom - 62, 40, 36), rgb(40, 40, 50), kInk, 2.5f);
      c.shape(circle(cx + 70, bottom - 75, 26), rgb(230, 80, 60), kInk, 2.5f);
      c.shape(ellipse(cx - 10, bottom - 100, 60, 22), rgb(200, 220, 255, 160), kInk, 2.f);  // wing
      for (int i = 0; i < 6; ++i)
        c.shape(capsule({cx - 20.f + i * 18, bottom - 26}, {cx - 26.f + i * 18, bottom - 2}, 2.f),
                rgb(40, 40, 50), kInk, 1.f);
      eyes(c, 3, cx + 76, bottom - 78, 26, false);
      c.shape(capsule({cx + 80, bottom - 100}, {cx + 96, bottom - 128}, 2), rgb(40, 40, 50), kInk, 1.f);
      crown(cx + 70, bottom - 100, 12);
      break;
    }
    case 3: {  // the nimble minotaur
      c.shape(roundRect(cx - 60, bottom - 80, 120, 80, 20), rgb(150, 90, 50), kInk, 2.5f);
      c.shape(circle(cx + 20, bottom - 100, 38), rgb(170, 110, 60), kInk, 2.5f);
      // The two horns mirror each other about cx + 20, the centre of the head; move all three
      // together.
      c.shape(polygon({{cx - 10, bottom - 120}, {cx - 40, bottom - 146}, {cx - 14, bottom - 104}}),
              rgb(245, 240, 220), kInk, 2.f);
      c.shape(polygon({{cx + 50, bottom - 120}, {cx + 80, bottom - 146}, {cx + 54, bottom - 104}}),
              rgb(245, 240, 220), kInk, 2.f);
      c.shape(ellipse(cx + 40, bottom - 84, 20, 14), rgb(220, 160, 130), kInk, 2.f);
      c.stroke(ring(cx + 40, bottom - 74, 6, 2), rgb(250, 210, 60), 2.f);
      eyes(c, 2, cx + 22, bottom - 108, 36, false);
      c.shape(capsule({cx + 70, bottom - 20}, {cx + 76, bottom - 80}, 4), rgb(120, 80, 40), kInk, 1.5f);
      c.shape(polygon({{cx + 76, bottom - 80}, {cx + 96, bottom - 96}, {cx + 92, bottom - 66}}),
              rgb(200, 200, 210), kInk, 1.5f);
      break;
    }
    default: {  // the great demon lord with cape and horns
      // The cape goes down first because the body and head must stand in front of it.
      c.shape(
          polygon({{cx - 90, bottom}, {cx + 90, bottom}, {cx + 50, bottom - 110}, {cx - 50, bottom - 110}}),
          rgb(110, 20, 60), kInk, 2.5f);
      c.shape(roundRect(cx - 40, bottom - 100, 80, 100, 20), rgb(70, 40, 110), kInk, 2.5f);
      c.shape(circle(cx + 5, bottom - 112, 30), rgb(150, 110, 200), kInk, 2.5f);
      c.shape(polygon({{cx - 18, bottom - 132}, {cx - 44, bottom - 148}, {cx - 24, bottom - 118}}),
              rgb(240, 230, 200), kInk, 2.f);
      c.shape(polygon({{cx + 28, bottom - 132}, {cx + 54, bottom - 148}, {cx + 34, bottom - 118}}),
              rgb(240, 230, 200), kInk, 2.f);
      eyes(c, 2, cx + 12, bottom - 116, 32, false);
      mouth(c, cx + 14, bottom - 98, 40, true);
      c.shape(circle(cx + 70, bottom - 70, 14), rgb(255, 100, 200, 200), kInk, 2.f);
      crown(cx + 5, bottom - 138, 14);
    }
  }
}

// The coin seems to spin by narrowing: full width when standing, 0.7 in frame 0 and 0.35 in frame
// 1. Its centre is W - 80, the same column drawRevive uses.
void drawCoinMonster(Canvas& c, int frame) {
  float W = c.width(), H = c.height();
  float x1 = W - 35.f, x0 = x1 - 90.f, cx = (x0 + x1) / 2;
  float squeeze = frame == 0 ? 0.7f : frame == 1 ? 0.35f : 1.f;
  float lift = frame == 1 ? 10.f : 0.f;
  c.fill(ellipse(cx, H - 4, 34, 4), rgb(0, 0, 0, 60));
  // The feet rise only 3 when the coin rises 10, so they trail behind in the hop.
  c.shape(ellipse(cx - 16, H - 8 - lift * 0.3f, 9, 5), rgb(200, 140, 30), kInk, 1.5f);
  c.shape(ellipse(cx + 16, H - 8 - lift * 0.3f, 9, 5), rgb(200, 140, 30), kInk, 1.5f);
  coin(c, cx, H - 58 - lift, 44, squeeze);
  // At 0.35 the coin is seen nearly edge-on and has no room for a face. At 0.7 the eyes shrink
  // with it, from 34 to 23.8.
  if (squeeze > 0.6f) {
    eyes(c, 1, cx + 6, H - 66 - lift, 34 * squeeze, false);
    mouth(c, cx + 6, H - 42 - lift, 36, frame >= 0);
  }
  // Frame -1 is valid here too and gives a radius of 5, against 8 and 11 for frames 0 and 1.
  sparkle(c, x0 + 4, H - 100, 8 + frame * 3.f, rgb(255, 255, 200));
  sparkle(c, x1 - 2, H - 112 + frame * 6.f, 6, rgb(255, 255, 200));
}

// A column of light that grows, then fades. frame should be 0 to 7: at 7 the alpha reaches 0, and
// beyond that it would be negative.
void drawRevive(Canvas& c, int frame) {
  float W = c.width(), H = c.height();
  float t = frame / 6.f;
  float cx = W - 80;
  // Starts at a fifth of the canvas and reaches full height at frame 4, where 0.2 + 0.667 * 1.3
  // exceeds 1.
  float h = H * std::min(1.f, 0.2f + t * 1.3f);
  // Full strength through frame 4, then factors of 0.8, 0.4 and 0 for frames 5, 6 and 7.
  int a = int(220 * (frame < 5 ? 1.f : (7 - frame) / 2.5f));
  // x moves in by half of what the width loses, which keeps the narrowing column centred.
  c.fill(roundRect(cx - 40 + t * 10, H - h, 80 - t * 20, h, 20), rgb(180, 255, 200, a / 2));
  c.fill(roundRect(cx - 18 + t * 6, H - h, 36 - t * 12, h, 14), rgb(240, 255, 240, a));
  c.fill(ellipse(cx, H - 6, 60 + t * 20, 10), rgb(120, 255, 160, a / 2));
  for (int i = 0; i < 6; ++i) {
    // Sparkles start 22 apart and climb 20 per frame; one that passes the top is dropped.
    float y = H - (t * 120 + i * 22);
    if (y < 4) continue;
    // The remainder wraps y into the range from 4 to H - 4. On a canvas 200 high, frame 3, i = 2
    // gives y = 96, then 296 mod 192 = 104, drawn at 108. The sine scatters the sparkles up to 40
    // either side and sways them as t advances.
    sparkle(c, cx + std::sin(i * 2.1f + t * 4) * 40, std::fmod(y + 200, H - 8) + 4, 7, rgb(255, 255, 200, a));
  }
}

}  // namespace artgen

// The tower: rooms in each tower's palette, walls, ground, roof, sky and the roof props.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"

namespace artgen {

namespace {

// Paints the tower pictures onto canvases that the caller has already sized, mixing positions
// taken from the canvas width and height with fixed coordinates. Shapes are laid down back to
// front, so the order of calls decides what stays visible. A room takes its colours from the
// palette table by tower index, and its painter calls the decor helper between the background and
// the door, stairs and plaque. The other painters stand alone and share no changing state; where
// they take a frame number, it picks one still of an animation. Tower and beast indexes are used
// unchecked and must lie in 0..4.
struct Palette {
  Rgba wall, wallDark, floor, floorEdge, door, accent;
};

// 0 apartment block, 1 penny-candy shop, 2 classroom, 3 secret base, 4 shrine
const Palette kPalettes[5] = {
    {rgb(232, 222, 196), rgb(200, 188, 160), rgb(150, 150, 158), rgb(110, 110, 120), rgb(90, 130, 170),
     rgb(120, 170, 220)},
    {rgb(255, 214, 160), rgb(235, 180, 120), rgb(180, 120, 70), rgb(130, 80, 40), rgb(220, 90, 90),
     rgb(255, 120, 170)},
    {rgb(214, 232, 200), rgb(180, 205, 165), rgb(196, 150, 96), rgb(140, 100, 60), rgb(150, 110, 70),
     rgb(60, 110, 80)},
    {rgb(205, 170, 120), rgb(175, 140, 95), rgb(120, 100, 80), rgb(80, 65, 50), rgb(110, 90, 60),
     rgb(90, 170, 220)},
    {rgb(250, 235, 215), rgb(225, 205, 180), rgb(200, 180, 120), rgb(150, 130, 80), rgb(210, 60, 40),
     rgb(230, 70, 50)},
};

// Hung decor uses fixed coordinates, while things that stand on the ground are measured up from
// floorY, so a change of room height moves just the latter. The palette is indexed before the
// switch, so t must be 0..4 even though the switch has a default.
void roomDecor(Canvas& c, int t, bool boss, float floorY, Edition e) {
  const Palette& p = kPalettes[t];
  float W = c.width();
  switch (t) {
    case 0:  // a window with curtains and a potted plant
      c.shape(rect(200, 40, 110, 70), rgb(170, 215, 250), kInk, 2.5f);
      // The bar covers x 253 to 257, the middle of a window that runs from 200 to 310. The two
      // curtains are mirror images about the same line, x 255.
      c.fill(rect(253, 40, 4, 70), kInk);
      c.fill(polygon({{200, 40}, {228, 40}, {214, 110}, {200, 110}}), rgb(240, 130, 120));
      c.fill(polygon({{310, 40}, {282, 40}, {296, 110}, {310, 110}}), rgb(240, 130, 120));
      c.shape(rect(380, floorY - 30, 26, 30), rgb(200, 110, 60), kInk, 2.f);
      c.shape(circle(393, floorY - 44, 17), rgb(90, 170, 80), kInk, 2.f);
      break;
    case 1:  // shelves of candy jars
      for (int s = 0; s < 2; ++s) {
        // The rows start at y 56 and 98. A jar is 26 high and the board is drawn at y + 26, so the
        // jars rest exactly on it.
        float y = 56.f + s * 42;
        c.shape(rect(150, y + 26, 240, 6), rgb(140, 90, 50), kInk, 1.5f);
        for (int j = 0; j < 6; ++j) {
          // Six jars start at x 162 to 352 and the last ends at 378, which leaves 12 free at both
          // ends of the board from 150 to 390.
          float x = 162.f + j * 38;
          c.shape(roundRect(x, y, 26, 26, 6), rgb(230, 245, 255, 200), kInk, 1.5f);
          // The second row shifts the hue by 30, so a jar never repeats the colour of the one
          // above it. The values run from 0 to 5 * 55 + 30 = 305, and the twelve are all
          // different.
          c.fill(circle(x + 13, y + 16, 8), hsv(j * 55.f + s * 30.f, 0.6f, 1.f));
        }
      }
      break;
    case 2:  // blackboard with chalk
      c.shape(rect(160, 30, 230, 90), rgb(40, 90, 60), rgb(150, 100, 60), 5.f);
      drawText(c, "1+1=2", 180, 45, 110, 30, rgb(245, 245, 245));
      c.fill(capsule({300, 90}, {370, 70}, 2), rgb(255, 240, 150));
      // The piece of chalk spans y 118 to 122, across the board's lower edge at 120, so it seems
      // to lie on the frame.
      c.fill(rect(200, 118, 40, 4), rgb(250, 250, 250));
      break;
    case 3:  // cardboard walls, a flag and a torch
      c.shape(rect(150, 40, 80, 60), rgb(190, 150, 100), kInk, 2.f);
      c.stroke(rect(150, 68, 80, 1), rgb(150, 115, 75), 2.f);
      c.shape(capsule({300, 30}, {300, 110}, 2), rgb(120, 90, 60), kInk, 1.f);
      c.shape(polygon({{302, 32}, {350, 46}, {302, 60}}), rgb(240, 80, 60), kInk, 1.5f);
      // the flag's stamp: "secret"
      if (e == Edition::En)
        drawText(c, "SECRET", 305, 40, 29, 12, rgb(255, 255, 255));
      else
        drawText(c, "秘", 306, 36, 24, 20, rgb(255, 255, 255));
      c.shape(roundRect(390, floorY - 22, 40, 22, 6), rgb(80, 130, 200), kInk, 2.f);
      break;
    // Reached by t = 4, the one valid index without a case of its own.
    default:  // shrine: lanterns, a rope and paper streamers
      c.fill(capsule({120, 22}, {440, 22}, 5), rgb(210, 180, 110));
      for (int i = 0; i < 4; ++i) {
        float x = 160.f + i * 80;
        c.fill(polygon({{x, 26}, {x + 10, 26}, {x + 4, 46}, {x + 12, 46}, {x + 4, 66}, {x - 4, 46}}),
               rgb(255, 255, 255));
      }
      // The lanterns hang evenly about x 280, which is also the middle of the rope from 120 to
      // 440.
      for (float x : {175.f, 385.f}) {
        c.shape(roundRect(x - 16, 70, 32, 42, 12), rgb(250, 90, 60), kInk, 2.f);
        c.fill(rect(x - 16, 88, 32, 4), rgb(60, 30, 20));
      }
      break;
  }
  // Comes after the tower's own decor so that the banners cover what is behind them, such as the
  // ends of the shrine rope. The carpet starts at floorY + 2, right below the floor edge strip
  // that drawRoom has already painted.
  if (boss) {  // a red carpet and the boss's banners
    c.fill(rect(60, floorY + 2, 380, 10), rgb(190, 30, 40));
    for (float x : {120.f, 420.f}) {
      // The middle point of the lower edge sits at y 76 and the corners at 90, which cuts the
      // notch of a swallowtail.
      c.shape(polygon({{x - 22, 10}, {x + 22, 10}, {x + 22, 90}, {x, 76}, {x - 22, 90}}), rgb(150, 30, 50),
              kInk, 2.f);
      star(c, x, 44, 12, rgb(255, 210, 60));
    }
  }
  (void)W;
  (void)p;
}

}  // namespace

// Builds the room from the back: wall, stripes, ceiling beam, floor, decor, then door, stairs and
// plaque. The last three come after roomDecor so that they stay in front of whatever a tower hangs
// on its wall.
void drawRoom(Canvas& c, int t, bool boss, Edition e) {
  const Palette& p = kPalettes[t];
  float W = c.width(), H = c.height();
  float floorY = H - 35;  // units stand 35 above the room's bottom, monsters 30
  // A boss room darkens just the main wall colour. The gradient still ends in the normal wallDark,
  // and the stripes follow the darkened tone because they are shaded from this local value.
  Rgba wall = boss ? shade(p.wall, 0.72f) : p.wall;
  c.verticalGradient(0, 0, W, floorY, shade(wall, 1.08f), p.wallDark);
  // wallpaper stripes differ per tower
  for (int i = 0; i < 14; ++i) c.fill(rect(i * 40.f + 10, 0, 3, floorY), withAlpha(shade(wall, 0.85f), 90));
  // Painted after the stripes, which start at y 0, so the beam hides their upper ends.
  c.fill(rect(0, 0, W, 8), shade(p.wallDark, 0.7f));  // ceiling beam
  c.verticalGradient(0, floorY, W, H - floorY, p.floor, p.floorEdge);
  // The strip reaches 2 above and 2 below floorY and hides the seam between the wall and floor
  // gradients. The floorboard lines start at floorY + 4, clear of it.
  c.fill(rect(0, floorY - 2, W, 4), shade(p.floorEdge, 0.8f));
  for (int i = 0; i < 12; ++i)
    c.fill(rect(i * 48.f + 20, floorY + 4, 2, H - floorY - 4), withAlpha(p.floorEdge, 120));
  roomDecor(c, t, boss, floorY, e);
  // the door units come out of, on the right; the way up on the left
  c.shape(roundRect(458, floorY - 92, 66, 92, 6), p.door, kInk, 2.5f);
  c.fill(roundRect(466, floorY - 84, 50, 36, 4), shade(p.door, 1.2f));
  c.fill(circle(468, floorY - 44, 3.5f), rgb(250, 210, 60));
  // Every step ends at x 32, since 2 + 7i + 30 - 7i = 32. Step 0 is 30 wide and 18 high, step 4 is
  // 2 wide and 90 high. Drawing the taller, narrower ones later leaves a stair rising to the
  // right; the reverse order would bury them under the wide ones.
  for (int i = 0; i < 5; ++i)
    c.shape(rect(2.f + i * 7, floorY - 18.f * (i + 1), 30.f - i * 7, 18.f * (i + 1)),
            shade(p.floorEdge, 1.1f + i * 0.05f), kInk, 1.f);
  // number plaque behind the three climbing digits
  c.shape(roundRect(10, 8, 50, 44, 8), shade(p.accent, 0.9f), kInk, 2.f);
  // Drawn last so that the dark line runs unbroken across the feet of the stairs and the door.
  c.fill(rect(0, H - 3, W, 3), kInk);
}

// Covers a whole room with a nearly opaque sheet, alpha 238, so that a trace of the room can still
// show through. The flag top swaps the padlock for the boss text.
void drawRoomCover(Canvas& c, bool top, Edition e) {
  float W = c.width(), H = c.height();
  c.fill(rect(0, 0, W, H), rgb(16, 14, 26, 238));
  for (int i = 0; i < 8; ++i) c.fill(rect(0, i * H / 8, W, 1), rgb(60, 55, 80, 160));
  if (top) {
    // ASCII marks are narrower than the full-width ones: the English line is held to the same height
    if (e == Edition::En)
      drawText(c, "??? BOSS ???", W * 0.25f, H * 0.32f + 5, W * 0.5f, 30, rgb(230, 80, 90), kInk, 2);
    else
      drawText(c, "？？？ BOSS ？？？", W * 0.25f, H * 0.32f, W * 0.5f, 40, rgb(230, 80, 90), kInk, 2);
  } else {
    lockIcon(c, W / 2, H / 2, 44);
  }
}

// The flag left says on which side of the tower the wall stands. The rooms are then at its right
// edge, and both the shading and the dark border go to that side. The brick grid is fixed at 17
// rows of 22, so below y 374 a taller canvas shows the plain base colour.
void drawWall(Canvas& c, bool left) {
  float W = c.width(), H = c.height();
  c.fill(rect(0, 0, W, H), rgb(150, 140, 130));
  for (int row = 0; row < 17; ++row) {
    float y = row * 22.f;
    // Starting at -1 matters on the odd rows: the half-brick shift puts that brick at x -18, and
    // its right part fills the gap at the canvas edge.
    for (int k = -1; k < 4; ++k) {
      float x = k * 36.f + (row % 2) * 18.f;
      // The tone comes from row and column instead of a random number, so the picture is the same
      // on every run. Row 1, k 2 gives 13 % 5 = 3 and a mix weight of 0.6.
      Rgba brick = mix(rgb(176, 160, 144), rgb(150, 132, 120), ((row * 7 + k * 3) % 5) / 5.f);
      c.shape(roundRect(x + 2, y + 2, 32, 18, 3), brick, rgb(110, 100, 95), 1.f);
    }
  }
  // shade towards the rooms so the tower reads as one block
  c.fill(rect(0, 0, W, H), [=](float x, float) {
    // Runs from 0 at the outer side to 1 at the rooms. Squaring it below keeps the outer half
    // light: alpha is 30 at t = 0.5 and 120 at t = 1.
    float t = left ? x / W : 1.f - x / W;
    return rgb(30, 20, 40, int(t * t * 120));
  });
  float edge = left ? W - 5 : 0;
  c.fill(rect(edge, 0, 5, H), kInk);
}

void drawWallTop(Canvas& c, bool left) {
  float W = c.width(), H = c.height();
  c.fill(rect(0, 30, W, H - 30), rgb(170, 156, 142));
  // The battlements end at y 34, 4 rows inside the body that starts at 30, so no gap can open. The
  // outline stroked next crosses their feet.
  for (int i = 0; i < 3; ++i) c.shape(rect(4.f + i * 34, 4, 24, 30), rgb(176, 162, 148), kInk, 2.f);
  c.stroke(rect(0, 30, W, H - 30), kInk, 3.f);
  // Uses the same width and side as the border in drawWall, so the dark line continues from one
  // picture to the other.
  c.fill(rect(left ? W - 5 : 0, 30, 5, H - 30), kInk);
  drawText(c, "◆", W / 2 - 12, 46, 24, 24, rgb(255, 210, 80));
}

// The canvas must be more than 90 high, because the tufts of grass take a remainder by int(H -
// 90), which must not be zero. The stone base is 600 wide and centred, whatever the canvas width.
void drawBottom(Canvas& c) {
  float W = c.width(), H = c.height();
  c.verticalGradient(0, 0, W, H, rgb(120, 200, 255), rgb(190, 235, 255));     // sky behind the base
  c.verticalGradient(0, 60, W, H - 60, rgb(110, 190, 80), rgb(70, 140, 60));  // grass
  // Multiplying by 97 and 53 and taking remainders scatters the tufts without a random generator.
  // With W = 400, tuft 5 lands at 485 % 400 = 85.
  for (int i = 0; i < 40; ++i) {
    float x = (i * 97) % int(W), y = 70.f + (i * 53) % int(H - 90);
    c.fill(polygon({{x, y}, {x + 4, y - 10}, {x + 8, y}}), rgb(60, 130, 50));
  }
  // the tower's stone base under floor 1
  float cx = W / 2;
  c.shape(rect(cx - 300, 0, 600, 120), rgb(160, 150, 140), kInk, 3.f);
  for (int i = 0; i < 10; ++i) c.fill(rect(cx - 300 + i * 60.f, 0, 2, 120), rgb(120, 110, 105));
  // The arch, its dark inside and the wall all end at y 120, where the path begins, so the doorway
  // opens straight onto it.
  c.shape(roundRect(cx - 60, 20, 120, 100, 50), rgb(90, 70, 60), kInk, 3.f);
  c.fill(roundRect(cx - 48, 32, 96, 88, 44), rgb(50, 40, 40));
  c.fill(polygon({{cx - 80, 120}, {cx + 80, 120}, {cx + 120, 170}, {cx - 120, 170}}), rgb(200, 180, 140));
  drawText(c, "ENTRANCE", cx - 50, 2, 100, 16, rgb(255, 250, 230), kInk, 2);
  for (int i = 0; i < 6; ++i) {  // bushes and flowers along the path
    float x = 60.f + i * 130, y = 200.f + (i % 2) * 80;
    c.shape(circle(x, y, 26), rgb(80, 160, 70), kInk, 2.f);
    c.fill(circle(x - 8, y - 6, 5), hsv(i * 60.f, 0.5f, 1.f));
  }
}

void drawSky(Canvas& c) {
  float W = c.width(), H = c.height();
  // Two gradients joined at 35 percent of the height. Both use rgb(60, 80, 160) there; changing
  // one without the other would show a hard line across the sky.
  c.fill(rect(0, 0, W, H), [=](float, float y) {
    float t = y / H;
    if (t < 0.35f) return mix(rgb(20, 20, 60), rgb(60, 80, 160), t / 0.35f);
    return mix(rgb(60, 80, 160), rgb(150, 210, 255), (t - 0.35f) / 0.65f);
  });
  for (int i = 0; i < 90; ++i) {
    // Stars keep to the upper 45 percent. The remainder needs int(H * 0.45f) to be at least 1.
    float x = (i * 137) % int(W), y = (i * 71) % int(H * 0.45f);
    float r = 1.f + (i % 3);
    // Stars fade towards the brighter sky: alpha is 200 at the top and 125 at a quarter of the
    // height. Since y stays below 0.45 H, it does not fall under 65.
    c.fill(circle(x, y, r), rgb(255, 255, 230, 200 - int(y / H * 300)));
    if (i % 9 == 0) sparkle(c, x, y, 6, rgb(255, 255, 220, 220));
  }
  c.shape(circle(W * 0.8f, H * 0.12f, 40), rgb(255, 245, 200), rgb(255, 255, 255, 120), 8.f);
  for (int i = 0; i < 9; ++i) {  // clouds lower down
    // Cloud positions start between 55 and 95 percent of the height. The four puffs are 26 apart
    // with radii of 24 and 32, so they overlap into one shape, which may run past the right edge.
    float x = (i * 233) % int(W), y = H * 0.55f + (i * 131) % int(H * 0.4f);
    for (int k = 0; k < 4; ++k)
      c.fill(circle(x + k * 26.f, y + (k % 2) * 6.f, 24.f + (k % 2) * 8), rgb(255, 255, 255, 220));
  }
}

// The slab and top rail stretch with the canvas, but the 16 posts stand at fixed steps from x 20
// to 597.5. Another width needs a new step or count.
void drawRoof(Canvas& c) {
  float W = c.width(), H = c.height();
  c.shape(rect(10, 24, W - 20, H - 28), rgb(140, 130, 125), kInk, 3.f);  // slab
  c.fill(rect(10, 24, W - 20, 8), rgb(175, 165, 160));
  for (int i = 0; i < 16; ++i) {  // railing
    float x = 20.f + i * 38.5f;
    c.fill(rect(x, 4, 4, 22), rgb(90, 95, 110));
  }
  // Comes after the posts so that the rail covers their upper ends.
  c.shape(rect(14, 2, W - 28, 5), rgb(120, 125, 140), kInk, 1.5f);
}

// Frame 0 rests level on its stand, frame 1 tilts one way and any other frame tilts the other way
// by the same amount.
void drawController(Canvas& c, int frame) {
  float W = c.width(), H = c.height();
  float cx = W / 2;
  float tilt = frame == 0 ? 0.f : frame == 1 ? -0.18f : 0.18f;
  if (frame == 0) {  // the stand it rests on
    // The post runs from y 90 to H - 20 and the foot starts at H - 24, so they overlap by 4. The
    // canvas has to be more than 110 high for the post to have any height.
    c.shape(rect(cx - 8, 90, 16, H - 110), rgb(120, 120, 130), kInk, 2.f);
    c.shape(roundRect(cx - 40, H - 24, 80, 22, 6), rgb(100, 100, 110), kInk, 2.f);
  }
  // The pad is painted on a canvas of its own so that body, buttons, lettering and cable turn as
  // one piece when it is pasted with the tilt.
  Canvas pad(150, 80);
  pad.shape(roundRect(6, 10, 138, 60, 28), rgb(220, 220, 230), kInk, 3.f);
  pad.fill(rect(26, 34, 30, 10), kInk);
  pad.fill(rect(36, 24, 10, 30), kInk);
  pad.shape(circle(104, 32, 8), rgb(230, 60, 60), kInk, 1.5f);
  pad.shape(circle(122, 44, 8), rgb(230, 60, 60), kInk, 1.5f);
  drawText(pad, "2P", 62, 22, 28, 22, rgb(60, 60, 80));
  pad.fill(capsule({75, 10}, {75, 0}, 2), kInk);  // the cable
  c.drawRotated(pad, cx, 60, 1.f, tilt);
  if (frame > 0) {
    // The two sparkles move in opposite directions: from frame 1 to 2 the left one goes from y 28
    // to 36 and the right one from 28 to 22.
    sparkle(c, 18, 20 + frame * 8.f, 10, rgb(255, 240, 120));
    sparkle(c, W - 16, 34 - frame * 6.f, 8, rgb(255, 240, 120));
  }
}

// The index tower counts from 0 and picks the body colour, while the printed number is one higher.
// These colours are a separate list from kPalettes, so changing a room does not recolour its
// cassette.
void drawCassette(Canvas& c, int tower) {
  float W = c.width(), H = c.height();
  const Rgba body[5] = {rgb(90, 130, 200), rgb(230, 110, 150), rgb(80, 160, 100), rgb(170, 120, 70),
                        rgb(220, 60, 50)};
  c.shape(polygon({{6, 14}, {W - 22, 14}, {W - 6, 30}, {W - 6, H - 6}, {6, H - 6}}), body[tower], kInk, 3.f);
  for (int i = 0; i < 6; ++i) c.fill(rect(16.f + i * 16, H - 30, 8, 24), shade(body[tower], 0.75f));
  c.shape(roundRect(16, 40, W - 32, H - 90, 8), rgb(250, 245, 230), kInk, 2.f);
  drawText(c, std::to_string(tower + 1), 26, 50, W - 52, 70, body[tower], kInk, 2);
  drawText(c, "CLEAR", 22, 130, W - 44, 30, rgb(200, 60, 60));
  star(c, W / 2, 180, 16, rgb(255, 210, 60));
}

void drawFlag(Canvas& c, Edition e) {
  float W = c.width(), H = c.height();
  c.shape(capsule({16, 10}, {16, H - 4}, 5), rgb(200, 200, 210), kInk, 2.f);
  c.shape(circle(16, 10, 9), rgb(255, 210, 60), kInk, 2.f);
  c.shape(polygon({{22, 24}, {W - 6, 50}, {22, 120}}), rgb(240, 60, 60), kInk, 3.f);
  drawText(c, say(e, "通关", "CLEAR"), 26, 52, 60, 36, rgb(255, 255, 255), kInk, 2);
}

// The crystal sits 4 lower in frame 1 than in frame 0 while the glow grows by a quarter, which
// gives a pulse when the two alternate.
void drawSavePoint(Canvas& c, int frame) {
  float W = c.width(), H = c.height();
  float glow = frame == 0 ? 1.f : 1.25f;
  c.fill(ellipse(W / 2, H - 6, 26 * glow, 6), rgb(120, 220, 255, 120));
  c.fill(ellipse(W / 2, H * 0.45f, 24 * glow, 30 * glow), rgb(150, 230, 255, 70));
  c.shape(polygon({{W / 2, 8.f + frame * 4},
                   {W / 2 + 16, 34.f + frame * 4},
                   {W / 2, 62.f + frame * 4},
                   {W / 2 - 16, 34.f + frame * 4}}),
          rgb(120, 210, 255), kInk, 2.f);
  c.fill(polygon({{W / 2, 14.f + frame * 4}, {W / 2 + 6, 30.f + frame * 4}, {W / 2, 40.f + frame * 4}}),
         rgb(230, 250, 255));
  drawText(c, "SAVE", 4, H - 18, W - 8, 14, rgb(255, 255, 255), kInk, 2);
  if (frame == 1) sparkle(c, W - 10, 12, 7, rgb(255, 255, 220));
}

// Expects frames 0 (shut) to 6 (fully open), which t maps to 0..1.
void drawChest(Canvas& c, int frame) {
  float W = c.width(), H = c.height();
  float t = frame / 6.f;
  // Seen from the front, the lid's face shrinks as it swings back and its dark inside rises
  // above the box; the glow of the treasure grows in the gap.
  float theta = t * 1.75f;  // up to about 100 degrees
  float hinge = 32;
  // The cosine turns negative past a right angle, so it is held at 0. The face is 22 high in frame
  // 0, about 14 in frame 3 and gone in frame 6.
  float face = 22.f * std::max(0.f, std::cos(theta));
  // The angle stops at a quarter turn here because the sine would fall again beyond it and the
  // open lid would appear to sink.
  float inside = 24.f * std::sin(std::min(theta, 1.5708f));
  // The glow goes down before the box and lid so that it shines from behind them. Its alpha rises
  // from 96 in frame 2 to 210 in frame 6.
  if (frame >= 2) {
    c.fill(polygon({{14, hinge}, {W - 14, hinge}, {W - 2, 0}, {2, 0}}),
           rgb(255, 240, 150, int(40 + 170 * t)));
  }
  c.shape(roundRect(8, 30, W - 16, H - 34, 5), rgb(170, 100, 50), kInk, 2.5f);
  c.fill(rect(8, 44, W - 16, 6), rgb(230, 180, 60));
  c.shape(roundRect(W / 2 - 7, 38, 14, 16, 3), rgb(250, 210, 70), kInk, 1.5f);
  if (frame > 0) {
    c.shape(rect(11, hinge - 2, W - 22, 6), rgb(60, 35, 20), kInk, 1.5f);  // the open mouth of the box
    c.fill(rect(14, hinge - 1, W - 28, 3), rgb(255, 220, 90, int(255 * t)));
    // The lid's front is drawn over this later. The dark inside first shows above it in frame 3,
    // where it reaches up to about y 12 and the front to about y 18.
    c.shape(
        polygon(
            {{10, hinge - 2}, {W - 10, hinge - 2}, {W - 14, hinge - 2 - inside}, {14, hinge - 2 - inside}}),
        rgb(110, 60, 30), kInk, 2.f);
  }
  // Skips the front once it has shrunk to nothing, as in frame 6, where a flat polygon would still
  // leave an outline.
  if (face > 0.5f) {
    c.shape(polygon({{8, hinge}, {W - 8, hinge}, {W - 10, hinge - face}, {10, hinge - face}}),
            rgb(190, 115, 60), kInk, 2.5f);
    c.fill(rect(W / 2 - 5, hinge - face * 0.6f, 10, face * 0.4f), rgb(230, 180, 60));
  }
  if (frame >= 4) {
    sparkle(c, W / 2, 12, 6 + frame * 2.f, rgb(255, 255, 220));
    star(c, W / 2 - 22, 18, 5 + frame * 0.5f, rgb(255, 220, 60));
    star(c, W / 2 + 22, 14, 4 + frame * 0.5f, rgb(255, 220, 60));
  }
}

void drawGaugeFrame(Canvas& c) {
  float W = c.width(), H = c.height();
  c.fill(roundRect(0, 0, W, H, 6), kInk);
  c.fill(roundRect(2, 2, W - 4, H - 4, 4), rgb(60, 50, 60));
}

// The colour depends on y alone, so every column is the same and the bar can be cut to any width
// without a visible change.
void drawGaugeBar(Canvas& c) {
  float W = c.width(), H = c.height();
  c.fill(rect(0, 0, W, H), [=](float, float y) { return mix(rgb(255, 110, 100), rgb(200, 30, 40), y / H); });
  c.fill(rect(0, 1, W, 2), rgb(255, 190, 180));
}

// The index s picks the name, the beast and the hue, 40 + 65s. drawSummonButton uses the same hue
// formula, so change both to keep a beast's colour consistent.
void drawCutin(Canvas& c, int s, Edition e) {
  float W = c.width(), H = c.height();
  const char* names[5] = {"召唤狮鹫", "召唤魔狼", "召唤海怪", "召唤翼龙", "召唤奥丁"};
  const char* namesEn[5] = {"GRIFFIN!", "WOLF!", "KRAKEN!", "WYVERN!", "ODIN!"};
  Rgba col = hsv(40.f + s * 65.f, 0.7f, 0.95f);
  c.fill(polygon({{60, 10}, {W, 10}, {W - 60, H - 10}, {0, H - 10}}), shade(col, 0.5f));
  c.fill(polygon({{70, 22}, {W - 10, 22}, {W - 66, H - 22}, {10, H - 22}}),
         [=](float x, float) { return mix(shade(col, 1.2f), col, x / W); });
  // The streaks lean 50 to the left on their way down, from 70i + 30 to 70i - 20, in keeping with
  // the slanted band.
  for (int i = 0; i < 10; ++i)
    c.fill(capsule({30.f + i * 70, 30}, {i * 70.f - 20, H - 30}, 3), rgb(255, 255, 255, 60));
  // the beast: a big head silhouette
  float bx = 170, by = H / 2;
  switch (s) {
    case 0:  // griffin: eagle head and wing
      c.shape(polygon({{bx - 120, by - 60}, {bx - 30, by - 90}, {bx + 10, by - 20}, {bx - 80, by + 40}}),
              rgb(250, 240, 220), kInk, 3.f);
      c.shape(circle(bx + 20, by - 10, 50), rgb(240, 200, 120), kInk, 3.f);
      c.shape(polygon({{bx + 60, by - 20}, {bx + 110, by}, {bx + 60, by + 20}}), rgb(250, 190, 40), kInk,
              3.f);
      break;
    case 1:  // wolf
      c.shape(polygon({{bx - 40, by + 60},
                       {bx - 30, by - 60},
                       {bx - 5, by - 20},
                       {bx + 30, by - 70},
                       {bx + 40, by - 10},
                       {bx + 110, by + 20},
                       {bx + 40, by + 60}}),
              rgb(120, 130, 150), kInk, 3.f);
      break;
    case 2:  // kraken: tentacles
      // The sine bends the tips by different amounts, 0 for the first and about 25 for the second.
      // The head comes afterwards and covers the tentacles that pass behind it.
      for (int i = 0; i < 5; ++i)
        c.shape(capsule({bx - 60.f + i * 30, by + 80}, {bx - 40.f + i * 30 + std::sin(i * 1.f) * 30, by - 40},
                        10),
                rgb(200, 90, 140), kInk, 3.f);
      c.shape(circle(bx, by - 40, 50), rgb(210, 100, 150), kInk, 3.f);
      break;
    case 3:  // wyvern
      c.shape(polygon({{bx - 120, by - 70}, {bx - 10, by - 30}, {bx - 100, by + 50}}), rgb(90, 160, 90), kInk,
              3.f);
      c.shape(polygon({{bx - 20, by - 40}, {bx + 100, by - 10}, {bx + 90, by + 20}, {bx - 20, by + 40}}),
              rgb(110, 190, 110), kInk, 3.f);
      break;
    default:  // Odin: helmet with a single eye
      c.shape(circle(bx, by, 60), rgb(200, 200, 220), kInk, 3.f);
      c.shape(polygon({{bx - 60, by - 20}, {bx - 110, by - 80}, {bx - 40, by - 50}}), rgb(255, 255, 255),
              kInk, 3.f);
      c.shape(polygon({{bx + 60, by - 20}, {bx + 110, by - 80}, {bx + 40, by - 50}}), rgb(255, 255, 255),
              kInk, 3.f);
      c.fill(rect(bx - 40, by - 5, 80, 10), kInk);
  }
  // One eye serves all five beasts, so any new silhouette must cover the point (bx + 24, by - 20).
  // The silhouettes reach at most bx + 110 = 280, which keeps them left of the name at x 300.
  c.fill(circle(bx + 24, by - 20, 7), rgb(255, 60, 40));
  drawText(c, say(e, names[s], namesEn[s]), 300, 60, 300, 100, rgb(255, 255, 255), kInk, 4);
}

// The upper panel has three ruled rows and the lower one five. Positions count from the middle of
// the height, so extra height is shared equally above and below.
void drawStatusPanel(Canvas& c, bool upper) {
  float W = c.width(), H = c.height();
  panel(c, 0, 0, W, H, rgb(40, 50, 90, 235), rgb(20, 25, 50, 235),
        upper ? rgb(120, 170, 255) : rgb(250, 200, 80));
  float titleY = upper ? H / 2 - 40 : H / 2 - 80;
  c.fill(roundRect(W / 2 - 110, titleY - 16, 220, 32, 14), rgb(255, 255, 255, 40));
  for (int i = 0; i < (upper ? 3 : 5); ++i) {
    // The rules are 30 apart: from H / 2 + 4 to H / 2 + 64 in the upper panel, and from H / 2 - 26
    // to H / 2 + 94 in the lower one.
    float y = (upper ? H / 2 - 10 : H / 2 - 40) + i * 30 + 14;
    c.fill(rect(50, y, W - 100, 1), rgb(255, 255, 255, 60));
  }
}

}  // namespace artgen

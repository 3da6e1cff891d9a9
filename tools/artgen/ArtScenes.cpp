// Dialogs, the tutorial hand, the opening and clear scenes, the tower map and the splash.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"

namespace artgen {

namespace {
constexpr float kPi = 3.14159265f;

void cloud(Canvas& c, float x, float y, float s, int a = 230) {
  for (int k = 0; k < 4; ++k)
    c.fill(circle(x + k * 22 * s, y + (k % 2) * 6 * s, (20 + (k % 2) * 8) * s), rgb(255, 255, 255, a));
}
}  // namespace

void drawPopup(Canvas& c) {
  float W = c.width(), H = c.height();
  panel(c, 0, 0, W, H, rgb(255, 248, 230), rgb(250, 225, 180), rgb(240, 150, 60), 26);
  for (int i = 0; i < 12; ++i)
    sparkle(c, 30.f + (i * 71) % int(W - 60), 40.f + (i * 137) % int(H - 80), 5, rgb(255, 200, 90, 150));
}

void drawCaptionPlate(Canvas& c, const std::string& text, Rgba base, bool withScreen) {
  float W = c.width(), H = c.height();
  c.fill(roundRect(0, 0, W, H, 18), kInk);
  c.fill(roundRect(3, 3, W - 6, H - 6, 16),
         [=](float, float y) { return mix(shade(base, 1.2f), base, y / H); });
  if (withScreen) {  // a little television on the left, the text sits to its right
    c.shape(roundRect(14, 14, 84, H - 28, 10), rgb(60, 60, 70), kInk, 2.f);
    c.fill(roundRect(22, 22, 68, H - 44, 6), rgb(120, 200, 255));
    c.fill(polygon({{46, 32}, {46, H - 32}, {70, H / 2}}), rgb(255, 255, 255));
    // the dialog writes its own two lines to the right of the screen; only a tag goes here
    c.fill(roundRect(W - 96, 8, 84, 20, 10), rgb(255, 255, 255, 60));
    drawText(c, text, W - 92, 10, 76, 16, rgb(255, 255, 255), kInk, 1);
  } else {
    drawText(c, text, 14, 10, W - 28, H - 20, rgb(255, 255, 255), kInk, 3);
  }
}

void drawPrize(Canvas& c, int prize, int lamp, Edition e) {
  float W = c.width(), H = c.height();
  float cx = W / 2, cy = H / 2;
  if (lamp == 2) {
    for (int i = 0; i < 12; ++i) {
      float a = i * kPi / 6;
      c.fill(capsule({cx + std::cos(a) * 30, cy + std::sin(a) * 30},
                     {cx + std::cos(a) * 58, cy + std::sin(a) * 58}, 4),
             rgb(255, 240, 120, 200));
    }
  }
  Rgba ring = lamp == 1 ? rgb(90, 90, 100) : lamp == 2 ? rgb(255, 220, 60) : rgb(240, 170, 70);
  c.shape(circle(cx, cy, W * 0.4f), lamp == 1 ? rgb(60, 60, 75) : rgb(255, 250, 235), kInk, 3.f);
  c.stroke(circle(cx, cy, W * 0.4f - 5), ring, 5.f);
  Canvas icon(80, 80);
  switch (prize) {
    case 0:
      coin(icon, 32, 44, 22);
      coin(icon, 50, 36, 22);
      break;
    case 1:
      icon.shape(polygon({{40, 6}, {70, 40}, {52, 40}, {52, 74}, {28, 74}, {28, 40}, {10, 40}}),
                 rgb(80, 200, 90), kInk, 3.f);
      drawText(icon, "Lv", 26, 44, 28, 20, rgb(255, 255, 255), kInk, 2);
      break;
    default:
      icon.shape(circle(40, 42, 30), rgb(200, 220, 255), kInk, 3.f);
      icon.fill(capsule({40, 42}, {40, 20}, 3), kInk);
      icon.fill(capsule({40, 42}, {56, 48}, 3), kInk);
      sparkle(icon, 66, 14, 10, rgb(255, 220, 60));
  }
  if (lamp == 1) {
    for (size_t i = 0; i < icon.pixels().size(); i += 4) {
      auto& p = icon.pixels();
      uint8_t g = uint8_t((p[i] + p[i + 1] + p[i + 2]) / 6);
      p[i] = p[i + 1] = p[i + 2] = g;
    }
  }
  if (prize == 0) {
    // The dialog writes the coin amount 20 to 40 below the centre: the coins sit above it and a
    // dark plate across the ring carries the number (it is the coin lamp's caption too).
    c.draw(icon, cx - 28, cy - 44, 56, 56);
    c.shape(roundRect(cx - W * 0.48f, cy + 17, W * 0.96f, 26, 9),
            lamp == 1 ? rgb(40, 40, 50) : rgb(110, 70, 40), kInk, 2.f);
    return;
  }
  c.draw(icon, cx - 36, cy - 38, 72, 72);
  const char* caption[3] = {"金币", "勇者Lv+1", "召唤兽"};
  const char* captionEn[3] = {"Coins", "Hero Lv+1", "Summon"};
  if (lamp != 0)
    drawText(c, say(e, caption[prize], captionEn[prize]), 10, H - 26, W - 20, 20,
             lamp == 2 ? rgb(255, 255, 255) : rgb(160, 160, 170), kInk, 2);
}

void drawOfferButton(Canvas& c, int frame, Edition e) {
  // A sign hanging on a cord: the screen places the picture's centre 40 below the top edge, under
  // the header, so only the sign at the picture's foot shows, below the hero plate and the coins.
  float W = c.width(), H = c.height();
  const float top = H - 90;  // the sign's face: the last 90 rows
  for (float x : {W / 2 - 30, W / 2 + 30}) c.fill(rect(x - 2, 0, 4, top + 10), rgb(90, 60, 30));
  c.fill(roundRect(2, top + 2, W - 4, 86, 16), kInk);
  c.fill(roundRect(5, top + 5, W - 10, 80, 13),
         [=](float, float y) { return mix(rgb(255, 150, 60), rgb(230, 80, 40), (y - top) / 90); });
  for (float x : {W / 2 - 30, W / 2 + 30}) c.shape(circle(x, top + 8, 4), rgb(240, 210, 120), kInk, 1.2f);
  c.shape(roundRect(12, top + 14, 40, 30, 6), rgb(60, 60, 70), kInk, 1.5f);
  c.fill(polygon({{26, top + 20}, {26, top + 38}, {40, top + 29}}), rgb(255, 255, 255));
  drawText(c, say(e, "奖励", "Bonus"), 56, top + 14, W - 64, 30, rgb(255, 255, 255), kInk, 2);
  drawText(c, say(e, "看视频", "Watch"), 10, top + 50, W - 20, 30, rgb(255, 250, 200), kInk, 2);
  // the sparkle travels across the sign over the four frames
  float sx = 16 + frame * (W - 32) / 3.f;
  sparkle(c, sx, top + 16 + (frame % 2) * 50, 10 + frame * 2.f, rgb(255, 255, 230));
}

void drawHand(Canvas& c, bool click) {
  float W = c.width(), H = c.height();
  float cx = W / 2, tipY = H / 2 + (click ? 6.f : 0.f);
  if (click) {
    c.stroke(circle(cx, H / 2, 22), rgb(255, 255, 255, 220), 4.f);
    c.stroke(circle(cx, H / 2, 32), rgb(255, 240, 120, 160), 3.f);
  }
  Rgba skin = rgb(255, 225, 190);
  // index finger pointing up to the picture's centre, palm and curled fingers below
  c.shape(capsule({cx, tipY + 4}, {cx, tipY + 40}, 8), skin, kInk, 2.5f);
  c.shape(roundRect(cx - 14, tipY + 30, 44, 42, 14), skin, kInk, 2.5f);
  for (int i = 0; i < 3; ++i)
    c.fill(capsule({cx + 2.f + i * 9, tipY + 34}, {cx + 2.f + i * 9, tipY + 44}, 1.2f), rgb(220, 170, 140));
  c.shape(capsule({cx - 14, tipY + 50}, {cx - 24, tipY + 38}, 6), skin, kInk, 2.f);
  c.shape(roundRect(cx - 10, tipY + 70, 36, 12, 4), rgb(90, 150, 230), kInk, 2.f);  // cuff
  (void)W;
}

void drawOpeningWorld(Canvas& c) {
  float W = c.width(), H = c.height();
  // A deep blue sky behind the narrator's white and yellow lines (218..330 from the top), the
  // clouds and the castle's flag kept out of that band.
  c.verticalGradient(0, 0, W, H * 0.55f, rgb(25, 55, 140), rgb(120, 180, 240));
  cloud(c, 40, 420, 1.1f);
  cloud(c, 540, 390, 0.9f);
  // the demon king's castle, far away and beaten
  float bx = W * 0.5f, by = H * 0.52f;
  c.shape(rect(bx - 120, by - 140, 240, 140), rgb(110, 100, 130), kInk, 3.f);
  for (int i = 0; i < 3; ++i) {
    float x = bx - 120 + i * 100.f;
    c.shape(rect(x, by - 220, 40, 220), rgb(120, 110, 140), kInk, 3.f);
    c.shape(polygon({{x - 8, by - 220}, {x + 20, by - 258}, {x + 48, by - 220}}), rgb(80, 60, 110), kInk,
            3.f);
  }
  c.shape(polygon({{bx - 30, by}, {bx - 30, by - 70}, {bx, by - 90}, {bx + 30, by - 70}, {bx + 30, by}}),
          rgb(50, 40, 50), kInk, 2.f);
  // the white flag of surrender hangs from the middle tower's wall
  c.shape(capsule({bx + 22, by - 200}, {bx + 70, by - 200}, 2), rgb(200, 200, 200), kInk, 1.f);
  c.shape(polygon({{bx + 40, by - 198}, {bx + 70, by - 198}, {bx + 66, by - 150}, {bx + 44, by - 156}}),
          rgb(255, 255, 255), kInk, 2.f);
  // fields
  c.verticalGradient(0, H * 0.52f, W, H * 0.48f, rgb(120, 200, 90), rgb(70, 150, 60));
  for (int i = 0; i < 60; ++i) {
    float x = (i * 97) % int(W), y = H * 0.55f + (i * 61) % int(H * 0.43f);
    c.fill(polygon({{x, y}, {x + 5, y - 12}, {x + 10, y}}), rgb(60, 130, 50));
  }
  c.fill(polygon({{W / 2 - 40, H * 0.52f}, {W / 2 + 40, H * 0.52f}, {W / 2 + 160, H}, {W / 2 - 160, H}}),
         rgb(220, 200, 150));
  for (int i = 0; i < 8; ++i) {
    float x = 50.f + (i * 173) % int(W - 100), y = H * 0.6f + (i * 89) % int(H * 0.35f);
    c.shape(circle(x, y, 18), rgb(80, 160, 70), kInk, 2.f);
    c.fill(circle(x + 5, y - 5, 4), hsv(i * 45.f, 0.5f, 1.f));
  }
}

void drawOpeningSky(Canvas& c) {
  float W = c.width(), H = c.height();
  c.fill(rect(0, 0, W, H),
         [=](float, float y) { return mix(rgb(255, 240, 200), rgb(100, 170, 255), y / H); });
  for (int i = 0; i < 18; ++i)
    cloud(c, float((i * 211) % int(W)), float((i * 379) % int(H)), 1.f + (i % 3) * 0.4f, 200);
  for (int i = 0; i < 30; ++i) {  // speed streaks: the sky streams past
    float x = float((i * 151) % int(W)), y = float((i * 263) % int(H));
    c.fill(capsule({x, y}, {x, y + 80}, 2), rgb(255, 255, 255, 120));
  }
}

void drawBubble(Canvas& c, Rgba tint) {
  float W = c.width(), H = c.height();
  c.shape(polygon({{W * 0.42f, H - 26}, {W * 0.46f, H - 2}, {W * 0.56f, H - 26}}), tint, kInk, 3.f);
  c.shape(roundRect(4, 4, W - 8, H - 28, 26), tint, kInk, 3.f);
  c.fill(roundRect(14, 10, W - 28, 10, 5), rgb(255, 255, 255, 40));
}

void drawGodFrame(Canvas& c) {
  float W = c.width(), H = c.height();
  // Rotated half a turn in the clear scene and upright in the opening: keep it symmetric.
  panel(c, 0, 0, W, H, rgb(60, 40, 100, 240), rgb(60, 40, 100, 240), rgb(250, 210, 100), 24);
  for (int i = 0; i < 10; ++i)
    sparkle(c, 24.f + i * (W - 48) / 9, (i % 2) ? 14.f : H - 14.f, 5, rgb(255, 240, 170, 200));
}

void drawGod(Canvas& c) {
  float W = c.width(), H = c.height();
  float cx = W / 2;
  c.fill(circle(cx, 70, 70), rgb(255, 250, 200, 90));  // halo glow
  c.stroke(ellipse(cx, 24, 50, 12), rgb(255, 220, 80), 6.f);
  c.shape(polygon({{cx - 80, H - 4}, {cx + 80, H - 4}, {cx + 50, 110}, {cx - 50, 110}}), rgb(250, 250, 255),
          kInk, 3.f);  // robe
  c.shape(circle(cx, 80, 44), rgb(255, 220, 190), kInk, 3.f);
  c.shape(polygon({{cx - 40, 90}, {cx + 40, 90}, {cx + 20, 190}, {cx, 210}, {cx - 20, 190}}),
          rgb(245, 245, 245), kInk, 2.5f);  // beard
  c.fill(capsule({cx - 24, 70}, {cx - 10, 72}, 3), kInk);
  c.fill(capsule({cx + 24, 70}, {cx + 10, 72}, 3), kInk);
  c.shape(capsule({cx + 70, 130}, {cx + 70, H - 10}, 5), rgb(150, 100, 50), kInk, 2.f);
  c.shape(circle(cx + 70, 124, 12), rgb(120, 220, 255), kInk, 2.f);
  // a game controller in his hand: he is a player of this game
  c.shape(roundRect(cx - 40, 150, 52, 28, 12), rgb(60, 60, 70), kInk, 2.f);
  c.fill(circle(cx + 2, 162, 4), rgb(230, 60, 60));
}

void drawClearTitle(Canvas& c, Edition e) {
  float W = c.width(), H = c.height();
  // The middle star hides behind the Chinese title; the shorter English one would show it
  // between its words.
  for (int i = 0; i < 3; ++i)
    if (e == Edition::Zh || i != 1) star(c, 30.f + i * (W - 60) / 2, H / 2, 16, rgb(255, 220, 60));
  drawText(c, say(e, "塔  通  关 !", "TOWER CLEAR!"), 50, 4, W - 100, H - 8, rgb(255, 220, 60), kInk, 4);
}

void drawScoreFrame(Canvas& c) {
  float W = c.width(), H = c.height();
  panel(c, 0, 0, W, H, rgb(40, 40, 70, 230), rgb(25, 25, 45, 230), rgb(250, 200, 80), 14);
  for (int i = 1; i < 4; ++i) c.fill(rect(20, H / 2 - 32 + i * 25 - 12, W - 40, 1), rgb(255, 255, 255, 50));
}

void drawShareButton(Canvas& c, Edition e) {
  float W = c.width(), H = c.height();
  c.shape(circle(W / 2, H / 2, W / 2 - 4), rgb(70, 170, 240), kInk, 3.f);
  c.shape(roundRect(W / 2 - 26, H / 2 - 22, 52, 36, 8), rgb(60, 60, 70), kInk, 2.f);
  c.shape(circle(W / 2, H / 2 - 4, 11), rgb(150, 200, 255), kInk, 2.f);
  c.fill(rect(W / 2 + 10, H / 2 - 28, 12, 6), rgb(60, 60, 70));
  drawText(c, say(e, "分享", "Share"), 18, H / 2 + 18, W - 36, 22, rgb(255, 255, 255), kInk, 2);
}

void drawBadge(Canvas& c, Edition e) {
  float W = c.width(), H = c.height();
  c.shape(roundRect(2, 2, W - 4, H - 4, H / 2 - 2), rgb(240, 50, 60), kInk, 2.f);
  // Sharing gives nothing: the badge only invites the player to show the clear off.
  drawText(c, say(e, "炫耀!", "Brag!"), 8, 6, W - 16, H - 12, rgb(255, 255, 255), kInk, 1);
}

void drawSelectMap(Canvas& c) {
  float W = c.width(), H = c.height();
  // sky at the top of the map, fields below; y here counts from the top of the picture, the
  // towers' positions from its bottom
  // The horizon lies above the last tower's name (its frame ends about 1200 up), so every
  // tower stands on the fields.
  const float horizon = H - 1225;
  c.verticalGradient(0, 0, W, horizon, rgb(120, 180, 255), rgb(200, 235, 255));
  c.verticalGradient(0, horizon, W, H - horizon, rgb(130, 205, 100), rgb(90, 170, 70));
  cloud(c, 40, 30, 0.8f);
  cloud(c, 470, 45, 0.7f);
  auto fy = [H](float upY) { return H - upY; };
  float cx = W / 2, col = cx - 20;
  Rgba road = rgb(225, 205, 150);
  // the walkway up the middle and the branches to each tower's door
  c.fill(capsule({col, fy(150)}, {col, fy(1000)}, 16), shade(road, 0.85f));
  c.fill(capsule({col, fy(150)}, {col, fy(1000)}, 12), road);
  const float tx[5] = {cx - 165, cx + 170, cx - 215, cx + 240, cx + 15};
  const float ty[5] = {205, 590, 735, 870, 960};
  const float d[4] = {20, 60, 60, 50};
  for (int k = 0; k < 4; ++k) {
    float y = ty[k] - d[k];
    c.fill(capsule({col, fy(y)}, {tx[k] - 20, fy(y)}, 12), road);
    c.fill(capsule({tx[k] - 20, fy(y)}, {tx[k] - 20, fy(ty[k] + 30)}, 12), road);
  }
  c.fill(capsule({col, fy(990)}, {tx[4] - 20, fy(990)}, 12), road);
  for (int i = 0; i < 110; ++i) {
    float x = float((i * 97) % int(W)), y = horizon + 20 + float((i * 61) % int(H - horizon - 30));
    c.fill(polygon({{x, y}, {x + 5, y - 12}, {x + 10, y}}), rgb(70, 140, 60));
  }
  for (int i = 0; i < 30; ++i) {
    float x = float(30 + (i * 211) % int(W - 60)),
          y = horizon + 60 + float((i * 157) % int(H - horizon - 100));
    if (std::fabs(x - col) < 40) continue;
    // no tree on a branch of the road or in a tower's place
    bool blocked = false;
    for (int k = 0; k < 5; ++k) {
      const float branchY = fy(k < 4 ? ty[k] - d[k] : 990.f);
      const float lo = std::min(col, tx[k] - 20) - 40, hi = std::max(col, tx[k] - 20) + 40;
      if (x > lo && x < hi && std::fabs(y - branchY) < 45) blocked = true;
      if (std::fabs(x - tx[k]) < 95 && y > fy(ty[k] + 200) && y < fy(ty[k] - 40)) blocked = true;
    }
    if (blocked) continue;
    c.shape(circle(x, y, 20), rgb(70, 150, 60), kInk, 2.f);
    c.shape(rect(x - 4, y + 16, 8, 14), rgb(120, 80, 40), kInk, 1.5f);
  }
  drawText(c, "START", col - 40, fy(150) + 10, 80, 24, rgb(255, 255, 255), kInk, 2);
}

void drawSelectTower(Canvas& c, bool cleared) {
  float W = c.width(), H = c.height();
  float cx = W / 2;
  if (cleared) c.fill(ellipse(cx, H / 2, W / 2, H / 2), rgb(255, 240, 150, 110));
  Rgba wall = cleared ? rgb(250, 235, 200) : rgb(200, 190, 180);
  c.fill(ellipse(cx, H - 8, W * 0.45f, 8), rgb(0, 0, 0, 60));
  c.shape(polygon({{cx - 40, H - 8}, {cx + 40, H - 8}, {cx + 30, 40}, {cx - 30, 40}}), wall, kInk, 3.f);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 2; ++j)
      c.shape(rect(cx - 18 + j * 24.f, 56.f + i * 26, 12, 14), rgb(120, 180, 230), kInk, 1.5f);
  c.shape(polygon({{cx - 40, 42}, {cx, 4}, {cx + 40, 42}}), cleared ? rgb(250, 190, 40) : rgb(200, 70, 60),
          kInk, 3.f);
  // the door sits where the walking hero arrives, 20 left of the centre
  c.shape(roundRect(cx - 32, H - 34, 24, 26, 10), rgb(90, 60, 40), kInk, 2.f);
  if (cleared) {
    c.shape(capsule({cx, 6}, {cx, -10}, 2), rgb(200, 200, 200), kInk, 1.f);
    star(c, cx + 30, 20, 10, rgb(255, 230, 80));
  }
}

void drawNameFrame(Canvas& c) {
  float W = c.width(), H = c.height();
  c.fill(roundRect(0, 0, W, H, H / 2), kInk);
  c.fill(roundRect(2, 2, W - 4, H - 4, H / 2 - 2),
         [=](float, float y) { return mix(rgb(90, 70, 160), rgb(50, 40, 110), y / H); });
  c.stroke(roundRect(5, 5, W - 10, H - 10, H / 2 - 5), rgb(250, 210, 100, 180), 1.5f);
}

void drawClearStamp(Canvas& c, Edition e) {
  float W = c.width(), H = c.height();
  c.fill(roundRect(0, 0, W, H, 8), rgb(230, 40, 40));
  c.stroke(roundRect(3, 3, W - 6, H - 6, 6), rgb(255, 255, 255), 2.f);
  drawText(c, say(e, "通关", "CLEAR"), 6, 5, W - 12, H - 10, rgb(255, 255, 255));
}

void drawSplash(Canvas& c, Edition e) {
  float W = c.width(), H = c.height();
  c.fill(rect(0, 0, W, H), [=](float, float y) { return mix(rgb(40, 50, 120), rgb(250, 170, 90), y / H); });
  for (int i = 0; i < 50; ++i)
    c.fill(circle(float((i * 137) % int(W)), float((i * 89) % int(H * 0.4f)), 1.5f + i % 3),
           rgb(255, 255, 230, 200));
  // a tall tower in the middle of the picture
  float cx = W / 2, base = H * 0.82f;
  c.shape(polygon({{cx - 110, base}, {cx + 110, base}, {cx + 80, H * 0.36f}, {cx - 80, H * 0.36f}}),
          rgb(220, 205, 180), kInk, 4.f);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 3; ++j)
      c.shape(rect(cx - 60 + j * 45.f, H * 0.39f + i * 50, 22, 26), rgb(255, 230, 140), kInk, 2.f);
  c.shape(polygon({{cx - 100, H * 0.37f}, {cx, H * 0.26f}, {cx + 100, H * 0.37f}}), rgb(210, 70, 60), kInk,
          4.f);
  c.fill(rect(0, base, W, H - base), rgb(80, 150, 70));
  Canvas hero(80, 100);
  drawUnit(hero, 0, "front", 0);
  c.draw(hero, cx - 80, base - 60, 160, 200);
  // the title stays inside the 640-point width every phone shows
  drawText(c, "Kestrune", cx - 260, H * 0.08f, 520, 110, rgb(255, 255, 255), kInk, 5);
  drawText(c, say(e, "勇者之塔", "Tower of Heroes"), cx - 160, H * 0.08f + 120, 320, 60, rgb(255, 220, 90),
           kInk, 3);
}

void drawShareIcon(Canvas& c) {
  float W = c.width(), H = c.height();
  c.fill(roundRect(0, 0, W, H, 24),
         [=](float, float y) { return mix(rgb(70, 90, 200), rgb(250, 160, 80), y / H); });
  c.shape(polygon({{W / 2 - 26, H - 14}, {W / 2 + 26, H - 14}, {W / 2 + 18, 34}, {W / 2 - 18, 34}}),
          rgb(230, 215, 190), kInk, 3.f);
  c.shape(polygon({{W / 2 - 26, 36}, {W / 2, 12}, {W / 2 + 26, 36}}), rgb(210, 70, 60), kInk, 3.f);
  drawText(c, "K", W / 2 - 14, 48, 28, 36, rgb(60, 60, 90));
}

}  // namespace artgen

/*
 * Small drawing helpers that paint stars, sparkles, coins, padlocks, panels, buttons and tiles
 * onto a Canvas the caller owns. Each picture is built back to front, so later calls cover earlier
 * ones and their order matters. The star, sparkle, coin and lock take a centre and a size, panel
 * takes a rectangle, while button and iconTile fill whatever canvas they get. No state is kept
 * between calls.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Art.h"

namespace artgen {

constexpr float kPi = 3.14159265f;

void star(Canvas& c, float cx, float cy, float r, Rgba col, int points, float inner) {
  std::vector<Vec> pts;
  for (int i = 0; i < points * 2; ++i) {
    // Starting at -pi/2 puts the first tip straight up, since y grows downwards. With 5 points the
    // 10 vertices lie 36 degrees apart, alternating between r and r * inner.
    float a = -kPi / 2 + i * kPi / points;
    float rr = (i % 2) ? r * inner : r;
    pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
  }
  // the outline fades with the star, so a fading effect never leaves a dark ghost
  c.shape(polygon(pts), col, withAlpha(kInk, std::min<int>(200, col.a)), r > 8 ? 1.5f : 0.f);
}

void sparkle(Canvas& c, float cx, float cy, float r, Rgba col) {
  std::vector<Vec> pts;
  for (int i = 0; i < 8; ++i) {
    float a = -kPi / 2 + i * kPi / 4;
    float rr = (i % 2) ? r * 0.22f : r;
    pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
  }
  c.fill(polygon(pts), col);
}

void coin(Canvas& c, float cx, float cy, float r, float squeeze) {
  float rx = r * squeeze;
  c.shape(ellipse(cx, cy, rx, r), rgb(250, 196, 40), kInk, std::max(1.5f, r * 0.1f));
  c.fill(ellipse(cx, cy, rx * 0.72f, r * 0.72f), rgb(255, 222, 90));
  // A coin turned nearly edge-on has no room for the letter, so at a squeeze of 0.4 or less it is
  // left out.
  if (squeeze > 0.4f) drawText(c, "G", cx - rx * 0.6f, cy - r * 0.6f, rx * 1.2f, r * 1.2f, rgb(200, 130, 20));
  c.fill(ellipse(cx - rx * 0.35f, cy - r * 0.4f, rx * 0.18f, r * 0.12f), rgb(255, 250, 210));
}

void lockIcon(Canvas& c, float cx, float cy, float s) {
  // The wider ink stroke goes first and stays visible as a rim around the grey one; the body drawn
  // afterwards hides the shackle's lower end.
  c.stroke(roundRect(cx - s * 0.3f, cy - s * 0.55f, s * 0.6f, s * 0.7f, s * 0.3f), kInk, s * 0.22f);
  c.stroke(roundRect(cx - s * 0.3f, cy - s * 0.55f, s * 0.6f, s * 0.7f, s * 0.3f), rgb(200, 200, 210),
           s * 0.12f);
  c.shape(roundRect(cx - s * 0.45f, cy - s * 0.1f, s * 0.9f, s * 0.65f, s * 0.1f), rgb(240, 190, 60), kInk,
          2.f);
  c.fill(circle(cx, cy + s * 0.18f, s * 0.09f), kInk);
}

void panel(Canvas& c, float x, float y, float w, float h, Rgba top, Rgba bottom, Rgba border, float radius) {
  c.fill(roundRect(x, y, w, h, radius), kInk);
  c.fill(roundRect(x + 3, y + 3, w - 6, h - 6, radius - 2), border);
  c.fill(roundRect(x + 7, y + 7, w - 14, h - 14, radius - 5),
         [=](float, float py) { return mix(top, bottom, (py - y) / h); });
}

void button(Canvas& c, const std::string& caption, Rgba base, Look look, float radius) {
  float w = c.width(), h = c.height();
  Rgba b = look == Look::Lock ? rgb(128, 128, 138) : look == Look::On ? shade(base, 0.78f) : base;
  // Pressing moves the body down over the drop edge: its outline ends at h - 5 normally and at h -
  // 2 when On, leaving 4 or 1 rows of edge.
  float press = look == Look::On ? 3.f : 0.f;
  // drop edge, body, glossy top half
  c.fill(roundRect(1, 4, w - 2, h - 5, radius), shade(b, 0.5f));
  c.fill(roundRect(1, 1 + press, w - 2, h - 6, radius), kInk);
  c.fill(roundRect(3.5f, 3.5f + press, w - 7, h - 11, radius - 2),
         [=](float, float py) { return mix(shade(b, 1.25f), b, (py - 3) / (h * 0.6f)); });
  c.fill(roundRect(8, 6 + press, w - 16, (h - 11) * 0.35f, radius * 0.6f), withAlpha(rgb(255, 255, 255), 70));
  float tx = 8, tw = w - 16;
  if (look == Look::Lock) {
    lockIcon(c, 8 + (h - 12) * 0.35f, h * 0.45f, (h - 12) * 0.55f);
    // The caption gives up room to the lock: at h = 52 it starts at 36 instead of 8.
    tx = 8 + (h - 12) * 0.7f;
    tw = w - tx - 8;
  }
  Rgba textColor = look == Look::Lock ? rgb(220, 220, 225) : rgb(255, 255, 255);
  drawText(c, caption, tx, 6 + press, tw, h - 17, textColor, kInk, 2);
}

void iconTile(Canvas& c, Rgba base, bool locked) {
  float w = c.width(), h = c.height();
  Rgba b = locked ? rgb(90, 90, 100) : base;
  c.fill(roundRect(1, 1, w - 2, h - 2, 14), kInk);
  c.fill(roundRect(4, 4, w - 8, h - 8, 11),
         [=](float, float py) { return mix(shade(b, 1.35f), shade(b, 0.8f), py / h); });
}

}  // namespace artgen

// Header, footer, panel rows, buttons, icons and the digit strips and unit words.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Art.h"

namespace artgen {

namespace {
// Paints the interface pictures: number strips and unit words, panels, buttons, and the icons for
// jobs, spells, summons and items. Text goes through shared drawing helpers, while icons start
// from a tile and put a figure on top, in some cases painted on a smaller canvas first and then
// pasted. Small book, fruit, crown and ring painters are reused by the item icons with different
// colours. Nothing is kept between calls. Watch the index bases: the summon button and job icon
// count from 0, but the magic, summon and item icons count from 1, and none of them checks its
// range.
constexpr float kPi = 3.14159265f;

// UTF-8 characters of a string, one per entry.
std::vector<std::string> chars(const std::string& s) {
  std::vector<std::string> out;
  // The loop header has no step, because i moves on by the byte length of the character just read.
  for (size_t i = 0; i < s.size();) {
    // Must be unsigned: where plain char is signed, a lead byte such as 0xE4 would be negative and
    // pass the test for a one-byte character.
    unsigned char b = s[i];
    // The lead byte tells the length, so 万, which starts with 0xE4, takes 3 bytes. The text must
    // be valid UTF-8; a stray continuation byte would be taken for the start of a two-byte
    // character.
    size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// The position in the table is the unit's index, so the order matters. The size of 31 is repeated
// as the limit in drawUnitWord and has to change with it.
const char* kUnitWords[31] = {"万", "億", "兆", "京", "垓", "秭", "穰", "溝", "澗", "正", "載",
                              "極", "恒", "河", "沙", "阿", "憎", "祇", "那", "由", "多", "不",
                              "可", "思", "議", "天", "鐚", "攀", "彝", "營", "恵"};
}  // namespace

// Glyph i goes into the cell that starts at i * cellW, so a reader of the strip can find it by its
// position in the string. The canvas should be at least as wide as the number of characters times
// cellW, counted in characters and not in bytes.
void drawDigitStrip(Canvas& c, const std::string& glyphs, int cellW, Rgba fillColor, Rgba outline) {
  auto cs = chars(glyphs);
  float h = c.height();
  for (size_t i = 0; i < cs.size(); ++i) {
    float x = i * float(cellW);
    // Glyphs fill the cell height; the comma and period sit on the baseline like in print.
    int ow = h >= 24 ? 2 : 1;
    if (cs[i] == "," || cs[i] == "." || cs[i] == "-" || cs[i] == ":") {
      // punctuation keeps its shape and its place on the line
      float gh = cs[i] == "-" ? h * 0.22f : cs[i] == ":" ? h * 0.7f : h * 0.3f;
      // The width follows from the height but takes at most half the cell. With h 30 and cellW 20,
      // a comma is 9 high and 5.4 wide, while a dash would be 19.8 wide and is cut to 10.
      float gw = std::min(cellW * 0.5f, gh * (cs[i] == "-" ? 3.f : 0.6f));
      // The dash starts at 42 percent of the height and the colon at 20 percent. Comma and period
      // are set from the bottom with 1 to spare; for h 30 that puts their top at 20.
      float gy = cs[i] == "-" ? h * 0.42f : cs[i] == ":" ? h * 0.2f : h - gh - 1;
      drawTextFilled(c, cs[i], x + (cellW - gw) / 2, gy, gw, gh, fillColor, outline, ow);
    } else {
      // digits fill their cell, so counters read as one bold number
      drawTextFilled(c, cs[i], x + 1, 1, cellW - 2.f, h - 2, fillColor, outline, ow);
    }
  }
}

void drawUnitWord(Canvas& c, int index, Rgba fillColor, Rgba outline) {
  float w = c.width(), h = c.height();
  // Past the table the word becomes a power of ten, with four more zeros per index: index 31 gives
  // e128. This agrees with the table, whose first entry, 万, is 10 to the 4th.
  std::string word = index < 31 ? kUnitWords[index] : "e" + std::to_string(4 * (index + 1));
  drawText(c, word, 1, 1, w - 2, h - 2, fillColor, outline, h >= 24 ? 2 : 1);
}

// The index must not be negative. Two-letter names start at index 4 with aa; index 29 is az and 30
// is ba. The last new name is zz at 679, after which the first letter wraps round and 680 gives aa
// again.
std::string shortScaleName(int index) {
  static const char* kFirst[4] = {"K", "M", "B", "T"};
  if (index < 4) return kFirst[index];
  const int n = index - 4;  // aa, ab, ... az, ba, ...
  // The braces build a string from two characters. The casts are needed because adding an int to a
  // char gives an int, which may not be narrowed inside braces.
  return {char('a' + n / 26 % 26), char('a' + n % 26)};
}

void drawShortScaleWord(Canvas& c, int index, Rgba fillColor, Rgba outline) {
  float w = c.width(), h = c.height();
  drawText(c, shortScaleName(index), 1, 1, w - 2, h - 2, fillColor, outline, h >= 24 ? 2 : 1);
}

// Keeps the same margin of 1 and the same outline rule as the unit words, 2 from a height of 24
// and 1 below, so single glyphs match them.
void drawGlyph(Canvas& c, const std::string& text, Rgba fillColor, Rgba outline) {
  drawText(c, text, 1, 1, c.width() - 2.f, c.height() - 2.f, fillColor, outline, c.height() >= 24 ? 2 : 1);
}

void drawHeader(Canvas& c) {
  float W = c.width(), H = c.height();
  // The gradient ends at H - 10, 2 rows under the gold line that starts at H - 12, so no empty row
  // can show between them.
  c.verticalGradient(0, 0, W, H - 10, rgb(30, 40, 80, 245), rgb(50, 70, 130, 230));
  c.fill(rect(0, H - 12, W, 4), rgb(250, 200, 80));
  c.fill(rect(0, H - 8, W, 8), kInk);
  c.fill(rect(0, 48, W, 2), rgb(255, 255, 255, 50));
}

void drawTowerTitle(Canvas& c, Edition e) {
  float W = c.width(), H = c.height();
  // Only the right part is drawn: the coins run under the transparent left part, which leaves
  // the header free up to x 345 on the screen (the widest two units and the "G" end at 340).
  float x0 = 135;
  // Three nested pills: the dark one acts as the border, the blue one is 2 smaller on every side,
  // and the pale streak near the top is the shine. All of them are measured from x0, so moving x0
  // moves the left end and keeps the right end in place.
  c.fill(roundRect(x0, 0, W - x0, H, H / 2), kInk);
  c.fill(roundRect(x0 + 2, 2, W - x0 - 4, H - 4, H / 2 - 2), rgb(70, 90, 150));
  c.fill(roundRect(x0 + 8, 6, W - x0 - 16, 10, 5), rgb(255, 255, 255, 40));
  // a little tower at the left end of the pill, then "塔", both left of the widest floor counter
  // ("170/170F", 150 wide from the pill's right end)
  float tx = x0 + 6;
  c.shape(rect(tx + 4, 14, 18, 26), rgb(230, 220, 200), kInk, 1.5f);
  // The roof is 26 wide over a wall of 18 and sticks out by 4 on both sides. It is drawn after the
  // wall to cover the wall's top edge.
  c.shape(polygon({{tx, 16}, {tx + 13, 4}, {tx + 26, 16}}), rgb(220, 80, 70), kInk, 1.5f);
  c.fill(rect(tx + 10, 30, 6, 10), kInk);
  // "Tower" is too long for the room left of the counter: the little tower says it alone.
  if (e == Edition::Zh) drawText(c, "塔", tx + 30, 10, 24, 26, rgb(255, 230, 120), kInk, 2);
}

// Centre and radius follow the canvas, but the radius looks at the width alone, so a canvas lower
// than it is wide would not hold the whole coin.
void drawCoinIcon(Canvas& c) { coin(c, c.width() / 2.f, c.height() / 2.f, c.width() / 2.f - 2); }

void drawHeroPlate(Canvas& c, Edition e) {
  float W = c.width(), H = c.height();
  panel(c, 0, 0, W, H, rgb(250, 240, 210), rgb(225, 205, 160), rgb(160, 110, 60), 16);
  // the hero's face in a round window on the left
  c.shape(circle(40, 40, 28), rgb(120, 180, 240), kInk, 2.f);
  c.shape(circle(40, 46, 16), rgb(255, 214, 170), kInk, 1.5f);
  // The hair goes over the face, hiding the forehead, and the eyes follow so that they stay on
  // top.
  c.shape(polygon({{24, 42}, {28, 26}, {36, 32}, {42, 20}, {48, 31}, {56, 26}, {56, 42}, {46, 36}}),
          rgb(120, 70, 30), kInk, 1.2f);
  c.fill(circle(34, 48, 2), kInk);
  c.fill(circle(46, 48, 2), kInk);
  drawText(c, say(e, "勇者", "Hero"), 12, 72, 56, 22, rgb(120, 70, 30));
  // The name is white: it is written on a dark field 32 below the top, from x 80.
  c.fill(roundRect(74, 13, W - 82, 38, 10), rgb(60, 40, 30, 215));
  // Both dark fields end 8 from the right edge: 74 + W - 82 and W - 130 + 122 each give W - 8.
  // Keep these sums equal when moving either one.
  c.fill(roundRect(W - 130, H - 44, 122, 38, 10), rgb(60, 40, 30, 200));
}

// The index s must be 0..4. A locked button keeps its mark and caption, but it loses the beast's
// colour and gains a padlock.
void drawSummonButton(Canvas& c, int s, Look look, Edition e) {
  float W = c.width(), H = c.height();
  const char* names[5] = {"狮鹫", "魔狼", "海怪", "翼龙", "奥丁"};
  const char* namesEn[5] = {"Griffin", "Wolf", "Kraken", "Wyvern", "Odin"};
  // The hue matches the one in drawCutin and drawSummonIcon, so a beast looks the same on its
  // button, icon and banner.
  Rgba col = hsv(40.f + s * 65.f, 0.65f, 0.95f);
  if (look == Look::Lock) col = rgb(110, 110, 120);
  // Pressing moves the content down by 2. The face gets 2 lower in height as well, so its bottom
  // edge stays at H - 3 and the button seems to sink into its dark frame.
  float press = look == Look::On ? 2.f : 0.f;
  c.fill(roundRect(1, 1, W - 2, H - 2, 12), kInk);
  c.fill(roundRect(3, 3 + press, W - 6, H - 6 - press, 10),
         [=](float, float y) { return mix(shade(col, 1.3f), shade(col, 0.8f), y / H); });
  // The yellow ring is not shifted by press; it marks the outline of the button, not its face.
  if (look == Look::On) c.stroke(roundRect(4, 4, W - 8, H - 8, 9), rgb(255, 255, 160), 3.f);
  // the beast's mark
  float cx = W / 2, cy = 18 + press;
  switch (s) {
    case 0:
      c.shape(
          polygon({{cx - 15, cy + 6}, {cx - 3, cy - 11}, {cx + 5, cy}, {cx + 15, cy - 6}, {cx + 7, cy + 9}}),
          rgb(255, 245, 220), kInk, 1.5f);
      break;
    case 1:
      c.shape(polygon({{cx - 12, cy + 9},
                       {cx - 10, cy - 11},
                       {cx - 2, cy - 3},
                       {cx + 8, cy - 11},
                       {cx + 12, cy + 9}}),
              rgb(200, 210, 230), kInk, 1.5f);
      break;
    // The three arms lean slightly to the right, 2 from foot to tip, and share one outline width,
    // so they read as a group even at this size.
    case 2:
      for (int i = 0; i < 3; ++i)
        c.shape(capsule({cx - 10.f + i * 10, cy + 10}, {cx - 8.f + i * 10, cy - 10}, 3.5f),
                rgb(255, 180, 210), kInk, 1.2f);
      break;
    case 3:
      c.shape(
          polygon(
              {{cx - 15, cy - 8}, {cx + 3, cy - 2}, {cx + 15, cy - 10}, {cx + 8, cy + 9}, {cx - 10, cy + 6}}),
          rgb(170, 240, 170), kInk, 1.5f);
      break;
    default:
      c.shape(circle(cx, cy, 11), rgb(230, 230, 240), kInk, 1.5f);
      c.fill(rect(cx - 8, cy - 2, 16, 4), kInk);
  }
  if (look == Look::Lock) lockIcon(c, W - 16, 16, 18);
  // the caption sits above the bottom strip: the timer covers 8..24 above the bottom edge
  drawText(c, say(e, names[s], namesEn[s]), 4, H - 42 + press, W - 8, 16, rgb(255, 255, 255), kInk, 2);
}

void drawInfoBar(Canvas& c) {
  float W = c.width(), H = c.height();
  c.fill(roundRect(0, 0, W, H, 18), kInk);
  // The gradient is inset by 3 inside the dark shape, which leaves that as the border. The corner
  // radius shrinks with the inset, from 18 to 16, to keep the rim even.
  c.fill(roundRect(3, 3, W - 6, H - 6, 16),
         [=](float, float y) { return mix(rgb(40, 60, 110, 240), rgb(20, 30, 60, 240), y / H); });
  c.stroke(roundRect(8, 8, W - 16, H - 16, 12), rgb(120, 200, 255, 160), 2.f);
  star(c, 30, H / 2, 12, rgb(255, 220, 80));
}

void drawFooter(Canvas& c) {
  // The art starts at the picture's top: the rim is the footer's top edge that the buttons sit on.
  float W = c.width(), H = c.height();
  c.fill(rect(0, 0, W, H), kInk);
  c.fill(rect(0, 4, W, H - 4),
         [=](float, float y) { return mix(rgb(150, 100, 60), rgb(90, 60, 40), y / H); });
  // wood grain planks of the panel body
  for (int i = 0; i < 25; ++i) c.fill(rect(0, 20.f + i * 24, W, 2), rgb(70, 45, 30, 90));
  // Rim and dark line come after the wood so that they cover its top rows.
  c.fill(rect(0, 4, W, 10), rgb(230, 180, 90));
  c.fill(rect(0, 14, W, 3), kInk);
  // The studs keep a fixed distance of 308 from the middle, so the canvas has to be wider than
  // about 626 to show them whole.
  for (float x : {W / 2 - 308, W / 2 + 308}) c.shape(circle(x, 28, 5), rgb(240, 210, 120), kInk, 1.5f);
}

void drawCloseButton(Canvas& c, Look look) {
  float W = c.width(), H = c.height();
  Rgba base = look == Look::On ? rgb(190, 50, 50) : rgb(230, 70, 70);
  float press = look == Look::On ? 2.f : 0.f;
  // The radius leaves 4 free around the circle, so on a square canvas the pressed button, 2 lower,
  // still fits.
  c.shape(circle(W / 2, H / 2 + press, W / 2 - 4), base, kInk, 3.f);
  c.fill(circle(W / 2, H / 2 - 6 + press, W / 2 - 14), withAlpha(rgb(255, 255, 255), 50));
  // Half the extent of the cross, scaled with the width. Both strokes run through the middle of
  // the button and move with press, which keeps the cross centred in either state.
  float k = W * 0.18f;
  c.shape(capsule({W / 2 - k, H / 2 - k + press}, {W / 2 + k, H / 2 + k + press}, 4.5f), rgb(255, 255, 255),
          kInk, 1.5f);
  c.shape(capsule({W / 2 + k, H / 2 - k + press}, {W / 2 - k, H / 2 + k + press}, 4.5f), rgb(255, 255, 255),
          kInk, 1.5f);
}

void drawShopFrame(Canvas& c) {
  float W = c.width(), H = c.height();
  panel(c, 0, 0, W, H, rgb(40, 46, 80, 240), rgb(26, 30, 56, 240), rgb(200, 160, 90), 16);
  // the name runs along the top; the icon sits in its well below it, left
  c.fill(roundRect(20, 24, W - 40, 36, 10), rgb(255, 255, 255, 18));
  // The well starts at y 58, 2 rows above the end of the name strip at 60. Both are faint white
  // layers, so they add up slightly where they meet.
  c.fill(roundRect(38, 58, 94, 94, 14), rgb(255, 255, 255, 25));
  c.fill(rect(150, 64, 260, 1), rgb(255, 255, 255, 40));
}

// The index job must be 0..9, the size of the colour table. The figure is the first frame of the
// unit's attack pose, so a change to drawUnit shows up here too.
void drawJobIcon(Canvas& c, int job, bool locked) {
  const Rgba tiles[10] = {rgb(60, 120, 225),  rgb(205, 55, 45),  rgb(75, 50, 130),  rgb(245, 140, 35),
                          rgb(240, 105, 170), rgb(70, 150, 70),  rgb(150, 100, 60), rgb(50, 60, 145),
                          rgb(200, 200, 215), rgb(150, 185, 235)};
  iconTile(c, shade(tiles[job], 0.9f), locked);
  // The figure gets its own canvas because the darkening below rewrites every pixel; done on the
  // icon itself it would also blacken the tile.
  Canvas fig(80, 100);
  drawUnit(fig, job, "attack", 0);
  if (locked) {
    // a dark silhouette with a question mark: the job is not hired yet
    for (size_t i = 0; i < fig.pixels().size(); i += 4) {
      // A pixel takes four bytes. The three colours are set to 30 and the fourth, alpha, is left
      // alone, so the outline of the figure survives as a silhouette.
      fig.pixels()[i] = fig.pixels()[i + 1] = fig.pixels()[i + 2] = 30;
    }
  }
  // The 80 by 100 figure is scaled into 72 by 86, which squashes it a little in height.
  c.draw(fig, 8, 2, 72, 90 - 4);
  if (locked) drawText(c, "?", 50, 46, 34, 38, rgb(255, 255, 255), kInk, 2);
}

// The index m runs from 1 to 13 and is lowered by one for the rune tables. Both tables need an
// entry in the same place for every spell.
void drawMagicIcon(Canvas& c, int m, Edition e) {
  // The hue value passes 360 from m = 6 on, where 6 * 27 + 200 = 362, so the later colours rest on
  // how hsv treats such values.
  Rgba col = hsv(m * 27.f + 200.f, 0.6f, 0.85f);
  iconTile(c, col, false);
  float W = c.width(), cx = W / 2, cy = W / 2 - 4;
  // a spell book with the spell's own rune
  c.shape(roundRect(cx - 28, cy - 26, 56, 52, 6), shade(col, 0.6f), kInk, 2.f);
  c.fill(rect(cx - 2, cy - 26, 4, 52), kInk);
  c.fill(roundRect(cx - 24, cy - 22, 20, 44, 3), rgb(250, 245, 230));
  c.fill(roundRect(cx + 4, cy - 22, 20, 44, 3), rgb(250, 245, 230));
  const char* runes[13] = {"魂", "记", "托", "金", "鲤", "暴", "击", "龙", "B", "HP", "攻", "绊", "反"};
  // English runes: a short word or the letters players know (G for coins, Koi for the golden carp)
  const char* runesEn[13] = {"Soul", "SP", "Tr", "G",   "Koi",  "Crit", "CDmg",
                             "Drg",  "B",  "HP", "Atk", "Bond", "Rev"};
  // The rune box is 44 wide, centred, and laid across both pages and the spine. Its white outline
  // keeps it legible over the dark spine.
  drawText(c, say(e, runes[m - 1], runesEn[m - 1]), cx - 22, cy - 16, 44, 32, shade(col, 0.7f),
           rgb(255, 255, 255), 1);
  // The last spell alone gets a red star at the book's upper right corner.
  if (m == 13) star(c, cx + 26, cy - 26, 10, rgb(255, 80, 80));
}

// Here s counts from 1, so it is lowered by one for the button and the hue.
void drawSummonIcon(Canvas& c, int s, Edition e) {
  Canvas b(68, 70);
  // Reuses the whole button, caption included, instead of a second drawing of the beast. It is
  // pasted at its own size of 68 by 70, so nothing is scaled.
  drawSummonButton(b, s - 1, Look::Off, e);
  iconTile(c, hsv(40.f + (s - 1) * 65.f, 0.5f, 0.6f), false);
  c.draw(b, 11, 10, 68, 70);
  sparkle(c, 14, 14, 8, rgb(255, 255, 220));
}

namespace {

// These small painters work around a centre point and leave the tile to the caller, so one shape
// can serve many items by colour alone.
void book(Canvas& c, float cx, float cy, Rgba col) {
  c.shape(roundRect(cx - 20, cy - 24, 40, 48, 5), col, kInk, 2.5f);
  c.fill(rect(cx - 15, cy - 24, 4, 48), shade(col, 0.7f));
  c.shape(roundRect(cx - 6, cy - 12, 20, 16, 3), rgb(250, 240, 210), kInk, 1.5f);
}

void fruit(Canvas& c, float cx, float cy, Rgba col) {
  c.shape(circle(cx, cy + 4, 20), col, kInk, 2.5f);
  c.fill(circle(cx - 7, cy - 3, 6), rgb(255, 255, 255, 120));
  c.shape(capsule({cx, cy - 14}, {cx + 3, cy - 24}, 2), rgb(120, 80, 40), kInk, 1.f);
  c.shape(ellipse(cx + 11, cy - 20, 9, 4.5f), rgb(90, 180, 80), kInk, 1.2f);
}

void crown(Canvas& c, float cx, float cy, Rgba col, Rgba gem) {
  c.shape(polygon({{cx - 26, cy + 16},
                   {cx - 26, cy - 12},
                   {cx - 13, cy},
                   {cx, cy - 22},
                   {cx + 13, cy},
                   {cx + 26, cy - 12},
                   {cx + 26, cy + 16}}),
          col, kInk, 2.5f);
  c.shape(circle(cx, cy + 5, 5), gem, kInk, 1.2f);
  // The exact comparison is sound because the middle value is a copy of cx. It lifts the centre
  // gem to the tallest point, while the outer two sit 10 lower.
  for (float x : {cx - 26, cx, cx + 26})
    c.shape(circle(x, x == cx ? cy - 22 : cy - 12, 3.5f), gem, kInk, 1.f);
}

// The wide dark stroke goes first and the gold fill covers its inner part, which leaves an outline
// on both rims. The gem comes last and hides the top of the band.
void ringItem(Canvas& c, float cx, float cy, Rgba gem) {
  c.stroke(ring(cx, cy + 6, 17, 6), kInk, 3.f);
  c.fill(ring(cx, cy + 6, 17, 6), rgb(250, 205, 70));
  c.shape(polygon({{cx, cy - 24}, {cx + 11, cy - 12}, {cx, cy - 2}, {cx - 11, cy - 12}}), gem, kInk, 2.f);
  c.fill(circle(cx - 3, cy - 14, 2.5f), rgb(255, 255, 255, 200));
}

}  // namespace

// Each treasure is drawn as what its name says: rings, books, fruits, crowns ...
void drawItemIcon(Canvas& c, int item) {
  // Items count from 1 to 24 and the cases below from 0 to 23.
  int i = item - 1;
  const Rgba summonCol[5] = {rgb(240, 200, 110), rgb(150, 160, 190), rgb(230, 110, 160), rgb(110, 200, 110),
                             rgb(200, 200, 230)};
  // The two groups of five, 9..13 and 18..22, take the beasts' colours, so the book and the fruit
  // of one beast match: items 12 and 21 both use entry 2. The others step through the hues by 15.
  Rgba tile = i >= 9 && i <= 13    ? summonCol[i - 9]
              : i >= 18 && i <= 22 ? summonCol[i - 18]
                                   : hsv(i * 15.f, 0.5f, 0.9f);
  iconTile(c, shade(tile, 0.55f), false);
  float W = c.width(), cx = W / 2, cy = W / 2;
  switch (i) {
    case 0:  // devil's tail
      // The two parts of the tail share the point (cx + 4, cy + 4), so the bend has no gap.
      c.shape(capsule({cx - 22, cy + 18}, {cx + 4, cy + 4}, 5), rgb(60, 40, 80), kInk, 2.f);
      c.shape(capsule({cx + 4, cy + 4}, {cx + 10, cy - 14}, 5), rgb(60, 40, 80), kInk, 2.f);
      c.shape(polygon({{cx + 10, cy - 28}, {cx + 24, cy - 12}, {cx + 4, cy - 10}}), rgb(200, 40, 70), kInk,
              2.f);
      break;
    case 1:
      ringItem(c, cx, cy, rgb(240, 60, 70));
      break;
    case 2:
      ringItem(c, cx, cy, rgb(90, 150, 250));
      break;
    case 3:  // pearl bracelet
      for (int k = 0; k < 10; ++k) {
        // The step of 0.628 is about a tenth of a full turn, so ten pearls close the oval.
        float a = k * 0.628f;
        c.shape(circle(cx + std::cos(a) * 20, cy + std::sin(a) * 16, 6), rgb(250, 245, 240), kInk, 1.5f);
      }
      break;
    case 4:  // pegasus feather
      c.shape(polygon({{cx - 20, cy + 24},
                       {cx - 10, cy},
                       {cx + 4, cy - 20},
                       {cx + 20, cy - 28},
                       {cx + 14, cy - 8},
                       {cx - 2, cy + 12}}),
              rgb(250, 250, 255), kInk, 2.f);
      c.fill(capsule({cx - 20, cy + 24}, {cx + 16, cy - 24}, 1.2f), rgb(180, 190, 220));
      break;
    case 5:
      book(c, cx, cy, rgb(70, 170, 80));
      break;
    case 6:  // smoked meat on the bone
      c.shape(capsule({cx + 8, cy - 8}, {cx + 24, cy - 24}, 4), rgb(250, 245, 230), kInk, 2.f);
      // The meat is drawn after the bone and covers its lower end, so the bone seems to stick out
      // of it.
      c.shape(ellipse(cx - 4, cy + 6, 22, 18), rgb(170, 80, 50), kInk, 2.5f);
      c.fill(ellipse(cx - 8, cy + 2, 10, 7), rgb(210, 120, 80));
      break;
    case 7:  // smelly cheese
      c.shape(polygon({{cx - 24, cy + 18}, {cx + 24, cy + 18}, {cx + 24, cy - 2}, {cx - 24, cy + 8}}),
              rgb(255, 210, 80), kInk, 2.5f);
      c.fill(circle(cx + 6, cy + 10, 4), rgb(220, 170, 50));
      for (int k = 0; k < 3; ++k)
        c.fill(capsule({cx - 14.f + k * 12, cy - 6}, {cx - 10.f + k * 12, cy - 24}, 1.8f),
               rgb(120, 200, 90, 220));
      break;
    case 8:  // golden magatama
      // The two shapes are merged before drawing, so the outline runs round the whole; drawn one
      // by one, a line would cut through the join.
      c.shape(unite(circle(cx - 4, cy - 6, 16), capsule({cx - 12, cy + 2}, {cx + 8, cy + 20}, 7)),
              rgb(250, 200, 50), kInk, 2.5f);
      c.shape(circle(cx - 6, cy - 8, 5), rgb(120, 80, 20), kInk, 1.f);
      break;
    case 14:  // suspicious liquid
      c.shape(roundRect(cx - 16, cy - 6, 32, 32, 12), rgb(170, 80, 220), kInk, 2.5f);
      c.shape(rect(cx - 6, cy - 22, 12, 16), rgb(220, 220, 235), kInk, 2.f);
      c.fill(circle(cx + 4, cy + 6, 4), rgb(230, 180, 255));
      break;
    case 15:
      crown(c, cx, cy, rgb(250, 200, 50), rgb(230, 50, 60));
      break;
    case 16:
      fruit(c, cx, cy, rgb(255, 160, 190));
      break;
    case 17:  // cursed mask
      c.shape(ellipse(cx, cy, 22, 27), rgb(235, 230, 215), kInk, 2.5f);
      c.fill(ellipse(cx - 9, cy - 6, 6, 4), kInk);
      c.fill(ellipse(cx + 9, cy - 6, 6, 4), kInk);
      c.fill(capsule({cx - 9, cy + 12}, {cx + 9, cy + 10}, 2), rgb(160, 30, 50));
      c.fill(capsule({cx - 20, cy - 16}, {cx - 6, cy - 12}, 1.5f), rgb(130, 40, 170));
      break;
    case 23:
      crown(c, cx, cy, rgb(225, 230, 245), rgb(255, 120, 190));
      break;
    default:
      // Books are 9..13 and everything else that gets here is taken for a fruit of 18..22. A new
      // item needs its own case above, or its number minus 18 would point outside the colour
      // table.
      if (i >= 9 && i <= 13)
        book(c, cx, cy, shade(summonCol[i - 9], 0.85f));
      else
        fruit(c, cx, cy, summonCol[i - 18]);
  }
}

void drawArrow(Canvas& c) {
  float W = c.width(), H = c.height();
  // A single polygon, so the outline does not cross where shaft meets head. The shaft is 12 high
  // and the head takes the last 14 before the tip, at any canvas size.
  c.shape(polygon({{2, H / 2 - 6},
                   {W - 16, H / 2 - 6},
                   {W - 16, 3},
                   {W - 2, H / 2},
                   {W - 16, H - 3},
                   {W - 16, H / 2 + 6},
                   {2, H / 2 + 6}}),
          rgb(120, 230, 60), kInk, 2.f);
}

void drawItemWindow(Canvas& c) {
  float W = c.width(), H = c.height();
  panel(c, 0, 0, W, H, rgb(60, 45, 35, 245), rgb(40, 30, 25, 245), rgb(220, 170, 90), 20);
  // The dark well leaves 46 free above and below, equal bands for a title and for controls.
  c.fill(roundRect(14, 46, W - 28, H - 92, 12), rgb(0, 0, 0, 60));
}

void drawItemTitle(Canvas& c, Edition e) {
  button(c, say(e, "道具一览", "Item List"), rgb(200, 130, 50), Look::Off, 20);
}

void drawItemFrame(Canvas& c) {
  float W = c.width(), H = c.height();
  panel(c, 0, 0, W, H, rgb(80, 60, 45), rgb(60, 45, 35), rgb(180, 140, 80), 14);
  c.fill(roundRect(50, 22, 96, 96, 14), rgb(255, 255, 255, 25));
}

void drawSleepWindow(Canvas& c, Edition e) {
  float W = c.width(), H = c.height();
  panel(c, 0, 0, W, H, rgb(50, 60, 110, 245), rgb(30, 35, 70, 245), rgb(250, 200, 80), 18);
  drawText(c, say(e, "离线期间获得的金币", "Coins earned while you were away"), 40, 10, W - 80, 28,
           rgb(255, 230, 120), kInk, 2);
  // A thin rule below the heading, whose box ends at y 38. It is inset by 40 on both sides, like
  // the heading, and leaves the rows underneath for the amount.
  c.fill(rect(40, 42, W - 80, 2), rgb(255, 255, 255, 60));
  // A small pile of coins just left of the amount, whose digits start 60 in and span rows 50..70.
  for (int i = 0; i < 3; ++i) coin(c, 28.f + i * 8, 64.f - i * 3, 11);
  (void)kPi;
}

}  // namespace artgen

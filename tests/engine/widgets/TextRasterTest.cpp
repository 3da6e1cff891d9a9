/*
 * Checks how text becomes a mask: UTF-8 decoding, the choice of a font file with its fallback, and
 * the size, letter boxes and pixels of the result. The tests compare masks with each other more
 * than with fixed numbers, since the figures depend on the fonts installed. They share the font
 * library and resource roots of ke::context(), so a test that changes the roots puts them back
 * before it ends. The layout tests tie the measuring path to the drawing path, so that a label
 * keeps its size when it is drawn.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "engine/base/Files.h"
#include "engine/widgets/TextRaster.h"

namespace {

using ke::FontLibrary;
using ke::TextAlign;
using ke::TextMask;

// The tests count on this file not being under the resource roots, so text in it is drawn with the
// fallback face.
const char* kGameFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";

// Sums the alpha of all rows over the columns from x0 up to but not including x1. The columns must
// lie within the mask, as nothing is clamped; zero means that nothing is drawn there.
int columnInk(const TextMask& m, int x0, int x1) {
  int sum = 0;
  for (int y = 0; y < m.height; ++y)
    for (int x = x0; x < x1; ++x) sum += m.alpha[static_cast<size_t>(y) * m.width + x];
  return sum;
}

TEST(Utf8, DecodesMultiByteAndKeepsEveryBadByte) {
  // Each undecodable byte gives its own U+FFFD, so the cut-off sequence E5 8B gives two. The
  // literal "\xFF" "b" is split because a hex escape would otherwise take the b as one more digit.
  struct Case {
    std::string text;
    std::vector<uint32_t> want;
  } cases[] = {
      {"", {}},
      {"a b", {'a', ' ', 'b'}},
      {"勇者", {0x52C7, 0x8005}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"a\xE5\x8B", {'a', 0xFFFD, 0xFFFD}},  // cut-off sequence
      {"\xFF"
       "b",
       {0xFFFD, 'b'}},
  };
  for (const auto& c : cases) EXPECT_EQ(ke::decodeUtf8(c.text), c.want) << c.text;
}

TEST(FontLibrary, MissingGameFontFallsBackToCjkFace) {
  ke::FontFace face = ke::context().fonts().resolve(kGameFont);
  ASSERT_TRUE(face.valid());
  EXPECT_NE(face.file.find("NotoSansCJK"), std::string::npos) << face.file;
}

// Fonts standing at a resource path are used as they are; a file there that is not a font falls back.
TEST(FontLibrary, ResourceFontFileWinsAndABrokenOneFallsBack) {
  namespace fs = std::filesystem;
  // A font with a known place on many Linux systems; the test is skipped where it is missing.
  const char* real = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!fs::exists(real)) GTEST_SKIP() << "no DejaVu font on this machine";
  // The process id keeps test runs going on at the same time out of each other's folders.
  fs::path dir = fs::temp_directory_path() / ("kestrune-fonts-" + std::to_string(::getpid()));
  fs::create_directories(dir / "fonts");
  fs::copy_file(real, dir / "fonts" / "Mine.ttf", fs::copy_options::overwrite_existing);
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // library reads it.
  std::ofstream(dir / "fonts" / "Broken.otf") << "this is not a font";
  auto saved = ke::context().files().resourceRoots();
  // Nothing between here and the restore returns early: the checks are EXPECT, not ASSERT, so a
  // failed one cannot leave later tests with these roots.
  ke::context().files().setResourceRoots({dir.string()});

  auto& lib = ke::context().fonts();
  EXPECT_EQ(lib.resolve("fonts/Mine.ttf").file, (dir / "fonts" / "Mine.ttf").string());
  EXPECT_GT(lib.rasterize("fonts/Mine.ttf", 20, "Abc").width, 0);
  TextMask broken = lib.rasterize("fonts/Broken.otf", 20, "勇者");
  EXPECT_GT(broken.width, 0);
  EXPECT_NE(lib.resolve("fonts/Broken.otf").file.find("NotoSansCJK"), std::string::npos);

  ke::context().files().setResourceRoots(saved);
  fs::remove_all(dir);
}

TEST(FontLibrary, MaskGrowsWithTextAndSize) {
  auto& lib = ke::context().fonts();
  TextMask small = lib.rasterize(kGameFont, 20, "勇者");
  TextMask longer = lib.rasterize(kGameFont, 20, "勇者米共");
  TextMask bigger = lib.rasterize(kGameFont, 40, "勇者");
  ASSERT_GT(small.width, 0);
  EXPECT_GT(longer.width, small.width);
  // The height comes from the line and not from the number of letters in it.
  EXPECT_EQ(longer.height, small.height);
  EXPECT_GT(bigger.width, small.width);
  EXPECT_GT(bigger.height, small.height);
  EXPECT_GT(columnInk(small, 0, small.width), 0);
}

TEST(FontLibrary, LettersCarryTheirOwnColumnsAndSpacesHaveNoGlyph) {
  TextMask m = ke::context().fonts().rasterize(kGameFont, 24, "A 勇");
  // The space has an entry of its own, only without a glyph, so letter indices match the
  // characters of the text.
  ASSERT_EQ(m.letters.size(), 3u);
  EXPECT_TRUE(m.letters[0].hasGlyph);
  EXPECT_FALSE(m.letters[1].hasGlyph);
  EXPECT_TRUE(m.letters[2].hasGlyph);
  // Allows one column of overlap between neighbouring letters.
  EXPECT_LE(m.letters[0].x1, m.letters[1].x0 + 1);
  EXPECT_LT(m.letters[1].x1, m.letters[2].x1);
  // A space draws nothing in its own columns; the ideograph does.
  EXPECT_GT(columnInk(m, m.letters[2].x0, m.letters[2].x1), 0);
}

TEST(FontLibrary, LinesStackAndAlign) {
  auto& lib = ke::context().fonts();
  TextMask one = lib.rasterize(kGameFont, 20, "勇者米共");
  TextMask two = lib.rasterize(kGameFont, 20, "勇者米共\n勇", TextAlign::Center);
  // The block is as wide as its widest line, here the first, so the second line adds only height.
  EXPECT_EQ(two.width, one.width);
  EXPECT_GT(two.height, one.height * 3 / 2);
  const auto& last = two.letters.back();
  EXPECT_EQ(last.line, 1);
  // The short centred line sits in the middle of the block.
  int mid = (last.x0 + last.x1) / 2;
  EXPECT_NEAR(mid, two.width / 2.0, 2);
  TextMask right = lib.rasterize(kGameFont, 20, "勇者米共\n勇", TextAlign::Right);
  // Aligned right, the last letter ends exactly at the edge of the block.
  EXPECT_EQ(right.letters.back().x1, right.width);
}

// A label lays its text out without pixels until it is drawn: the layout must be the rasterised
// one in every figure but the pixels (several lines, alignments, kerning, blanks, a missing font).
TEST(FontLibrary, LayoutIsTheRasterisedMaskWithoutItsPixels) {
  auto& lib = ke::context().fonts();
  struct Case {
    const char* font;
    const char* text;
    int size;
    TextAlign align;
  } cases[] = {{kGameFont, "勇者米共\n勇", 20, TextAlign::Center},
               {kGameFont, "AVAWAY To. 12,345", 31, TextAlign::Left},
               {kGameFont, "\t a  b\n\nc", 12, TextAlign::Right},
               {"fonts/none.ttf", "x", 20, TextAlign::Left},
               {kGameFont, "", 20, TextAlign::Left}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextMask full = lib.rasterize(c.font, c.size, c.text, c.align);
    TextMask laid = lib.layout(c.font, c.size, c.text, c.align);
    EXPECT_TRUE(laid.alpha.empty());
    EXPECT_EQ(laid.width, full.width);
    EXPECT_EQ(laid.height, full.height);
    EXPECT_EQ(laid.lineHeight, full.lineHeight);
    // Must stop the test on a mismatch, as the loop below indexes both lists with one counter.
    ASSERT_EQ(laid.letters.size(), full.letters.size());
    for (size_t i = 0; i < full.letters.size(); ++i) {
      const ke::TextLetter &a = laid.letters[i], &b = full.letters[i];
      EXPECT_EQ(std::tie(a.codepoint, a.hasGlyph, a.line, a.x0, a.x1, a.y0, a.y1),
                std::tie(b.codepoint, b.hasGlyph, b.line, b.x0, b.x1, b.y0, b.y1))
          << "letter " << i;
    }
  }
}

// Layouts are measured once per font, size, alignment and text: none of those is shared, and a
// path that comes to name another font lays out in that one.
TEST(FontLibrary, LayoutsAreKeptPerFontSizeAndAlignment) {
  auto& lib = ke::context().fonts();
  const std::string text = "勇者米共\n勇";
  const TextMask left = lib.layout(kGameFont, 20, text, TextAlign::Left);
  const TextMask centre = lib.layout(kGameFont, 20, text, TextAlign::Center);
  const TextMask big = lib.layout(kGameFont, 30, text, TextAlign::Left);
  // Four ideographs, the line break and one more ideograph: the break has an entry too, so index 5
  // is the only letter of the second line.
  ASSERT_EQ(left.letters.size(), 6u);
  EXPECT_EQ(left.letters[5].x0, 0);
  EXPECT_GT(centre.letters[5].x0, 0);
  EXPECT_GT(big.width, left.width);
  // Asked again after the centred and the bigger layout, the first must come back with its own
  // figures.
  const TextMask again = lib.layout(kGameFont, 20, text, TextAlign::Left);
  EXPECT_EQ(again.width, left.width);
  EXPECT_EQ(again.letters[5].x0, 0);

  namespace fs = std::filesystem;
  const char* real = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!fs::exists(real)) GTEST_SKIP() << "no DejaVu font on this machine";
  fs::path dir = fs::temp_directory_path() / ("kestrune-layouts-" + std::to_string(::getpid()));
  fs::create_directories(dir / "fonts");
  fs::copy_file(real, dir / "fonts" / "Mine.ttf", fs::copy_options::overwrite_existing);
  auto saved = ke::context().files().resourceRoots();
  ke::context().files().setResourceRoots({dir.string()});
  // A run of wide letters makes the difference in width between the two fonts add up.
  const std::string wide = "WWWWWWWWWW";
  const int own = lib.layout("fonts/Mine.ttf", 20, wide).width;
  // The path stays the same but now leads to the fallback font. A layout kept under the path alone
  // would still give the old width.
  fs::remove(dir / "fonts" / "Mine.ttf");
  const int fallback = lib.layout("fonts/Mine.ttf", 20, wide).width;
  EXPECT_EQ(fallback, lib.rasterize("fonts/none.ttf", 20, wide).width);
  EXPECT_NE(own, fallback);
  ke::context().files().setResourceRoots(saved);
  fs::remove_all(dir);
}

TEST(FontLibrary, VeryLongLineStaysOrderedAndWhole) {
  std::string text;
  // Every seventh character is a space, beginning with index 3. The last index, 599, leaves 4 when
  // divided by 7, so the line ends in an ideograph and the ink check below can show that the end
  // was not lost.
  for (int i = 0; i < 600; ++i) text += (i % 7 == 3) ? " " : "勇";
  TextMask m = ke::context().fonts().rasterize(kGameFont, 12, text);
  ASSERT_EQ(m.letters.size(), 600u);
  for (size_t i = 1; i < m.letters.size(); ++i) EXPECT_GE(m.letters[i].x0, m.letters[i - 1].x0);
  EXPECT_LE(m.letters.back().x1, m.width);
  EXPECT_GT(columnInk(m, m.letters[599].x0, m.letters[599].x1), 0);
}

TEST(FontLibrary, RunawayTextIsCutNotCrashed) {
  // 3000 wide letters at size 60 go far beyond the 8192 limit, as do 400 lines in height.
  std::string wide(3000, 'W');
  std::string tall;
  for (int i = 0; i < 400; ++i) tall += "勇\n";
  for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
    // The short second line matters when centred or aligned right: its place is worked out from a
    // line longer than the mask can hold.
    TextMask a = ke::context().fonts().rasterize(kGameFont, 60, wide + "\n" + "W", align);
    EXPECT_LE(a.width, 8192);
    // The pixel buffer must match the width after the cut, not the width the text asked for.
    EXPECT_EQ(a.alpha.size(), static_cast<size_t>(a.width) * a.height);
    TextMask b = ke::context().fonts().rasterize(kGameFont, 60, tall, align);
    EXPECT_LE(b.height, 8192);
    EXPECT_GT(columnInk(b, 0, b.width), 0);
  }
}

TEST(FontLibrary, ControlCharactersTakeNoRoom) {
  auto& lib = ke::context().fonts();
  TextMask plain = lib.rasterize(kGameFont, 20, "勇者\n米");
  TextMask windows = lib.rasterize(kGameFont, 20, "勇者\r\n米");
  EXPECT_EQ(windows.width, plain.width);
  EXPECT_EQ(windows.height, plain.height);
  // The carriage return keeps an entry, at index 2 after the two ideographs, but has no glyph and
  // changes neither width nor height.
  EXPECT_EQ(windows.letters.size(), plain.letters.size() + 1);
  EXPECT_FALSE(windows.letters[2].hasGlyph);
}

TEST(FontLibrary, EmptyTextGivesEmptyMask) {
  // Even the height is zero: empty text does not count as one blank line.
  TextMask m = ke::context().fonts().rasterize(kGameFont, 20, "");
  EXPECT_EQ(m.width, 0);
  EXPECT_EQ(m.height, 0);
  EXPECT_TRUE(m.letters.empty());
}

}  // namespace

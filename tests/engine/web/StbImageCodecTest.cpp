/*
 * Checks the web build's picture codec against itself and against the desktop's SDL codec. A
 * generated gradient is written to the scratch folder and read back through both, then the
 * pictures of the resource folder are decoded by both and compared byte for byte. The last test
 * feeds broken bytes and bad paths, which must fail without leaving pixels behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "EngineFixture.h"
#include "engine/backend/sdl2/SdlImageCodec.h"
#include "engine/backend/web/StbImageCodec.h"

namespace {

class StbImageCodecTest : public EngineTest {};

// Both sides must be at least 2, since the ramps divide by w - 1 and h - 1. Alpha runs from 0 at
// the first pixel to 255 at the last: at 37 x 21 the last one gives (36 + 20) * 255 / 56 = 255.
ke::Image gradient(int w, int h) {
  ke::Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (h - 1));
      p[2] = 96;
      p[3] = static_cast<uint8_t>((x + y) * 255 / (w + h - 2));
    }
  return img;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(StbImageCodecTest, WrittenPicturesReadBackAsWritten) {
  ke::StbImageCodec codec;
  const ke::Image img = gradient(37, 21);
  const std::string png = scratch() + "/shot.png", jpg = scratch() + "/shot.jpg";
  ASSERT_TRUE(codec.write(png, img, 0));
  ASSERT_TRUE(codec.write(jpg, img, 90));

  ke::Image back;
  ASSERT_TRUE(codec.read(png, back));
  EXPECT_EQ(back.width, 37);
  EXPECT_EQ(back.height, 21);
  EXPECT_EQ(back.rgba, img.rgba);
  int w = 0, h = 0;
  ASSERT_TRUE(codec.readSize(jpg, w, h));
  EXPECT_EQ(w, 37);
  EXPECT_EQ(h, 21);
  // JPEG keeps no alpha and loses a little colour.
  ASSERT_TRUE(codec.read(jpg, back));
  // The index runs over `back` but also reads `img`, so both must hold 37 * 21 * 4 = 3108 bytes.
  // Only green and alpha are compared.
  for (size_t i = 0; i < back.rgba.size(); i += 4) {
    EXPECT_NEAR(back.rgba[i + 1], img.rgba[i + 1], 12) << i;
    EXPECT_EQ(back.rgba[i + 3], 255);
  }
  // The SDL codec of the desktop reads what this one wrote.
  ke::SdlImageCodec sdl;
  ASSERT_TRUE(sdl.read(png, back));
  EXPECT_EQ(back.rgba, img.rgba);
}

// The game's own pictures (every kind the generator writes) decode to the same pixels as with the
// desktop's codec, from the file and from memory.
TEST_F(StbImageCodecTest, TheGamesPicturesDecodeAsOnTheDesktop) {
  ke::StbImageCodec stb;
  ke::SdlImageCodec sdl;
  int checked = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(KESTRUNE_RESOURCE_DIR)) {
    const std::string ext = e.path().extension().string();
    if (ext != ".png" && ext != ".jpg") continue;
    SCOPED_TRACE(e.path().string());
    ke::Image a, b, c;
    ASSERT_TRUE(stb.read(e.path().string(), a));
    ASSERT_TRUE(sdl.read(e.path().string(), b));
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_TRUE(a.rgba == b.rgba);
    const std::vector<uint8_t> bytes = bytesOf(e.path().string());
    ASSERT_TRUE(stb.decode(bytes.data(), bytes.size(), c));
    EXPECT_TRUE(c.rgba == a.rgba);
    ++checked;
  }
  // Without this a folder with no pictures would pass, having compared nothing.
  EXPECT_GT(checked, 100);
}

TEST_F(StbImageCodecTest, WhatIsNoPictureIsRefused) {
  ke::StbImageCodec codec;
  const std::string png = scratch() + "/whole.png";
  ASSERT_TRUE(codec.write(png, gradient(64, 64), 0));
  const std::vector<uint8_t> whole = bytesOf(png);
  const std::vector<uint8_t> half(whole.begin(),
                                  whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
  // A header claiming a picture larger than any texture, over a few bytes of nothing.
  std::vector<uint8_t> huge(whole.begin(), whole.begin() + 33);
  // A PNG stores its width big-endian in bytes 16 to 19. The 64 of the written file is 0, 0, 0,
  // 64; with byte 17 set to 1 it reads 65 536 + 64 = 65 600.
  huge[16] = 0;
  huge[17] = 1;  // 65 536 + ... pixels wide
  const std::string text = "not a picture at all";
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"nothing", {}},
      {"text", std::vector<uint8_t>(text.begin(), text.end())},
      {"half a PNG", half},
      {"a PNG header of 65 000 pixels", huge},
  };
  for (const Case& c : cases) {
    ke::Image out;
    EXPECT_FALSE(codec.decode(c.bytes.data(), c.bytes.size(), out)) << c.what;
    EXPECT_TRUE(out.rgba.empty()) << c.what;
  }
  // Capture starts after the decode cases, so the one line expected below can only come from the
  // failed read.
  auto& lines = captureLog();
  ke::Image out;
  EXPECT_FALSE(codec.read(scratch() + "/nowhere.png", out));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("nowhere.png"), std::string::npos);
  int w = 0, h = 0;
  EXPECT_FALSE(codec.readSize(scratch() + "/nowhere.png", w, h));
  // Writing does not create missing folders; it reports failure.
  EXPECT_FALSE(codec.write(scratch() + "/no/such/folder/x.png", gradient(4, 4), 0));
}

}  // namespace

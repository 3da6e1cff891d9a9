// Checks the generated resources as the game will meet them: every listed path resolves (under
// "hd", then the root), holds a real PNG or MP3, and the pictures whose sizes the screens'
// layouts rely on have those sizes.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Files.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = KESTRUNE_RESOURCE_DIR;
const fs::path kList = fs::path(KESTRUNE_SOURCE_DIR) / "resources" / "resource-list.txt";

bool isFont(const std::string& path) { return path.rfind("fonts/", 0) == 0; }

// Every listed path, with or without the font path (no file stands there by design).
std::vector<std::string> listedPaths(bool withFonts = false) {
  std::vector<std::string> out;
  std::ifstream f(kList);
  std::string line;
  while (std::getline(f, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && line[0] != '#' && (withFonts || !isFont(line))) out.push_back(line);
  }
  return out;
}

// The game's lookup: the "hd" search path first, then the resource root itself.
std::optional<fs::path> resolve(const std::string& path) {
  for (const fs::path& p : {kRoot / "hd" / path, kRoot / path})
    if (fs::is_regular_file(p)) return p;
  return std::nullopt;
}

std::string readAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct PngSize {
  int w = 0, h = 0;
};

// Width and height from the IHDR chunk, or nothing when the bytes are not a PNG.
std::optional<PngSize> pngSize(const std::string& b) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 33 || b.compare(0, 8, std::string(reinterpret_cast<const char*>(sig), 8)) != 0)
    return std::nullopt;
  if (b.compare(12, 4, "IHDR") != 0) return std::nullopt;
  auto be32 = [&](size_t at) {
    return int(uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
               uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3])));
  };
  return PngSize{be32(16), be32(20)};
}

PngSize sizeOf(const std::string& path) {
  auto p = resolve(path);
  if (!p) return {};
  auto s = pngSize(readAll(*p));
  return s ? *s : PngSize{};
}

// Walks the MPEG audio frames of a Layer III stream; the duration in seconds, or a negative
// value when the bytes are not a clean sequence of frames.
double mp3Seconds(const std::string& b) {
  static const int kBitrate[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
  static const int kRate[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
  size_t at = 0;
  if (b.compare(0, 3, "ID3") == 0 && b.size() > 10)
    at = 10 + ((size_t(b[6] & 0x7f) << 21) | (size_t(b[7] & 0x7f) << 14) | (size_t(b[8] & 0x7f) << 7) |
               size_t(b[9] & 0x7f));
  double seconds = 0;
  int frames = 0;
  while (at + 4 <= b.size()) {
    auto u = [&](size_t k) { return uint8_t(b[at + k]); };
    if (u(0) != 0xff || (u(1) & 0xe0) != 0xe0) return -1;
    int version = (u(1) >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    int layer = (u(1) >> 1) & 3;    // 1 = Layer III
    int bi = u(2) >> 4, si = (u(2) >> 2) & 3, pad = (u(2) >> 1) & 1;
    if (version == 1 || layer != 1 || bi == 0 || bi == 15 || si == 3) return -1;
    int row = version == 3 ? 0 : 1;
    int rate = kRate[version == 3 ? 0 : version == 2 ? 1 : 2][si];
    int bitrate = kBitrate[row][bi] * 1000;
    const int frameBytes = (version == 3 ? 144 : 72) * bitrate / rate + pad;
    size_t len = size_t(frameBytes);
    if (len < 4) return -1;
    at += len;
    seconds += double(version == 3 ? 1152 : 576) / rate;
    ++frames;
  }
  return frames > 0 ? seconds : -1;
}

// Parses a localized-string line the way the game does; false for ignored lines.
bool localizedEntry(const std::string& line, std::string& key, std::string& value) {
  if (line.find("/*") != std::string::npos || line.find("//") != std::string::npos ||
      line.find("*/") != std::string::npos)
    return false;
  size_t eq = line.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  auto trim = [](const std::string& s, const char* chars) {
    size_t a = s.find_first_not_of(chars), z = s.find_last_not_of(chars);
    return a == std::string::npos ? std::string() : s.substr(a, z - a + 1);
  };
  key = trim(trim(line.substr(0, eq - 1), " \t"), "\"");
  value = trim(line.substr(eq + 1), " \t");
  while (!value.empty() && value.front() == '"') value.erase(0, 1);
  while (!value.empty() && value.back() == ';') value.pop_back();
  while (!value.empty() && value.back() == '"') value.pop_back();
  return true;
}

}  // namespace

TEST(ResourceFiles, EveryListedPathResolvesToAValidFile) {
  auto paths = listedPaths();
  ASSERT_GT(paths.size(), 800u) << "the list at " << kList << " is missing or cut short";
  int pngs = 0, mp3s = 0, texts = 0;
  for (const auto& path : paths) {
    auto file = resolve(path);
    ASSERT_TRUE(file) << path << " was not generated under " << kRoot;
    std::string bytes = readAll(*file);
    ASSERT_FALSE(bytes.empty()) << path;
    if (endsWith(path, ".png")) {
      auto s = pngSize(bytes);
      ASSERT_TRUE(s) << path << " is not a PNG";
      EXPECT_GT(s->w, 0) << path;
      EXPECT_GT(s->h, 0) << path;
      ++pngs;
    } else if (endsWith(path, ".mp3")) {
      EXPECT_GT(mp3Seconds(bytes), 0.05) << path << " is not a clean MP3 stream";
      ++mp3s;
    } else {
      ++texts;
    }
  }
  EXPECT_GT(pngs, 0);
  EXPECT_EQ(mp3s, 27);
  EXPECT_EQ(texts, 2);  // Localized_ja and Localized_en
}

TEST(ResourceFiles, TheFontPathFallsBackToAnInstalledCjkFont) {
  std::vector<std::string> fonts;
  for (const auto& p : listedPaths(true))
    if (isFont(p)) fonts.push_back(p);
  ASSERT_EQ(fonts, std::vector<std::string>{"fonts/Hiragino Kaku Gothic ProN W6.otf"});
  EXPECT_FALSE(resolve(fonts[0])) << "no file is shipped at the font path";
  // What the engine and the generator fall back to must exist and cover the game's texts.
  ASSERT_TRUE(FcInit());
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans CJK SC:weight=bold"));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  ASSERT_NE(match, nullptr);
  FcChar8* family = nullptr;
  FcCharSet* chars = nullptr;
  ASSERT_EQ(FcPatternGetString(match, FC_FAMILY, 0, &family), FcResultMatch);
  EXPECT_NE(std::string(reinterpret_cast<char*>(family)).find("Noto Sans CJK"), std::string::npos) << family;
  ASSERT_EQ(FcPatternGetCharSet(match, FC_CHARSET, 0, &chars), FcResultMatch);
  for (FcChar32 ch : {0x52C7u /*勇*/, 0x5854u /*塔*/, 0x91D1u /*金*/, 0x5E01u /*币*/, 0x79D2u /*秒*/,
                      0x8B70u /*議*/, 0x30B1u /*ケ*/, 0xFF01u /*！*/})
    EXPECT_TRUE(FcCharSetHasChar(chars, ch)) << std::hex << ch;
  FcPatternDestroy(match);
  FcPatternDestroy(pat);
}

TEST(ResourceFiles, NoTwoResourcesAreTheSameFile) {
  // Animation frames must really move and every button state must look different.
  std::map<std::string, std::string> seen;
  for (const auto& path : listedPaths()) {
    auto file = resolve(path);
    ASSERT_TRUE(file) << path;
    auto [it, fresh] = seen.emplace(readAll(*file), path);
    EXPECT_TRUE(fresh) << path << " has the same bytes as " << it->second;
  }
}

// The English edition's folder holds a twin of each picture with letters, at the same path and
// pixel size, and nothing else: a picture without letters, or whose letters read the same in both
// editions, exists once, in the shared folder.
TEST(ResourceFiles, EveryLetteredPictureHasAnEnglishTwinOfTheSameSize) {
  const fs::path english = kRoot / "hd-en";
  ASSERT_TRUE(fs::is_directory(english)) << english;
  std::set<std::string> twins;
  for (const auto& entry : fs::recursive_directory_iterator(english)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = fs::relative(entry.path(), english).string();
    twins.insert(path);
    const fs::path shared = kRoot / "hd" / path;
    ASSERT_TRUE(fs::is_regular_file(shared)) << path << " has no shared picture to stand in for";
    const auto mine = pngSize(readAll(entry.path())), theirs = pngSize(readAll(shared));
    ASSERT_TRUE(mine && theirs) << path << " is not a PNG";
    EXPECT_EQ(mine->w, theirs->w) << path;
    EXPECT_EQ(mine->h, theirs->h) << path;
  }
  std::set<std::string> listed;
  for (const auto& path : listedPaths())
    if (path.rfind("hd-en/", 0) == 0) listed.insert(path.substr(6));
  EXPECT_EQ(twins, listed) << "the English folder holds what the resource list names";

  const char* lettered[] = {
      "UI/btn_party_off.png",
      "UI/btn_magic_on.png",
      "UI/btn_status_off.png",  // footer
      "UI/shop/btn_party_on.png",
      "UI/shop/btn_lvup_on_lock.png",
      "UI/shop/btn_buy_off.png",  // panel rows
      "UI/btn_menu_off.png",
      "UI/yyl_itemkist.png",
      "UI/bg_hero_head.png",
      "UI/tower_head.png",
      "UI/btn_summon_00_lock.png",
      "UI/btn_summon_04_on.png",
      "UI/shop/summon_03.png",
      "UI/shop/magic_01.png",
      "UI/bg_status_01.png",
      "UI/txt_gain.png",  // sleep-coin window
      "Game/bg_room_black_top.png",
      "Game/bg_room_03.png",
      "Game/flag_clear.png",  // marks
      "Game/summon/img_cutin_02.png",
      "MovieAds/txt_movie.png",
      "MovieAds/prize_01_light.png",
      "MovieAds/btn_movie_00.png",
      "MovieAds/btn_stop_off.png",
      "Clear/txt_clear.png",
      "Clear/btn_next_on.png",  // titles
      "Clear/btn_screenshot_bonus_jp_02.png",
      "Clear/btn_screenshot_bonusjp_02.png",  // badge, share
      "Select/txt_clear.png",
      "splash.png",  // stamp, title
  };
  for (const char* path : lettered) EXPECT_TRUE(twins.count(path)) << path << " has no English twin";
  const char* shared[] = {
      "UI/bg_foot.png",
      "UI/black.png",
      "UI/btn_close_off.png",
      "UI/bg_head.png",
      "Game/bg_room_00.png",
      "Game/bg_room_black.png",
      "Game/char/00_left_00.png",
      "Game/monster/boss_00.png",
      "UI/shop/job_01_lock.png",
      "UI/number/number_coin_head.png",
      "MovieAds/prize_00_light.png",
      "Clear/god_00.png",
      // letters that read the same in both editions
      "UI/btn_ok_off.png",
      "UI/number/number_head_g.png",
      "UI/shop/magic_09.png",
      "Game/save_point_00.png",
      "Game/bg_bottom.png",
      "Select/bg_select.png",
      "Game/clear_cassette_00.png",
  };
  for (const char* path : shared) {
    EXPECT_TRUE(resolve(path)) << path;
    EXPECT_FALSE(twins.count(path)) << path << " carries no letters of its own and needs no twin";
  }
}

// The game in its English edition meets the English twins and the shared pictures through the
// engine's own lookup, and in the Chinese edition the shared pictures alone.
TEST(ResourceFiles, TheEnglishEditionFindsItsTwinsFirst) {
  ke::Files files;
  files.setResourceRoots({kRoot.string()});
  files.setSearchPaths({"hd"});
  struct Case {
    const char* edition;
    const char* path;
    fs::path expected;
  } cases[] = {
      {"en", "UI/btn_party_off.png", kRoot / "hd-en" / "UI/btn_party_off.png"},
      {"en", "Clear/txt_clear.png", kRoot / "hd-en" / "Clear/txt_clear.png"},
      {"en", "UI/bg_foot.png", kRoot / "hd" / "UI/bg_foot.png"},
      {"zh", "UI/btn_party_off.png", kRoot / "hd" / "UI/btn_party_off.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " " + c.path);
    files.setEdition(c.edition);
    EXPECT_EQ(fs::path(files.fullPath(c.path)), c.expected);
  }
}

TEST(ResourceFiles, MusicLoopsRunTwentyToFortySecondsAndEffectsAreShort) {
  const std::set<std::string> music = {"sounds/378-14.mp3",  "sounds/SC-6240.mp3", "sounds/SC-7450.mp3",
                                       "sounds/S082-76.mp3", "sounds/SC-7698.mp3", "sounds/374-08.mp3"};
  for (const auto& path : listedPaths()) {
    if (!endsWith(path, ".mp3")) continue;
    auto file = resolve(path);
    ASSERT_TRUE(file) << path;
    double s = mp3Seconds(readAll(*file));
    if (music.count(path)) {
      EXPECT_GE(s, 20.0) << path;
      EXPECT_LE(s, 40.0) << path;
    } else {
      EXPECT_GT(s, 0.1) << path;
      EXPECT_LT(s, 5.0) << path;
    }
  }
}

TEST(ResourceFiles, LocalizedFilesHoldEveryKeyTheGameLooksUp) {
  for (const char* file : {"Localized_ja", "Localized_en"}) {
    auto p = resolve(file);
    ASSERT_TRUE(p) << file;
    std::ifstream f(*p);
    std::map<std::string, std::string> table;
    std::string line, key, value;
    while (std::getline(f, line))
      if (localizedEntry(line, key, value)) table.emplace(key, value);
    for (const char* k : {"APP_NAME", "MOREAPP_URL_AND", "NOTICE_TEXT", "CANCEL_TEXT", "INSTALL_TEXT"}) {
      ASSERT_TRUE(table.count(k)) << file << " lacks " << k;
      EXPECT_FALSE(table[k].empty()) << file << " " << k;
    }
    // The caller adds "http://" itself; a scheme here would make the line be ignored.
    EXPECT_EQ(table["MOREAPP_URL_AND"].find("://"), std::string::npos);
    EXPECT_NE(table["MOREAPP_URL_AND"].find('.'), std::string::npos);
  }
}

// ---- sizes that the layouts depend on ----

TEST(ResourceSizes, TowerPiecesFitTheFloorGrid) {
  for (int t = 0; t < 5; ++t) {
    for (const char* f : {"Game/bg_room_%02d.png", "Game/bg_room_%02d_boss.png"}) {
      char path[64];
      std::snprintf(path, sizeof path, f, t);
      auto s = sizeOf(path);
      EXPECT_EQ(s.w, 560) << path << ": rooms stand between walls at cx -/+ 280";
      EXPECT_EQ(s.h, 187) << path << ": floors are 187 apart";
    }
  }
  for (const char* cover : {"Game/bg_room_black.png", "Game/bg_room_black_top.png"}) {
    EXPECT_EQ(sizeOf(cover).w, 560) << cover;
    EXPECT_EQ(sizeOf(cover).h, 187) << cover;
  }
  for (const char* wall : {"Game/bg_left.png", "Game/bg_right.png"}) {
    EXPECT_EQ(sizeOf(wall).h, 374) << wall << ": one piece per two floors";
    EXPECT_GE(sizeOf(wall).w, 40) << wall << ": must fill the margin beside the rooms";
  }
  EXPECT_EQ(sizeOf("Game/bg_left_top.png").w, sizeOf("Game/bg_left.png").w);
  EXPECT_EQ(sizeOf("Game/bg_right_top.png").w, sizeOf("Game/bg_right.png").w);
  auto bottom = sizeOf("Game/bg_bottom.png");
  EXPECT_EQ(bottom.h, 401) << "hangs from y 401, where floor 1 starts, down to the ground";
  EXPECT_GE(bottom.w, 640);
  auto sky = sizeOf("Game/bg_game.png");
  // Its top stands 1840 above the last floor's base, the roof line 401 above it.
  EXPECT_GE(sky.h, 1840 - 401) << "the sky must reach down behind the roof";
  EXPECT_GE(sky.w, 640);
  EXPECT_GE(sizeOf("Game/bg_roof.png").w, 560);
  // Flags are drawn at half size 195 below the roof line and must hide behind the last floor.
  EXPECT_LE(sizeOf("Game/flag_clear.png").h / 2, 195);
  EXPECT_EQ(sizeOf("Game/number_tower_f.png").w, 14 * 10);
  EXPECT_EQ(sizeOf("Game/number_tower_f.png").h, 24);
}

TEST(ResourceSizes, MonstersLeaveAReachWindowWiderThanAFastStep) {
  // A unit is stopped when its front lies within [m - 3/4 w, m - offset]; the fastest unit
  // (speed 1.55, three times as fast below the birth floor) moves 27 points in a frame.
  const int offsets[35] = {90, 55, 45, 105, 70, 70, 60, 80, 80, 65, 65, 85, 70, 75, 95, 90, 85, 65,
                           80, 75, 85, 60,  80, 75, 40, 75, 70, 70, 65, 60, 40, 65, 60, 60, 80};
  const double step = 1.55 * 350 * 3 / 60.0;
  int widestBody = 0;  // picture width less the body offset: the body and what it holds
  for (int folder = 0; folder < 3; ++folder) {
    for (int k = 0; k < 35; ++k) {
      char base[64];
      std::snprintf(base, sizeof base, "Game/monster/tower%02d/monster_%02d", folder, k);
      auto still = sizeOf(std::string(base) + ".png");
      EXPECT_GE(still.w * 0.75 - offsets[k], step) << base;
      widestBody = std::max(widestBody, still.w - offsets[k]);
      EXPECT_LE(still.h, 140) << base << ": the gauge sits 140 above the foot";
      for (const char* f : {"_00.png", "_01.png"}) {
        auto frame = sizeOf(std::string(base) + f);
        EXPECT_EQ(frame.w, still.w) << base << f;
        EXPECT_EQ(frame.h, still.h) << base << f;
      }
    }
  }
  const int bossOffsets[5] = {90, 40, 40, 35, 10};
  for (int t = 0; t < 5; ++t) {
    char path[64];
    std::snprintf(path, sizeof path, "Game/monster/boss_%02d.png", t);
    auto s = sizeOf(path);
    EXPECT_GE(s.w * 0.75 - bossOffsets[t], step) << path;
    EXPECT_GT(s.w - bossOffsets[t], widestBody) << path << ": bosses are larger than any monster";
    EXPECT_LE(s.h, 187 - 30) << path << ": must fit in the last room above its foot";
  }
  auto coin = sizeOf("Game/monster/monster_coin.png");
  EXPECT_GE(coin.w * 0.75 - 35, step);
  EXPECT_GE(sizeOf("Game/box_00.png").w, step) << "a unit must not step over the chest";
}

TEST(ResourceSizes, AnimationFramesShareOneSize) {
  struct Sequence {
    const char* format;
    int first, last;
  };
  const Sequence seqs[] = {{"Game/box_%02d.png", 0, 6},
                           {"Game/monster/monster_revive_%02d.png", 0, 6},
                           {"Game/2p_%02d.png", 0, 2},
                           {"Game/save_point_%02d.png", 0, 1},
                           {"Game/char/00_birth_%02d.png", 1, 6},
                           {"Game/char/00_left_%02d.png", 0, 2},
                           {"Game/char/00_front_%02d.png", 0, 2},
                           {"Game/char/00_back_%02d.png", 0, 2},
                           {"Game/char/00_right_%02d.png", 1, 2},
                           {"Game/char/00super_ef_%02d.png", 0, 1},
                           {"Game/char/09_ef_%02d.png", 1, 4},
                           {"MovieAds/btn_movie_%02d.png", 0, 3},
                           {"Game/effect/effect_00_%02d.png", 0, 4}};
  for (const auto& s : seqs) {
    char first[96];
    std::snprintf(first, sizeof first, s.format, s.first);
    auto a = sizeOf(first);
    ASSERT_GT(a.w, 0) << first;
    for (int i = s.first + 1; i <= s.last; ++i) {
      char path[96];
      std::snprintf(path, sizeof path, s.format, i);
      EXPECT_EQ(sizeOf(path).w, a.w) << path;
      EXPECT_EQ(sizeOf(path).h, a.h) << path;
    }
  }
  // Every pose of every figure has the body's size, so a picture swap never shifts the feet.
  auto body = sizeOf("Game/char/00_attack_00.png");
  const int effectFrames[9] = {7, 8, 6, 12, 8, 11, 6, 14, 10};
  for (int n = 1; n <= 9; ++n) {
    char path[96];
    for (const char* f : {"Game/char/%02d_dead.png", "Game/char/%02d_attack_01.png",
                          "Game/char/%02d_left_02.png", "Game/char/%02d_birth_06.png"}) {
      std::snprintf(path, sizeof path, f, n);
      EXPECT_EQ(sizeOf(path).w, body.w) << path;
      EXPECT_EQ(sizeOf(path).h, body.h) << path;
    }
    std::snprintf(path, sizeof path, "Game/effect/effect_%02d_%02d.png", n, effectFrames[n - 1] - 1);
    EXPECT_GT(sizeOf(path).w, 0) << path << ": the last frame of the job's hit effect";
  }
}

TEST(ResourceSizes, DigitStripsAndUnitWordsMatchTheirGlyphCells) {
  struct Strip {
    const char* path;
    int gw, gh;
    const char* unitFormat;        // unit pictures that sit on the same line, or null
    const char* shortScaleFormat;  // the English edition's units of a thousand, or null
  };
  const Strip strips[] = {
      {"UI/number/number_tower_head.png", 22, 28, nullptr, nullptr},
      {"UI/number/number_tower_head_small.png", 16, 20, nullptr, nullptr},
      {"UI/number/number_coin_head.png", 24, 32, "UI/number/JP/number_coin_head_digit_%02d.png",
       "UI/number/EN/number_coin_head_digit_%02d.png"},
      {"UI/number/number_coin_shop.png", 16, 20, "UI/number/JP/number_shop_digit_%02d.png",
       "UI/number/EN/number_shop_digit_%02d.png"},
      {"UI/number/number_summon_gray.png", 12, 16, nullptr, nullptr}};
  for (const auto& s : strips) {
    auto size = sizeOf(s.path);
    EXPECT_EQ(size.w, s.gw * 15) << s.path << ": \",-./0123456789:\"";
    EXPECT_EQ(size.h, s.gh) << s.path;
    if (!s.unitFormat) continue;
    // One picture per limb from 万 upwards: number j - 1 for limb j = 1 .. 56.
    for (int i = 0; i <= 55; ++i) {
      char path[96];
      std::snprintf(path, sizeof path, s.unitFormat, i);
      EXPECT_EQ(sizeOf(path).h, s.gh) << path << ": stands on the digits' line";
    }
    // One per group of three digits from K upwards: number g - 1 for group g = 1 .. 75, the last
    // group of the 228 digits a big number holds.
    for (int i = 0; i <= 74; ++i) {
      char path[96];
      std::snprintf(path, sizeof path, s.shortScaleFormat, i);
      EXPECT_EQ(sizeOf(path).h, s.gh) << path << ": stands on the digits' line";
    }
  }
}

TEST(ResourceSizes, ScreenFrameAndPanelsMatchTheirPlacement) {
  auto footer = sizeOf("UI/bg_foot.png");
  // Closed at -470, its top at 140 puts the footer buttons at 145, clear of the 100-high black
  // band and still under the tutorial's hand at 135; open, the close button sits on its top edge
  // at 610, where the hand's 590 still points at it.
  EXPECT_EQ(footer.h, 610);
  EXPECT_GE(footer.w, 640);
  EXPECT_GE(footer.h, 561) << "holds the 561-high panel list";
  for (const char* b : {"UI/btn_party_off.png", "UI/btn_magic_off.png", "UI/btn_status_off.png"})
    EXPECT_LE(sizeOf(b).w, 210) << b << ": footer buttons are 210 apart";
  auto row = sizeOf("UI/shop/frame_shop.png");
  EXPECT_LE(row.h, 190) << "panel rows are 190 apart";
  EXPECT_LE(row.w, 640);
  auto item = sizeOf("UI/frame_itemlist.png");
  EXPECT_LE(item.h, 135) << "inventory rows are 135 apart";
  EXPECT_LE(item.w, 580) << "inventory content is 580 wide";
  auto window = sizeOf("UI/bg_itemlist.png");
  EXPECT_GE(window.w, 580);
  EXPECT_GE(window.h - 100, 135) << "the list inside shows at least one row";
  EXPECT_LE(window.h, 960 - 2 * 150) << "stays clear of the header on the design screen";
  for (int i = 0; i < 5; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, "UI/btn_summon_%02d_off.png", i);
    EXPECT_LE(sizeOf(path).w, 72) << path << ": summon buttons are 72 apart";
  }
  EXPECT_GE(sizeOf("UI/bg_head.png").w, 640);
  for (const char* px : {"UI/black.png", "Opening/white.png", "Ads/none.png"}) {
    EXPECT_EQ(sizeOf(px).w, 1) << px << ": stretched by the screen size into a band";
    EXPECT_EQ(sizeOf(px).h, 1) << px;
  }
  for (const char* full : {"splash.png", "Opening/bg_op_01.png"}) {
    EXPECT_GE(sizeOf(full).w, 640) << full;
    EXPECT_GE(sizeOf(full).h, 1136) << full << ": covers a tall phone";
  }
}

TEST(ResourceSizes, TowerMapHoldsEveryTowerAndName) {
  auto map = sizeOf("Select/bg_select.png");
  auto tower = sizeOf("Select/tower.png");
  auto name = sizeOf("Select/frame_tower_name.png");
  EXPECT_EQ(sizeOf("Select/tower_clear.png").w, tower.w);
  EXPECT_EQ(sizeOf("Select/tower_clear.png").h, tower.h);
  // The last tower stands at 960; its name frame sits on its top.
  EXPECT_GE(map.h, 960 + tower.h + name.h) << "the scrollable height is the map's height";
  EXPECT_GE(map.w, 640);
  // Tower 3's name frame is centred at cx + 235 and must stay on a 640-wide screen.
  EXPECT_LE(320 + 235 + name.w / 2, 640);
}

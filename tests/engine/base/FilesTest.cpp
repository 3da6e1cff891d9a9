#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "engine/base/Files.h"

namespace {

namespace fs = std::filesystem;

void put(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    roots_ = files().resourceRoots();
    search_ = files().searchPaths();
    edition_ = files().edition();
  }
  void TearDown() override {
    files().setResourceRoots(roots_);
    files().setSearchPaths(search_);
    files().setEdition(edition_);
  }
  static ke::Files& files() { return ke::context().files(); }
  std::vector<std::string> roots_, search_;
  std::string edition_;
};

TEST_F(FilesTest, ResourcesAreFoundInSearchPathsBeforeRootsAndRootsInOrder) {
  kst::TempDir a, b;
  put(a.file("hd/Game/x.png"), "a-hd");
  put(a.file("Game/x.png"), "a-root");
  put(b.file("hd/Game/y.png"), "b-hd");
  put(a.file("Localized_ja"), "text");
  files().setResourceRoots({a.path(), b.path()});
  files().setSearchPaths({"hd"});
  struct Case {
    const char* path;
    std::string expected;
  } cases[] = {
      {"Game/x.png", a.file("hd/Game/x.png")},
      {"Game/y.png", b.file("hd/Game/y.png")},
      {"Localized_ja", a.file("Localized_ja")},
      {"Game/missing.png", ""},
      {"", ""},
      {"Game", ""},  // a folder is not a resource
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(files().fullPath(c.path), c.expected);
    EXPECT_EQ(files().exists(c.path), !c.expected.empty());
  }
  EXPECT_EQ(files().fullPath(a.file("Game/x.png")), a.file("Game/x.png"));  // absolute: as it is
  EXPECT_EQ(files().readText("Game/x.png"), "a-hd");
  EXPECT_FALSE(files().readAll("Game/missing.png").has_value());
}

// An edition's own pictures stand in a folder beside the shared ones: found first in a root, but
// never ahead of an earlier root, and a picture it lacks is the shared one. The shared edition,
// and a name that is no plain folder name, have no folder of their own.
TEST_F(FilesTest, TheEditionsFolderIsTriedFirstInEachRoot) {
  kst::TempDir a, b;
  put(a.file("hd/UI/btn.png"), "shared");
  put(a.file("hd-en/UI/btn.png"), "english");
  put(a.file("hd/UI/bg.png"), "shared bg");
  put(a.file("hd/UI/dev.png"), "first root");
  put(b.file("hd-en/UI/dev.png"), "second root's english");
  put(b.file("hd-en/UI/only.png"), "english only");
  put(a.file("hd/UI/k.png"), "shared");
  put(a.file("UI/k.png"), "the root's own");
  files().setResourceRoots({a.path(), b.path()});
  files().setSearchPaths({"hd"});
  struct Case {
    const char* edition;
    const char* path;
    std::string expected;
  } cases[] = {
      {"en", "UI/btn.png", a.file("hd-en/UI/btn.png")},
      {"en", "UI/bg.png", a.file("hd/UI/bg.png")},  // no letters: one picture for both
      {"en", "UI/dev.png", a.file("hd/UI/dev.png")},
      {"en", "UI/only.png", b.file("hd-en/UI/only.png")},
      {"zh", "UI/btn.png", a.file("hd/UI/btn.png")},
      {"zh", "UI/only.png", ""},
      {"", "UI/only.png", ""},
      {"en/..", "UI/k.png", a.file("hd/UI/k.png")},  // "hd-en/.." would be the root itself
      {"EN", "UI/only.png", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.edition) + " " + c.path);
    files().setEdition(c.edition);
    EXPECT_EQ(files().fullPath(c.path), c.expected);
  }
}

TEST_F(FilesTest, ReadAllKeepsEveryByte) {
  kst::TempDir d;
  const std::string bytes("\0\x01\xff\n\r\0end", 9);
  put(d.file("bin"), bytes);
  auto got = files().readAll(d.file("bin"));
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(std::string(got->begin(), got->end()), bytes);
  put(d.file("empty"), "");
  ASSERT_TRUE(files().readAll(d.file("empty")).has_value());
  EXPECT_TRUE(files().readAll(d.file("empty"))->empty());
}

TEST_F(FilesTest, WriteReplacesWholeAndNeverLeavesHalfFiles) {
  kst::TempDir d;
  const std::string target = d.file("sub/dir/houseads.png");
  ASSERT_TRUE(files().writeFile(target, std::string(100000, 'x')));  // creates the folders
  ASSERT_TRUE(files().writeFile(target, std::string("short")));
  EXPECT_EQ(files().readText(target), "short");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(d.file("sub/dir"))) ++entries;
  EXPECT_EQ(entries, 1);  // no temporary file stays behind

  // A write that cannot happen fails and leaves the old file as it was.
  put(d.file("blocker"), "i am a file");
  kst::LogCapture logs;
  EXPECT_FALSE(files().writeFile(d.file("blocker/inner.png"), std::string("data")));
  EXPECT_EQ(files().readText(d.file("blocker")), "i am a file");
  EXPECT_FALSE(logs.lines().empty());
  fs::create_directories(d.file("adir"));
  EXPECT_FALSE(files().writeFile(d.file("adir"), std::string("data")));  // a folder stands there
  EXPECT_TRUE(fs::is_directory(d.file("adir")));
}

TEST_F(FilesTest, ARelativeDataFolderIsMadeAbsoluteWhenItIsSet) {
  kst::TempDir d;
  const fs::path before = fs::current_path();
  fs::current_path(d.path());
  struct Back {
    fs::path to;
    ~Back() { fs::current_path(to); }
  } back{before};
  const std::string here = fs::current_path().string();
  struct Case {
    const char* given;
    std::string folder;
  } cases[] = {{".", here},
               {"./", here},
               {"data", here + "/data"},
               {"data/./sub//", here + "/data/sub"},
               {"sub/../y/", here + "/y"}};
  for (const Case& c : cases) {
    files().setWritableDir(c.given);
    EXPECT_EQ(files().writableDir(), c.folder) << c.given;
  }
  // A file written there is found by its full path from anywhere, not among the resources.
  files().setWritableDir("data");
  const std::string picture = files().writableDir() + "/houseads.png";
  ASSERT_TRUE(files().writeFile(picture, std::string("png")));
  fs::current_path(before);
  EXPECT_TRUE(files().exists(picture));
  EXPECT_EQ(files().readText(picture), "png");
}

}  // namespace

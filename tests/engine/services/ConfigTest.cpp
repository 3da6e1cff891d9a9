#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "engine/services/Config.h"

namespace {

TEST(Config, EnvironmentOverridesFileOverridesDefault) {
  ke::Config c;
  c.define("ad.host", "ads.example.invalid");
  c.define("service.password", "pw-default");
  c.define("ad.ratio", "100");
  kst::TempDir dir;
  {
    std::ofstream f(dir.file("kestrune.conf"));
    f << "# local settings\n"
      << "ad.host = 127.0.0.1:8080\n"
      << "service.password=from-file\r\n"
      << "not a pair\n"
      << "=novalue\n"
      << "undefined.key = kept\n";
  }
  kst::LogCapture logs;
  c.loadFile(dir.file("kestrune.conf"));
  ::setenv("KESTRUNE_SERVICE_PASSWORD", "from-env", 1);

  EXPECT_EQ(c.get("ad.host"), "127.0.0.1:8080");
  EXPECT_EQ(c.get("service.password"), "from-env");
  EXPECT_EQ(c.get("ad.ratio"), "100");
  EXPECT_EQ(c.getInt("ad.ratio", -1), 100);
  EXPECT_EQ(c.get("undefined.key"), "kept");
  EXPECT_EQ(c.get("never.seen"), "");
  c.setOverride("service.password", "override");
  EXPECT_EQ(c.get("service.password"), "override");
  ::unsetenv("KESTRUNE_SERVICE_PASSWORD");
  c.clearOverrides();
  EXPECT_EQ(c.get("service.password"), "from-file");

  // The two malformed lines are reported by number; no value ever reaches the log.
  EXPECT_TRUE(logs.contains("line 4"));
  EXPECT_TRUE(logs.contains("line 5"));
  for (const auto& line : logs.lines()) {
    EXPECT_EQ(line.find("from-file"), std::string::npos) << line;
    EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
    EXPECT_EQ(line.find("not a pair"), std::string::npos) << line;
  }
}

TEST(Config, TypedReadsFallBackOnNonsense) {
  ke::Config c;
  c.define("n", "12x");
  c.define("b", "Yes");
  c.define("z", " -3 ");
  EXPECT_EQ(c.getInt("n", 7), 7);
  EXPECT_EQ(c.getInt("z", 7), -3);
  EXPECT_TRUE(c.getBool("b", false));
  EXPECT_FALSE(c.getBool("n", false));
  EXPECT_EQ(ke::Config::environmentName("service.host"), "KESTRUNE_SERVICE_HOST");
  EXPECT_EQ(ke::Config::environmentName("adstir-media"), "KESTRUNE_ADSTIR_MEDIA");
}

TEST(Config, MissingFileLeavesDefaults) {
  ke::Config c;
  c.define("k", "d");
  kst::TempDir dir;
  {
    std::ofstream f(dir.file("a.conf"));
    f << "k=fromfile\n";
  }
  c.loadFile(dir.file("a.conf"));
  EXPECT_EQ(c.get("k"), "fromfile");
  c.loadFile(dir.file("absent.conf"));  // replaces what the first file gave
  EXPECT_EQ(c.get("k"), "d");
}

// Only a regular file of bounded size is read: a pipe would block the start for ever and a device
// (or a huge file) would be read until memory runs out. Each is refused with a log line and the
// defaults stay; the game starts at once.
TEST(Config, OnlyABoundedRegularFileIsRead) {
  kst::TempDir dir;
  const std::string fifo = dir.file("fifo.conf");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    std::ofstream big(dir.file("big.conf"));
    big << "k=big\n" << std::string(70 * 1024, '#') << "\n";
  }
  std::filesystem::create_directories(dir.file("folder.conf"));
  const char* refused[] = {"fifo.conf", "big.conf", "folder.conf"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    ke::Config c;
    c.define("k", "d");
    kst::LogCapture logs;
    const auto start = std::chrono::steady_clock::now();
    c.loadFile(dir.file(name));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(c.get("k"), "d");
    EXPECT_EQ(logs.lines().size(), 1u);
  }
  ke::Config c;
  c.define("k", "d");
  kst::LogCapture logs;
  c.loadFile("/dev/urandom");
  EXPECT_EQ(c.get("k"), "d");
  EXPECT_TRUE(logs.contains("not a regular file"));
}

}  // namespace

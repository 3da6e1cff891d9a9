// Both shells' programs given the same flags give the same answer: the same exit status and, for a
// usage error, the same line after the program's name. And the data folder a flag names is used
// safely: an empty one is refused everywhere, and an unreachable one is a clear usage error.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Shell {
  const char* name;  // how it starts its lines
  const char* program;
};
const Shell kShells[] = {{"kestrune", KESTRUNE_DESKTOP}, {"kestrune-headless", KESTRUNE_HEADLESS}};

class BothShells : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kestrune-shells-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "xdg");
    fs::create_directories(dir_ / "home");
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // The exit status of PROGRAM ARGS, with its output in `output_`. The player's own folder is
  // one of this test's, so a run that wrongly falls back to it harms nothing and is seen.
  int run(const std::string& program, const std::string& args) {
    const std::string log = (dir_ / "log.txt").string();
    const std::string cmd = "cd '" + dir_.string() + "' && XDG_DATA_HOME='" + (dir_ / "xdg").string() +
                            "' HOME='" + (dir_ / "home").string() + "' SDL_VIDEODRIVER=dummy '" + program +
                            "' " + args + " >'" + log + "' 2>&1 </dev/null";
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream s;
    s << in.rdbuf();
    output_ = s.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // The first line, without "NAME: " in front and " (see --help)" behind.
  std::string usageLine(const Shell& shell) const {
    std::string line = output_.substr(0, output_.find('\n'));
    const std::string prefix = std::string(shell.name) + ": ";
    if (line.rfind(prefix, 0) == 0) line = line.substr(prefix.size());
    const std::string tail = " (see --help)";
    if (line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
      line.resize(line.size() - tail.size());
    return line;
  }
  bool playersFolderTouched() const {
    return fs::exists(dir_ / "xdg" / "kestrune") || fs::exists(dir_ / "home" / ".local");
  }

  fs::path dir_;
  std::string output_;
};

// Every common flag, and the --tower family both shells read, through both programs (ended by
// --version once the flags are read, so that neither opens a window nor plays).
TEST_F(BothShells, EveryCommonFlagGivesTheSameAnswer) {
  struct Case {
    const char* args;
    int status;
    const char* line;  // for status 2: the usage line both print
  } cases[] = {
      {"--lang ja", 0, ""},
      {"--lang=en", 0, ""},
      {"--lang fr", 2, "--lang ja|en: \"fr\" is not ja or en"},
      {"--lang", 2, "--lang ja|en: the value is missing"},
      {"--edition en", 0, ""},
      {"--edition=zh", 0, ""},
      {"--edition de", 2, "--edition zh|en: \"de\" is not zh or en"},
      {"--edition", 2, "--edition zh|en: the value is missing"},
      {"--tablet --mute", 0, ""},
      {"--tablet=1", 2, "--tablet takes no value"},
      {"--size 640x960", 0, ""},
      {"--size=640x960", 0, ""},
      {"--size 64x8192", 0, ""},
      {"--size 32x32", 2, "--size WxH: width and height each from 64 to 8192, e.g. 640x960"},
      {"--size 8193x960", 2, "--size WxH: width and height each from 64 to 8192, e.g. 640x960"},
      {"--size 640x960x2", 2, "--size WxH: width and height each from 64 to 8192, e.g. 640x960"},
      {"--data-dir ''", 2, "--data-dir DIR: the value is empty"},
      {"--data-dir=", 2, "--data-dir DIR: the value is empty"},
      {"--data-dir --mute", 2, "--data-dir DIR: the value is missing"},
      {"--data-dir d", 0, ""},
      {"--resources r --resources=s", 0, ""},
      {"--resources", 2, "--resources DIR: the value is missing"},
      {"--export-save a --import-save b", 2, "--export-save and --import-save exclude each other"},
      {"--tower 4 --floor 170 --hero-level 9 --companions 0 --summons 3 --bot", 0, ""},
      {"--tower 5", 2, "--tower N (0-4): \"5\" is not a whole number from 0 to 4"},
      {"--tower 4294967296", 2, "--tower N (0-4): \"4294967296\" is not a whole number from 0 to 4"},
      {"--tower=1x", 2, "--tower N (0-4): \"1x\" is not a whole number from 0 to 4"},
      {"--coins 12345678901234567890", 0, ""},
      {"--coins abc", 2, "--coins DIGITS: \"abc\" is not a whole number of decimal digits"},
      {"--coins=", 2, "--coins DIGITS: the value is empty"},
      {"--demo --ads-demo", 0, ""},
      {"--no-such-flag", 2, "unknown flag --no-such-flag"},
  };
  for (const auto& c : cases) {
    for (const Shell& shell : kShells) {
      SCOPED_TRACE(std::string(shell.name) + " " + c.args);
      EXPECT_EQ(run(shell.program, std::string(c.args) + " --version"), c.status) << output_;
      if (c.status == 2) {
        EXPECT_EQ(usageLine(shell), c.line) << output_;
      } else {
        EXPECT_EQ(output_.rfind(std::string(shell.name) + " ", 0), 0u) << output_;
      }
    }
  }
}

// An empty --data-dir would be the engine's default folder, the player's own save: every shell
// and mode refuses it before anything runs, and nothing is written there.
TEST_F(BothShells, AnEmptyDataFolderIsRefusedInEveryMode) {
  struct Case {
    const Shell& shell;
    const char* args;
  } cases[] = {
      {kShells[0], "--data-dir '' --mute"},
      {kShells[0], "--data-dir '' --export-save save.json"},
      {kShells[1], "play --data-dir '' --frames 2 --out out"},
      {kShells[1], "autoplay --policy idle --days 0.001 --data-dir '' --out out"},
      {kShells[1], "story --until-clears 1 --max-days 0.001 --data-dir '' --out out"},
      {kShells[1], "--data-dir '' --import-save save.json"},
  };
  std::ofstream(dir_ / "save.json") << "{}";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shell.name) + " " + c.args);
    EXPECT_EQ(run(c.shell.program, c.args), 2) << output_;
    EXPECT_EQ(usageLine(c.shell), "--data-dir DIR: the value is empty") << output_;
    EXPECT_FALSE(playersFolderTouched()) << output_;
  }
}

// A data folder that cannot be looked at gives one clear line and status 2 in both shells, for
// an export and an import alike, never an abort; a missing one has no saved game to export.
TEST_F(BothShells, AnUnreachableDataFolderIsAUsageError) {
  const std::string tooLong = (dir_ / std::string(300, 'x') / std::string(300, 'y')).string();
  std::ofstream(dir_ / "a-file") << "not a folder";
  std::ofstream(dir_ / "save.json") << "{}";
  struct Case {
    std::string dataDir;
    int status;
    const char* says;
  } cases[] = {
      {tooLong, 2, "File name too long"},
      {(dir_ / "a-file").string(), 2, "not a folder"},
      {(dir_ / "a-file" / "below").string(), 2, "Not a directory"},
      {(dir_ / "missing").string(), 1, "no saved game in"},
  };
  for (const auto& c : cases) {
    for (const Shell& shell : kShells) {
      for (const char* transfer : {"--export-save out.json", "--import-save save.json"}) {
        const bool importing = transfer[2] == 'i';
        if (importing && c.status == 1) continue;  // an import makes the missing folder
        SCOPED_TRACE(std::string(shell.name) + " " + transfer + " --data-dir " + c.dataDir.substr(0, 80));
        EXPECT_EQ(run(shell.program, std::string(transfer) + " --data-dir '" + c.dataDir + "'"), c.status)
            << output_;
        EXPECT_EQ(output_.rfind(std::string(shell.name) + ": ", 0), 0u) << output_;
        EXPECT_NE(output_.find(c.says), std::string::npos) << output_;
      }
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "out.json"));
}

}  // namespace

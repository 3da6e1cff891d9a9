#pragma once
// Runs kestrune-headless in a scratch folder of the test and reads back what it wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // A test of a table is named "Name/3": one folder, not two.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() /
           ("kestrune-headless-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) std::filesystem::remove_all(dir_);
  }

  // The exit status of `kestrune-headless ARGS`; its output goes to DIR/log.txt.
  int run(const std::string& args) {
    std::string cmd = std::string("'") + KESTRUNE_HEADLESS + "' " + args + " >>'" +
                      (dir_ / "log.txt").string() + "' 2>&1 </dev/null";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  struct UsageCase {
    const char* args;
    const char* line;
  };
  // Each run of ARGS ends at once with status 2 and one line of output that begins with LINE.
  void expectUsageErrors(std::initializer_list<UsageCase> cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.args);
      std::filesystem::remove(path("log.txt"));
      EXPECT_EQ(run(std::string(c.args) + " --out '" + path("out") + "'"), 2);
      const std::string log = readFile(path("log.txt"));
      EXPECT_EQ(log.rfind(c.line, 0), 0u) << log;
      EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
  }
  static std::string readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir_;
};

// Every key and value of a settings store file (what a saved game is).
std::map<std::string, std::string> storeRows(const std::string& file);

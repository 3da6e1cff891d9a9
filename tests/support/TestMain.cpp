// The main of every test executable that uses the engine: each test runs in an engine of its own,
// made before the fixture's SetUp and destroyed after its TearDown, so no test sees what another
// left behind and nothing is reset by hand. The executable's backend (TestBackend.h) is wired into
// each. Failed checks of programming errors stop the test.
// The data folder (XDG_DATA_HOME) is one of the process's own, removed at its end: the default
// folder is the player's, and a store open in another process (another test running beside this
// one, or a game) opens read-only here, which shows the banner that saving does not work.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "TestBackend.h"
#include "engine/base/Assert.h"
#include "engine/context/Engine.h"

namespace {

class FreshEngine : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    engine_ = std::make_unique<ke::Engine>();
    kst::wireTestBackend(*engine_);
  }
  void OnTestEnd(const ::testing::TestInfo&) override { engine_.reset(); }

 private:
  std::unique_ptr<ke::Engine> engine_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string data = (std::filesystem::temp_directory_path() / "kestrune-test-XXXXXX").string();
  if (!::mkdtemp(data.data())) {
    std::perror("cannot make a data folder for the tests");
    return 1;
  }
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  ke::setAssertionsFatal(true);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine);
  const int failed = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return failed;
}

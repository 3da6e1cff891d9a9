// The main of every test executable that uses the engine: each test runs in an engine of its own,
// made before the fixture's SetUp and destroyed after its TearDown, so no test sees what another
// left behind and nothing is reset by hand. The executable's backend (TestBackend.h) is wired into
// each. Failed checks of programming errors stop the test.
#include <gtest/gtest.h>

#include <memory>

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
  ke::setAssertionsFatal(true);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngine);
  return RUN_ALL_TESTS();
}

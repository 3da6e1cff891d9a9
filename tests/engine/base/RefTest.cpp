#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace {

struct Counted : ke::Ref {
  explicit Counted(int* deaths) : deaths_(deaths) {}
  ~Counted() override { ++*deaths_; }
  int* deaths_;
};

TEST(RefTest, AutoreleasedObjectLivesUntilTheDrainUnlessRetained) {
  int deaths = 0;
  auto* kept = ke::makeAutoreleased<Counted>(&deaths);
  auto* dropped = ke::makeAutoreleased<Counted>(&deaths);
  kept->retain();
  EXPECT_TRUE(ke::context().releasePool().contains(dropped));
  ke::context().releasePool().drain();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(kept->referenceCount(), 1u);
  kept->release();
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(ke::context().releasePool().pending(), 0u);
}

TEST(RefTest, ObjectsAutoreleasedWhileDrainingAreReleasedInTheSameDrain) {
  int deaths = 0;
  struct Chain : Counted {
    using Counted::Counted;
    ~Chain() override { ke::makeAutoreleased<Counted>(deaths_); }
  };
  ke::makeAutoreleased<Chain>(&deaths);
  ke::context().releasePool().drain();
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(ke::context().releasePool().pending(), 0u);
}

TEST(RefTest, RefPtrRetainsReleasesAndSurvivesSelfAssignment) {
  int deaths = 0;
  auto* raw = new Counted(&deaths);
  {
    ke::RefPtr<Counted> a(raw);
    raw->release();  // the creator's reference goes; a keeps it
    EXPECT_EQ(raw->referenceCount(), 1u);
    a = a.get();  // re-assigning the same object must not free it in between
    EXPECT_EQ(deaths, 0);
    ke::RefPtr<Counted> b = a;
    EXPECT_EQ(raw->referenceCount(), 2u);
    ke::RefPtr<Counted> c = std::move(b);
    EXPECT_FALSE(b);  // NOLINT(bugprone-use-after-move): a moved-from pointer is empty
    EXPECT_EQ(raw->referenceCount(), 2u);
  }
  EXPECT_EQ(deaths, 1);
}

}  // namespace

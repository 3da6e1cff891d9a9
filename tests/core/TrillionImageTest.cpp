// Game::setTrillionImg: which digit labels and unit pictures show, which unit picture each one
// gets, and where everything goes, left- and right-aligned.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CoreFixture.h"
#include "base/TextEdition.h"
#include "core/Game.h"
#include "engine/backend/Image.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"

namespace {

constexpr int kGlyph = 20;  // digit width

class TrillionImage : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    // Unit pictures of different widths, so a wrong picture shows in the layout: unit_00 (万) is
    // 30 wide, unit_01 (億) 36, unit_02 (兆) 42.
    for (int u = 0; u < 3; ++u) {
      ke::Image img;
      img.width = 30 + 6 * u;
      img.height = 24;
      img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 255);
      char name[32];
      std::snprintf(name, sizeof name, "/unit_%02d.png", u);
      ASSERT_TRUE(ke::writeImageFile(dir_.string() + name, img));
    }
    prefix_ = dir_.string() + "/unit";
    for (int k = 0; k < 3; ++k) {
      labels_[k] = ke::AtlasLabel::create("0", dir_.string() + "/no-strip.png", kGlyph, 24, '0');
      units_[k] = ke::Sprite::create();
      keepLabels_[k] = labels_[k];
      keepUnits_[k] = units_[k];
    }
    tail_ = ke::Sprite::create(dir_.string() + "/unit_02.png");  // 42 wide
    keepTail_ = tail_;
  }

  void show(const std::string& digits, bool left, bool withTail = true) {
    game_.setTrillionImg(labels_, units_, prefix_, 3, TrillionNumber(digits), left,
                         withTail ? tail_ : nullptr);
  }
  std::string visible() const {
    std::string s;
    for (int k = 0; k < 3; ++k) {
      s += labels_[k]->isVisible() ? labels_[k]->string() : "-";
      s += units_[k]->isVisible() ? "[" + units_[k]->picturePath().substr(prefix_.size()) + "]" : "";
      s += " ";
    }
    return s;
  }

  Game game_;
  std::string prefix_;
  ke::AtlasLabel* labels_[3] = {};
  ke::Sprite* units_[3] = {};
  ke::Sprite* tail_ = nullptr;
  ke::RefPtr<ke::AtlasLabel> keepLabels_[3];
  ke::RefPtr<ke::Sprite> keepUnits_[3];
  ke::RefPtr<ke::Sprite> keepTail_;
};

}  // namespace

TEST_F(TrillionImage, ShowsTheHighestLimbsWithTheirUnits) {
  struct Case {
    std::string value, shown;
  } cases[] = {
      {"123456789", "1[_01.png] 2345[_00.png] 6789 "},
      {"100000005", "1[_01.png] - 5 "},  // a zero limb inside hides its label and unit
      {"12345", "1[_00.png] 2345 - "},
      {"0", "0 - - "},  // label 0 always shows
      {"7", "7 - - "},
      {"1234567890123", "1[_02.png] 2345[_01.png] 6789[_00.png] "},  // only the three highest limbs
      // Two-digit picture numbers, across the step from one digit to two.
      {"1"
       "0002"
       "0003" +
           std::string(36, '0'),
       "1[_10.png] 2[_09.png] 3[_08.png] "},
  };
  for (const Case& c : cases) {
    show(c.value, true);
    EXPECT_EQ(visible(), c.shown) << c.value;
  }
}

TEST_F(TrillionImage, LeftAlignedRunsRightwardsFromLabelZero) {
  labels_[0]->setPosition(100, 50);
  show("123456789", true);
  EXPECT_FLOAT_EQ(units_[0]->position().x, 100 + kGlyph);      // after "1"
  EXPECT_FLOAT_EQ(labels_[1]->position().x, 120 + 36);         // after 億
  EXPECT_FLOAT_EQ(units_[1]->position().x, 156 + 4 * kGlyph);  // after "2345"
  EXPECT_FLOAT_EQ(labels_[2]->position().x, 236 + 30);         // after 万
  EXPECT_FLOAT_EQ(tail_->position().x, 266 + 4 * kGlyph);      // after the last visible element
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(labels_[k]->position().y, 50);
  EXPECT_FLOAT_EQ(tail_->position().y, 50);

  show("12345", true);
  EXPECT_FLOAT_EQ(tail_->position().x, labels_[1]->position().x + 4 * kGlyph);

  // Without a tail nothing else moves and nothing breaks.
  show("5", true, false);
  EXPECT_EQ(visible(), "5 - - ");
}

TEST_F(TrillionImage, RightAlignedRunsLeftwardsFromTheTail) {
  tail_->setPosition(500, 80);
  show("123456789", false);
  EXPECT_FLOAT_EQ(labels_[2]->position().x, 500 - 42);         // "6789" left of the tail
  EXPECT_FLOAT_EQ(units_[1]->position().x, 458 - 4 * kGlyph);  // 万 left of "6789"
  EXPECT_FLOAT_EQ(labels_[1]->position().x, 378 - 30);         // "2345" left of 万
  EXPECT_FLOAT_EQ(units_[0]->position().x, 348 - 4 * kGlyph);  // 億 left of "2345"
  EXPECT_FLOAT_EQ(labels_[0]->position().x, 268 - 36);         // "1" left of 億
  EXPECT_FLOAT_EQ(labels_[0]->position().y, 80);

  // A unit as the first element placed goes left of the tail.
  show("12345", false);
  EXPECT_FLOAT_EQ(labels_[1]->position().x, 500 - 42);
  EXPECT_FLOAT_EQ(units_[0]->position().x, 458 - 4 * kGlyph);
  EXPECT_FLOAT_EQ(labels_[0]->position().x, 378 - 30);

  // A zero limb inside: 億 goes left of "5", the element really placed before it.
  show("100000005", false);
  EXPECT_FLOAT_EQ(labels_[2]->position().x, 458);
  EXPECT_FLOAT_EQ(units_[0]->position().x, 458 - kGlyph);
  EXPECT_FLOAT_EQ(labels_[0]->position().x, 438 - 36);

  // Right alignment needs the tail: without one nothing is moved.
  labels_[0]->setPosition(1, 1);
  show("123456789", false, false);
  EXPECT_FLOAT_EQ(labels_[0]->position().x, 1);
}

TEST_F(TrillionImage, MissingElementsAreRefused) {
  ke::AtlasLabel* labels[3] = {labels_[0], nullptr, labels_[2]};
  game_.setTrillionImg(labels, units_, prefix_, 3, TrillionNumber(int64_t{42}), true, tail_);
  EXPECT_EQ(labels_[0]->string(), "0");  // untouched
  game_.setTrillionImg(nullptr, units_, prefix_, 3, TrillionNumber(int64_t{42}), true, tail_);
  game_.setTrillionImg(labels_, units_, prefix_, 0, TrillionNumber(int64_t{42}), true, tail_);
}

// The English edition shows groups of three digits, each with its short-scale unit picture from
// the EN folder beside the Chinese JP one (K is picture 00, M 01 ...).
TEST_F(TrillionImage, TheEnglishEditionShowsGroupsOfThreeWithItsOwnUnits) {
  std::filesystem::create_directories(dir_ / "JP");
  std::filesystem::create_directories(dir_ / "EN");
  for (int u = 0; u < 3; ++u) {
    ke::Image img;
    img.width = 20 + 4 * u;
    img.height = 24;
    img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 255);
    char name[32];
    std::snprintf(name, sizeof name, "/unit_%02d.png", u);
    ASSERT_TRUE(ke::writeImageFile((dir_ / "EN").string() + name, img));
    ASSERT_TRUE(ke::writeImageFile((dir_ / "JP").string() + name, img));
  }
  const std::string jp = (dir_ / "JP").string() + "/unit";
  auto shown = [&](const std::string& digits) {
    game_.setTrillionImg(labels_, units_, jp, 3, TrillionNumber(digits), true, nullptr);
    std::string s;
    for (int k = 0; k < 3; ++k) {
      s += labels_[k]->isVisible() ? labels_[k]->string() : "-";
      if (units_[k]->isVisible()) {
        const std::string& path = units_[k]->picturePath();
        s += "[" + path.substr(path.size() - std::string("EN/unit_00.png").size()) + "]";
      }
      s += " ";
    }
    return s;
  };
  setTextEdition(TextEdition::En);
  EXPECT_EQ(shown("123456789"), "123[EN/unit_01.png] 456[EN/unit_00.png] 789 ");
  EXPECT_EQ(shown("1000005"), "1[EN/unit_01.png] - 5 ");
  EXPECT_EQ(shown("12345"), "12[EN/unit_00.png] 345 - ");
  EXPECT_EQ(shown("0"), "0 - - ");
  setTextEdition(TextEdition::Zh);
  EXPECT_EQ(shown("123456789"), "1[JP/unit_01.png] 2345[JP/unit_00.png] 6789 ");
}

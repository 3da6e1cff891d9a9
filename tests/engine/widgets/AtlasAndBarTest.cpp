/*
 * Tests two widgets that draw part of a picture: a label that takes its characters from a strip of
 * glyphs, and a bar that shows a fraction of its picture. Most tests choose a renderer first,
 * start a scene, add the widget and run one frame. They then look at the null renderer's draw
 * records, or at captured pixels when the software renderer is used. Sizes and fractions are read
 * straight from the widget, with no frame run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "WidgetFixture.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/ProgressBar.h"

namespace {

using ke::AtlasLabel;
using ke::ProgressBar;
using ke::Rect;
using widgets_test::Rgba;
using widgets_test::WidgetTest;

// A strip ",-./0123456789:" of 16 x 20 glyphs; glyph i is filled with red 10 * i + 5.
class AtlasTest : public WidgetTest {
 protected:
  // Integer division steps the red once every 16 columns: x = 20 lies in cell 1 and gets 15. A red
  // value therefore tells which cell a pixel came from, up to 145 for cell 14.
  std::string strip() {
    return writePicture("number.png", 15 * 16, 20, [](int x, int) {
      return Rgba{static_cast<uint8_t>(10 * (x / 16) + 5), 0, 0, 255};
    });
  }
};

// The width is the number of characters times 16, so "12/50" is 80 wide, and an empty text still
// keeps the height of 20. The glyph count belongs to the strip, 240 / 16 = 15, not to the text.
TEST_F(AtlasTest, SizeFollowsTheTextInGlyphCells) {
  useNullRenderer();
  AtlasLabel* label = AtlasLabel::create("0000", strip(), 16, 20, ',');
  EXPECT_EQ(label->contentSize(), ke::Size(64, 20));
  EXPECT_EQ(label->glyphCount(), 15);
  label->setString("12/50");
  EXPECT_EQ(label->contentSize(), ke::Size(80, 20));
  label->setString("");
  EXPECT_EQ(label->contentSize(), ke::Size(0, 20));
}

TEST_F(AtlasTest, EachCharacterDrawsItsOwnGlyphCell) {
  ke::NullRenderer* r = useNullRenderer();
  ke::Scene* scene = startScene();
  AtlasLabel* label = AtlasLabel::create("9,:x1", strip(), 16, 20, ',');
  label->setAnchorPoint({0, 0});
  label->setPosition(100, 50);
  scene->addChild(label);
  frames(1);
  std::vector<ke::NullRenderer::DrawRecord> quads;
  for (const auto& rec : r->records()) {
    if (rec.texture.find("number.png") != std::string::npos) quads.push_back(rec);
  }
  // 'x' is not in the strip: its cell stays empty, the others land one cell apart.
  ASSERT_EQ(quads.size(), 4u);
  // A cell is the character's code less that of ',' (44): '9' is 57, so cell 13, and '1' is 49, so
  // cell 5. 'x' would be cell 76, past the 15 there are. The last x below is 100 + 4 * 16 = 164
  // because the skipped 'x' still takes up its place.
  float wantSource[] = {13 * 16, 0, 14 * 16, 5 * 16};
  float wantX[] = {100, 116, 132, 164};
  for (size_t i = 0; i < quads.size(); ++i) {
    EXPECT_EQ(quads[i].source, Rect(wantSource[i], 0, 16, 20)) << i;
    EXPECT_FLOAT_EQ(quads[i].corners[0].x, wantX[i]) << i;
    EXPECT_FLOAT_EQ(quads[i].corners[0].y, 50) << i;
    EXPECT_EQ(quads[i].filter, ke::TextureFilter::Nearest);
  }
}

TEST_F(AtlasTest, DrawnPixelsComeFromTheRightCells) {
  ASSERT_TRUE(useSoftwareRenderer(320, 240));
  ke::Scene* scene = startScene();
  AtlasLabel* label = AtlasLabel::create("09", strip(), 16, 20, ',');
  label->setAnchorPoint({0, 0});
  label->setPosition(40, 40);
  scene->addChild(label);
  frames(1);
  ASSERT_TRUE(capture());
  // Both samples are taken in the middle of a cell, 40 + 8 and 40 + 16 + 8, away from the edges.
  // '0' is cell 4 and '9' cell 13.
  EXPECT_TRUE(widgets_test::near(at(48, 50), 10 * 4 + 5, 0, 0, 2)) << widgets_test::show(at(48, 50));
  EXPECT_TRUE(widgets_test::near(at(64, 50), 10 * 13 + 5, 0, 0, 2)) << widgets_test::show(at(64, 50));
}

TEST_F(AtlasTest, MissingStripDrawsNothingButKeepsItsSize) {
  ke::NullRenderer* r = useNullRenderer();
  ke::Scene* scene = startScene();
  AtlasLabel* label = AtlasLabel::create("123", "UI/number/none.png", 16, 20, ',');
  ASSERT_NE(label, nullptr);
  scene->addChild(label);
  frames(1);
  // The size comes from the cell size given to create(), 3 * 16, so layout does not depend on the
  // picture loading.
  EXPECT_EQ(label->contentSize(), ke::Size(48, 20));
  EXPECT_EQ(label->glyphCount(), 0);
  for (const auto& rec : r->records()) EXPECT_EQ(rec.texture.find("none.png"), std::string::npos);
}

// The wanted rectangles are fractions of the picture. An axis with rate 0 stays full; one with
// rate 1 is as long as the percentage, centred on the midpoint and then slid to fit. With midpoint
// 0.1 and 60 %, the start 0.1 - 0.3 = -0.2 becomes 0. Not-a-number counts as 0 %.
TEST_F(WidgetTest, ProgressBarShowsThePartItsSettingsAsk) {
  useNullRenderer();
  std::string pic = solidPicture("gauge.png", 100, 20, {255, 0, 0, 255});
  ProgressBar* bar = ProgressBar::create(pic);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->contentSize(), ke::Size(100, 20));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    ke::Vec2 mid, rate;
    float percent;
    Rect want;
  } cases[] = {
      {{0, 0.5f}, {1, 0}, 50, {0, 0, 0.5f, 1}},       // fills from the left
      {{1, 0.5f}, {1, 0}, 25, {0.75f, 0, 0.25f, 1}},  // from the right
      {{0.5f, 0.5f}, {1, 1}, 50, {0.25f, 0.25f, 0.5f, 0.5f}},
      {{0, 0}, {0, 1}, 30, {0, 0, 1, 0.3f}},        // from the bottom
      {{0.1f, 0.5f}, {1, 0}, 60, {0, 0, 0.6f, 1}},  // slid back inside the picture
      {{0, 0.5f}, {1, 0}, 150, {0, 0, 1, 1}},       // clamped to 100 %
      {{0, 0.5f}, {1, 0}, -5, {0, 0, 0, 1}},        // clamped to 0 %
      {{0, 0.5f}, {1, 0}, nan, {0, 0, 0, 1}},
  };
  // One bar serves all the cases, so each sets all three values and nothing carries over from the
  // case before.
  for (const auto& c : cases) {
    bar->setMidpoint(c.mid);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percent);
    Rect got = bar->shownFraction();
    EXPECT_NEAR(got.origin.x, c.want.origin.x, 1e-5) << c.percent;
    EXPECT_NEAR(got.origin.y, c.want.origin.y, 1e-5) << c.percent;
    EXPECT_NEAR(got.size.width, c.want.size.width, 1e-5) << c.percent;
    EXPECT_NEAR(got.size.height, c.want.size.height, 1e-5) << c.percent;
  }
}

TEST_F(WidgetTest, HalfFullBarDrawsTheLeftHalfOfItsPicture) {
  ke::NullRenderer* r = useNullRenderer();
  ke::Scene* scene = startScene();
  std::string pic = solidPicture("gauge.png", 100, 20, {255, 0, 0, 255});
  ProgressBar* bar = ProgressBar::create(pic);
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(50);
  bar->setPosition(200, 300);  // centred there
  scene->addChild(bar);
  frames(1);
  // Points into the renderer's own records, so it must not be used after clearRecords() below.
  const ke::NullRenderer::DrawRecord* quad = nullptr;
  for (const auto& rec : r->records()) {
    if (rec.texture.find("gauge.png") != std::string::npos) quad = &rec;
  }
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->source, Rect(0, 0, 50, 20));
  // The whole bar, centred at (200, 300), spans 150 to 250 and 290 to 310. At half it ends at x =
  // 200: the shown part keeps its place and is not centred again.
  EXPECT_FLOAT_EQ(quad->corners[0].x, 150);
  EXPECT_FLOAT_EQ(quad->corners[0].y, 290);
  EXPECT_FLOAT_EQ(quad->corners[2].x, 200);
  EXPECT_FLOAT_EQ(quad->corners[2].y, 310);

  bar->setPercentage(0);
  // Drops the half bar's record, so the search below sees only the frame drawn at 0 %, where the
  // bar must give no quad at all.
  r->clearRecords();
  frames(1);
  for (const auto& rec : r->records()) EXPECT_EQ(rec.texture.find("gauge.png"), std::string::npos);
}

TEST_F(WidgetTest, ProgressBarWithoutPictureIsHarmless) {
  useNullRenderer();
  ke::Scene* scene = startScene();
  ProgressBar* bar = ProgressBar::create("Game/none.png");
  ASSERT_NE(bar, nullptr);
  bar->setPercentage(70);
  scene->addChild(bar);
  frames(1);
  EXPECT_FLOAT_EQ(bar->percentage(), 70);
  // The cast selects the overload that takes a sprite. A null sprite still gives a bar that can be
  // added to a scene and run through a frame.
  ProgressBar* none = ProgressBar::create(static_cast<ke::Sprite*>(nullptr));
  ASSERT_NE(none, nullptr);
  scene->addChild(none);
  frames(1);
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "WidgetFixture.h"
#include "engine/backend/sdl2/SdlTextRasterizer.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/Label.h"

namespace {

using ke::Label;
using widgets_test::Rgba;
using widgets_test::WidgetTest;

const char* kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";

// The most opaque pixel in a letter's columns of composed label pixels.
Rgba inkOf(const Label* label, int index) {
  std::vector<uint8_t> px = label->composePixels();
  int w = static_cast<int>(label->contentSize().width);
  int h = static_cast<int>(label->contentSize().height);
  // Letter columns are not exposed one by one; find them through the rasteriser's layout.
  ke::TextMask m = ke::context().fonts().rasterize(label->fontPath(), label->fontSize(), label->string(),
                                                   label->alignment());
  const ke::TextLetter& l = m.letters.at(static_cast<size_t>(index));
  Rgba best;
  for (int y = l.y0; y < std::min(h, l.y1); ++y) {
    for (int x = l.x0; x < std::min(w, l.x1); ++x) {
      const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      if (p[3] > best.a) best = {p[0], p[1], p[2], p[3]};
    }
  }
  return best;
}

// A label that was drawn rasterises every new text with its layout: its size and pixels are those
// of a new label with the same text, whatever it showed before.
TEST_F(WidgetTest, ADrawnLabelsNewTextHasTheNewLabelsPixels) {
  const char* texts[] = {"1億2880万", "勇者米共\n勇", "", "AVAWAY 12,345", "9"};
  Label* drawn = Label::create("0", kFont, 23);
  (void)drawn->composePixels();
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    drawn->setString(text);
    Label* fresh = Label::create(text, kFont, 23);
    EXPECT_EQ(drawn->contentSize().width, fresh->contentSize().width);
    EXPECT_EQ(drawn->contentSize().height, fresh->contentSize().height);
    EXPECT_EQ(drawn->composePixels(), fresh->composePixels());
  }
}

TEST_F(WidgetTest, LabelSizeGrowsWithTextAndPointSize) {
  Label* a = Label::create("勇者", kFont, 20);
  Label* longer = Label::create("勇者米共", kFont, 20);
  Label* bigger = Label::create("勇者", kFont, 40);
  ASSERT_GT(a->contentSize().width, 0);
  EXPECT_GT(longer->contentSize().width, a->contentSize().width * 1.8f);
  EXPECT_EQ(longer->contentSize().height, a->contentSize().height);
  EXPECT_GT(bigger->contentSize().width, a->contentSize().width * 1.8f);
  EXPECT_GT(bigger->contentSize().height, a->contentSize().height * 1.8f);

  a->setString("勇者米共");
  EXPECT_EQ(a->contentSize(), longer->contentSize());
  a->setFontSize(40.9f);  // whole points
  EXPECT_EQ(a->fontSize(), 40);
  EXPECT_GT(a->contentSize().width, longer->contentSize().width * 1.8f);

  Label* two = Label::create("勇者\n米", kFont, 20);
  EXPECT_EQ(two->contentSize().width, Label::create("勇者", kFont, 20)->contentSize().width);
  EXPECT_GT(two->contentSize().height, Label::create("勇", kFont, 20)->contentSize().height * 1.8f);

  Label* empty = Label::create("", kFont, 20);
  EXPECT_EQ(empty->contentSize(), ke::Size(0, 0));
  EXPECT_EQ(empty->letterCount(), 0);
}

// Counts what the labels ask of the fonts, passing every question on to the SDL rasterizer.
class CountingRasterizer : public ke::SdlTextRasterizer {
 public:
  explicit CountingRasterizer(int& questions) : questions_(questions) {}
  int lineWidth(ke::RasterFont* font, const std::string& utf8) override {
    ++questions_;
    return SdlTextRasterizer::lineWidth(font, utf8);
  }
  int advance(ke::RasterFont* font, uint32_t codepoint) override {
    ++questions_;
    return SdlTextRasterizer::advance(font, codepoint);
  }
  bool drawLine(ke::RasterFont* font, const std::string& utf8, std::vector<uint8_t>& alpha, int& width,
                int& height) override {
    ++questions_;
    return SdlTextRasterizer::drawLine(font, utf8, alpha, width, height);
  }

 private:
  int& questions_;
};

// A label's text is laid out when something reads the label, not when it is set: a run that draws
// nothing pays nothing for the texts it changes, and every reader of the label (its size, anchor,
// bounding box, hit test, letters, line height) gets what a label laid out at once gives.
TEST_F(WidgetTest, ALabelIsLaidOutOnlyWhenSomethingReadsIt) {
  int questions = 0;
  ke::context().fonts().setRasterizer(std::make_unique<CountingRasterizer>(questions));
  struct Restore {
    ~Restore() { ke::context().fonts().setRasterizer(std::make_unique<ke::SdlTextRasterizer>()); }
  } restore;

  Label* unread = Label::create("0", kFont, 23);
  for (int coins = 1; coins < 200; ++coins) unread->setString(std::to_string(coins) + "万");
  unread->setFontSize(30);
  EXPECT_EQ(questions, 0);

  const char* text = "勇者 米共";
  Label* fresh = Label::create(text, kFont, 30);
  const ke::Size size = fresh->contentSize();
  ASSERT_GT(size.width, 0);
  ASSERT_GT(questions, 0);

  using Read = std::function<void(Label*, const Label*)>;
  const std::pair<const char*, Read> readers[] = {
      {"contentSize", [](Label* l, const Label* f) { EXPECT_EQ(l->contentSize(), f->contentSize()); }},
      {"anchorPointInPoints",
       [](Label* l, const Label* f) { EXPECT_EQ(l->anchorPointInPoints(), f->anchorPointInPoints()); }},
      {"boundingBox", [](Label* l, const Label* f) { EXPECT_EQ(l->boundingBox(), f->boundingBox()); }},
      {"nodeToParentTransform",
       [](Label* l, const Label* f) {
         EXPECT_EQ(l->nodeToParentTransform().apply({0, 0}), f->nodeToParentTransform().apply({0, 0}));
       }},
      {"hitTest",
       [](Label* l, const Label* f) {
         const ke::Vec2 insideRightEdge(f->contentSize().width / 2 - 1, 0);
         EXPECT_TRUE(l->hitTest(insideRightEdge));
         EXPECT_EQ(l->hitTest(insideRightEdge), f->hitTest(insideRightEdge));
       }},
      {"letterCount", [](Label* l, const Label* f) { EXPECT_EQ(l->letterCount(), f->letterCount()); }},
      {"hasGlyphAt",
       [](Label* l, const Label*) {
         EXPECT_TRUE(l->hasGlyphAt(3));
         EXPECT_FALSE(l->hasGlyphAt(2));
       }},
      {"setLetterColor",
       [](Label* l, const Label*) {
         EXPECT_TRUE(l->setLetterColor(3, {255, 0, 0}));
       }},
      {"lineHeight", [](Label* l, const Label* f) { EXPECT_EQ(l->lineHeight(), f->lineHeight()); }},
      {"composePixels", [](Label* l, const Label* f) { EXPECT_EQ(l->composePixels(), f->composePixels()); }},
  };
  for (const auto& [name, read] : readers) {
    SCOPED_TRACE(name);
    Label* label = Label::create("0", kFont, 23);
    label->setPosition(0, 0);
    label->setString(text);
    label->setFontSize(30);
    read(label, fresh);
    EXPECT_EQ(label->contentSize(), size);
  }

  // A size set by hand after a new text stays; the letters are still those of the text.
  Label* sized = Label::create("0", kFont, 30);
  sized->setString(text);
  sized->setContentSize(ke::Size(10, 10));
  EXPECT_EQ(sized->letterCount(), 5);
  EXPECT_EQ(sized->contentSize(), ke::Size(10, 10));
  // Colours set before another size stay with their letters; a new text clears them.
  sized->setLetterColor(0, {255, 0, 0});
  sized->setFontSize(40);
  EXPECT_EQ(sized->letterColor(0), (ke::Color3B{255, 0, 0}));
  sized->setString("米共");
  EXPECT_EQ(sized->letterColor(0), ke::Color3B::white());
}

TEST_F(WidgetTest, LetterCountIsInCharactersNotBytes) {
  struct Case {
    const char* text;
    int letters;
  } cases[] = {{"abc", 3}, {"勇者", 2}, {"Lv.5   勇者", 9}, {"[勇者米＊共]打倒了魔王！", 13}, {"a\nb", 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(Label::create(c.text, kFont, 20)->letterCount(), c.letters) << c.text;
  }
}

TEST_F(WidgetTest, LetterColoursTakeCharacterIndicesAndSkipSpaces) {
  Label* label = Label::create("勇者 米共", kFont, 24);
  label->setColor({0, 191, 255});
  EXPECT_TRUE(label->setLetterColor(1, {157, 255, 0}));   // 者, three bytes in
  EXPECT_FALSE(label->setLetterColor(2, {157, 255, 0}));  // the space has no glyph
  EXPECT_TRUE(label->setLetterColor(3, {157, 255, 0}));   // 米
  EXPECT_FALSE(label->setLetterColor(5, {157, 255, 0}));  // past the end
  EXPECT_FALSE(label->setLetterColor(-1, {157, 255, 0}));
  EXPECT_EQ(label->letterColor(2), (ke::Color3B{0, 191, 255}));

  // The coloured letters show exactly their colour, the others the label's.
  Rgba first = inkOf(label, 0), second = inkOf(label, 1), third = inkOf(label, 3), last = inkOf(label, 4);
  EXPECT_GT(first.a, 200);
  EXPECT_TRUE(widgets_test::near(first, 0, 191, 255, 0)) << widgets_test::show(first);
  EXPECT_TRUE(widgets_test::near(second, 157, 255, 0, 0)) << widgets_test::show(second);
  EXPECT_TRUE(widgets_test::near(third, 157, 255, 0, 0)) << widgets_test::show(third);
  EXPECT_TRUE(widgets_test::near(last, 0, 191, 255, 0)) << widgets_test::show(last);
}

TEST_F(WidgetTest, SameStringKeepsLetterColoursNewStringClearsThem) {
  Label* label = Label::create("勇者", kFont, 24);
  label->setLetterColor(0, {255, 0, 0});
  label->setString("勇者");
  EXPECT_EQ(label->letterColor(0), (ke::Color3B{255, 0, 0}));
  label->setString("勇者!");
  EXPECT_EQ(label->letterColor(0), ke::Color3B::white());
}

// The label as the screen shows it: main colour, one word in a second colour, under a parent
// that fades it to half.
TEST_F(WidgetTest, LabelDrawsItsLetterColoursOnScreen) {
  ASSERT_TRUE(useSoftwareRenderer(320, 240));
  ke::Scene* scene = startScene();
  auto* holder = ke::Node::create();
  holder->setCascadeOpacityEnabled(true);
  scene->addChild(holder);
  Label* label = Label::create("勇勇 者者", kFont, 48);
  label->setColor({255, 255, 255});
  label->setLetterColor(3, {255, 0, 0});
  label->setLetterColor(4, {255, 0, 0});
  label->setAnchorPoint({0, 0});
  label->setPosition(10, 100);
  holder->addChild(label);
  frames(1);
  ASSERT_TRUE(capture());
  ke::TextMask m = ke::context().fonts().rasterize(kFont, 48, "勇勇 者者");
  // Count clearly white and clearly red pixels over each word's columns.
  auto count = [&](int letter, bool wantRed) {
    const auto& l = m.letters[static_cast<size_t>(letter)];
    int n = 0;
    for (int x = l.x0; x < l.x1; ++x) {
      for (int y = 0; y < m.height; ++y) {
        Rgba c = at(10.0f + x + 0.5f, 100.0f + (m.height - 1 - y) + 0.5f);
        bool red = c.r > 200 && c.g < 60 && c.b < 60;
        bool white = c.r > 200 && c.g > 200 && c.b > 200;
        n += wantRed ? red : white;
      }
    }
    return n;
  };
  EXPECT_GT(count(0, false), 50);
  EXPECT_EQ(count(0, true), 0);
  EXPECT_GT(count(4, true), 50);
  EXPECT_EQ(count(4, false), 0);

  holder->setOpacity(128);
  frames(1);
  ASSERT_TRUE(capture());
  EXPECT_EQ(count(4, true), 0);  // half-faded red on black is no longer bright red
}

TEST_F(WidgetTest, LabelIsRasterisedAtTheOutputsPixelSize) {
  // A 1280-wide output shows the 640-wide design at two pixels a unit.
  auto r = std::make_unique<ke::NullRenderer>(1280, 1920);
  ke::NullRenderer* null = r.get();
  runner().setViewSize(ke::Size(1280, 1920));
  runner().setRenderer(std::move(r));
  ke::Scene* scene = startScene();
  Label* label = Label::create("勇者 Lv.5", kFont, 20);
  scene->addChild(label);
  frames(1);
  const ke::Texture* drawn = nullptr;
  for (const auto& rec : null->records()) {
    if (rec.texture == "#pixels") drawn = rec.textureObject;
  }
  ASSERT_NE(drawn, nullptr);
  EXPECT_NEAR(drawn->width(), 2 * label->contentSize().width, 4);
  EXPECT_NEAR(drawn->height(), 2 * label->contentSize().height, 4);
  EXPECT_EQ(label->fontSize(), 20);  // the label itself keeps its size
}

}  // namespace

#pragma once
// Text of one or more lines, one text label per line stacked top to bottom, laid out as a block
// with its own anchor point and horizontal alignment. Text in square brackets can be drawn in a
// second colour (the brackets are not shown). The node's own anchor and size are not used: its
// position is where the block's anchor point lies.
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Label.h"

class CustomLabel : public ke::Node {
 public:
  static CustomLabel* create(const std::string& text, const std::string& fontFile, int fontSize,
                             float lineSpacing);
  bool setup(const std::string& text, const std::string& fontFile, int fontSize, float lineSpacing);

  void setString(const std::string& text, bool refreshNow);
  void setColor(ke::Color3B color) override;
  void setSecondaryColor(ke::Color3B color, bool refreshNow);
  // 0 left, 1 centre, 2 right; other values are kept and move nothing.
  void setAlignment(int alignment, bool refreshNow);
  // The block's anchor (not the node's own).
  void setAnchorPoint(ke::Vec2 point, bool refreshNow);
  void setAnchorPoint(ke::Vec2 point) override { setAnchorPoint(point, true); }
  void setSystemFontSize(float size);
  void refresh();
  void drawSecondaryColor();

  const std::string& getString() const { return text; }
  const std::vector<ke::Label*>& getLines() const { return lines; }
  float getMaxLineWidth() const { return maxLineWidth; }
  float getTotalHeight() const { return totalHeight; }

  // The lines of a text as the block shows them: no empty line after a final newline.
  static std::vector<std::string> splitLines(const std::string& text);
  // One line with its bracket markup applied: the text shown and the letter indices (characters
  // of the shown text) drawn in the second colour.
  struct Markup {
    std::string shown;
    std::vector<int> secondaryLetters;
  };
  static Markup parseBrackets(const std::string& line);

  std::string text;
  std::string fontFile;
  int fontSize = 0;
  ke::Vec2 anchor{0.5f, 0.5f};
  int alignment = 0;
  ke::Color3B color = ke::Color3B::white();
  float lineSpacing = 0;
  float maxLineWidth = 0;
  float totalHeight = 0;
  bool hasSecondaryColor = false;
  ke::Color3B secondaryColor = ke::Color3B::white();
  std::vector<ke::Label*> lines;  // children at z-order 10
};

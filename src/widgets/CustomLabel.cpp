/*
 * Turns a text into one child label per line and places them as a block around the node's
 * position. setString() rebuilds the children, setAlignment() sets the lines' own anchors, and
 * refresh() strips the bracket markup, measures the lines and positions them. Setters called with
 * refreshNow false leave the old layout in place until refresh() runs, which allows several
 * changes to share one layout pass.
 */
#include "widgets/CustomLabel.h"

#include <algorithm>
#include <new>

CustomLabel* CustomLabel::create(const std::string& text, const std::string& fontFile, int fontSize,
                                 float lineSpacing) {
  auto* label = new (std::nothrow) CustomLabel();
  if (!label) return nullptr;
  if (!label->init()) {
    delete label;
    return nullptr;
  }
  label->setup(text, fontFile, fontSize, lineSpacing);
  label->autorelease();
  return label;
}

bool CustomLabel::setup(const std::string& newText, const std::string& font, int size, float spacing) {
  // Font, size and colour must be set before setString(), which creates the line labels from them.
  fontFile = font;
  fontSize = size;
  lineSpacing = spacing;
  anchor = {0.5f, 0.5f};
  alignment = 0;
  color = ke::Color3B::white();
  // The text starts empty, so the first setString always builds the lines.
  text.clear();
  setString(newText, true);
  return true;
}

// Empty lines in the middle are kept and take up a row: "a\n\nb" gives "a", "" and "b". An empty
// text gives no lines at all.
std::vector<std::string> CustomLabel::splitLines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    const size_t nl = text.find('\n', start);
    if (nl == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return out;
}

namespace {
// Bytes of the UTF-8 character whose lead byte is `lead`; stray continuation bytes count alone.
size_t utf8Length(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}
}  // namespace

// Works in two passes, bytes for the shown text and characters for the indices: "a[bc]d" gives
// "abcd" with letters 1 and 2. A '[' inside an open pair and a ']' without one are shown as
// ordinary letters; an unclosed '[' marks the rest of the line.
CustomLabel::Markup CustomLabel::parseBrackets(const std::string& line) {
  Markup m;
  m.shown.reserve(line.size());
  bool open = false;
  for (char c : line) {
    if (c == '[' && !open) {
      open = true;
    } else if (c == ']' && open) {
      open = false;
    } else {
      m.shown.push_back(c);
    }
  }
  // Indices count characters of the original line, brackets included, minus the brackets
  // dropped so far: the index of the letter in the shown text.
  open = false;
  int index = 0, dropped = 0;
  for (size_t i = 0; i < line.size(); ++index) {
    const auto lead = static_cast<unsigned char>(line[i]);
    // A character cut off at the end of the line counts with the bytes that are left, so the step
    // never passes the end.
    const size_t len = std::min(utf8Length(lead), line.size() - i);
    if (lead == '[' && !open) {
      open = true;
      ++dropped;
    } else if (lead == ']' && open) {
      ++dropped;
      open = false;
    } else if (open) {
      m.secondaryLetters.push_back(index - dropped);
    }
    i += len;
  }
  return m;
}

void CustomLabel::setString(const std::string& newText, bool refreshNow) {
  // The same text returns before any layout, even with refreshNow set.
  if (newText == text) return;
  text = newText;
  while (!lines.empty()) {
    ke::Label* line = lines.back();
    lines.pop_back();
    removeChild(line, true);
  }
  for (const std::string& part : splitLines(text)) {
    ke::Label* line = ke::Label::create(part, fontFile, static_cast<float>(fontSize), ke::TextAlign::Left);
    // A line whose label can't be created is skipped, so `lines` never holds null and the loops
    // over it need no check.
    if (!line) continue;
    line->setAnchorPoint({0.5f, 0});
    line->setColor(color);
    addChild(line, 10);
    lines.push_back(line);
  }
  // Gives the new labels the anchor of the current alignment; with a value outside 0 to 2 they
  // keep the centred anchor set above.
  setAlignment(alignment, false);
  if (refreshNow) refresh();
}

void CustomLabel::setColor(ke::Color3B c) {
  color = c;
  for (ke::Label* line : lines) line->setColor(c);
}

void CustomLabel::setSecondaryColor(ke::Color3B c, bool refreshNow) {
  hasSecondaryColor = true;
  secondaryColor = c;
  if (refreshNow) refresh();
}

void CustomLabel::setAlignment(int value, bool refreshNow) {
  alignment = value;
  ke::Vec2 lineAnchor;
  switch (alignment) {
    case 0:
      lineAnchor = {0, 0};
      break;
    case 1:
      lineAnchor = {0.5f, 0};
      break;
    case 2:
      lineAnchor = {1, 0};
      break;
    default:
      if (refreshNow) refresh();
      return;
  }
  for (ke::Label* line : lines) line->setAnchorPoint(lineAnchor);
  if (refreshNow) refresh();
}

void CustomLabel::setAnchorPoint(ke::Vec2 point, bool refreshNow) {
  anchor = point;
  if (refreshNow) refresh();
}

void CustomLabel::setSystemFontSize(float size) {
  // The fraction is dropped, so 20.7 becomes 20. The lines keep their positions until the next
  // refresh().
  fontSize = static_cast<int>(size);
  for (ke::Label* line : lines) line->setFontSize(static_cast<float>(fontSize));
}

void CustomLabel::drawSecondaryColor() {
  for (ke::Label* line : lines) {
    const Markup markup = parseBrackets(line->string());
    line->setString(markup.shown);
    for (int letter : markup.secondaryLetters) {
      if (line->hasGlyphAt(letter)) line->setLetterColor(letter, secondaryColor);
    }
  }
}

void CustomLabel::refresh() {
  // Must come before measuring, or the brackets would count towards the line widths.
  if (hasSecondaryColor) drawSecondaryColor();

  const size_t n = lines.size();
  maxLineWidth = 0;
  totalHeight = 0;
  ke::Vec2 pos;
  // Goes from the bottom line at y 0 upwards, adding the height of the line below and the spacing.
  // Three lines of height 20 with spacing 5 lie at 50, 25 and 0, and the total height is 70.
  for (size_t k = n; k-- > 0;) {
    if (k + 1 < n) {
      pos += ke::Vec2(0, lines[k + 1]->contentSize().height + lineSpacing);
    }
    lines[k]->setPosition(pos);
  }
  for (size_t k = 0; k < n; ++k) {
    maxLineWidth = std::max(maxLineWidth, lines[k]->contentSize().width);
    totalHeight += lines[k]->contentSize().height;
  }
  if (n > 1) totalHeight += lineSpacing * static_cast<float>(n - 1);

  // Moves the lines' shared x so that the block's anchor falls on the node's position. For a width
  // of 100 and anchor x 0.5 this is -50 for left, 0 for centre and 50 for right, matching the
  // anchors from setAlignment().
  float dx = 0;
  switch (alignment) {
    case 0:
      dx = -maxLineWidth * anchor.x;
      break;
    case 1:
      dx = maxLineWidth * (0.5f - anchor.x);
      break;
    case 2:
      dx = maxLineWidth * (1 - anchor.x);
      break;
    default:
      break;
  }
  const float dy = -totalHeight * anchor.y;
  for (ke::Label* line : lines) line->setPosition(line->position() + ke::Vec2(dx, dy));
}

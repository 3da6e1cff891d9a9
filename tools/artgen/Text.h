#pragma once
// Captions in the CJK font the engine falls back to (Noto Sans CJK through fontconfig, bold
// when installed). Text is rendered large and then fitted into the box the caption must fill,
// so a caption never spills out of its button whatever its length.
#include <string>

#include "Canvas.h"

namespace artgen {

bool initFonts();   // false when fontconfig finds no usable face
void closeFonts();  // closes every cached face (before the generator exits)
const std::string& fontFile();

// Renders one line of text (UTF-8) at `px` pixels; an empty canvas when nothing can be drawn.
Canvas renderText(const std::string& utf8, int px, Rgba color, Rgba outline = rgb(0, 0, 0, 0),
                  int outlinePx = 0);

enum class Align { Left, Centre, Right };

// Draws the text scaled to fit inside the box (never enlarged past `px`), centred vertically.
void drawText(Canvas& c, const std::string& utf8, float x, float y, float w, float h, Rgba color,
              Rgba outline = rgb(0, 0, 0, 0), int outlinePx = 0, Align align = Align::Centre, int px = 0);

// Draws the text's ink stretched to fill the box exactly (digit cells: bold, evenly spaced).
void drawTextFilled(Canvas& c, const std::string& utf8, float x, float y, float w, float h, Rgba color,
                    Rgba outline = rgb(0, 0, 0, 0), int outlinePx = 0);

}  // namespace artgen

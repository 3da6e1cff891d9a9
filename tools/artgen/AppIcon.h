#pragma once
// The game's icon for desktop menus and for the web page (its home-screen icon), drawn at each size
// asked for (not scaled from one picture, so the small sizes stay crisp). It is not a game
// resource: the game never loads it.
#include <string>

namespace artgen {

class Canvas;

// Draws the icon to fill the canvas (a square of any size).
void drawAppIcon(Canvas& c);

// Writes DIR/NxN/apps/kestrune.png for every size of the icon theme; false when one failed.
bool writeAppIcons(const std::string& dir);

// Writes DIR/icon-192.png and DIR/icon-512.png, the sizes a web app's manifest names; false when
// one failed.
bool writeWebIcons(const std::string& dir);

}  // namespace artgen

#pragma once
// Where the game's view sits inside a window of any size. The design is 640 x 960; the screens
// are laid out once, at launch, for the design aspect (2:3 on a phone, 3:4 on a tablet), so a
// window of any other aspect shows the view as large as fits, centred, and the rest stays black.
namespace platform {

struct ViewRect {
  int x = 0, y = 0, width = 0, height = 0;  // window pixels, from the top-left
  bool operator==(const ViewRect&) const = default;
};

// Height / width of the screen the game lays out for: 3:2 on a phone, 4:3 on a tablet.
double designAspect(bool tablet);

// The largest rectangle of exactly `heightOverWidth` inside the window, centred.
ViewRect letterboxToAspect(int windowWidth, int windowHeight, double heightOverWidth);

// The browser's view: a phone's viewport (portrait) is filled, its visible height following its
// aspect from the design's 3:2 up to kTallestPhoneAspect (beyond that bars above and below); a
// tablet's is 4:3 as in a window. The aspect is chosen once, at launch, from the viewport.
inline constexpr double kTallestPhoneAspect = 2.2;
double viewAspectFor(int viewportWidth, int viewportHeight, bool tablet);
// A viewport wide enough for the tablet layout (nearer to 4:3 than to 3:2, or wider).
bool prefersTablet(int viewportWidth, int viewportHeight);

// A window size for a first start: the design aspect at most `maxHeight` high (most of the
// screen), never larger than the 960 design pixels are high.
void initialWindowSize(int screenHeight, bool tablet, int& width, int& height);

}  // namespace platform

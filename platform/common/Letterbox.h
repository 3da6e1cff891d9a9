#pragma once
// Where the game's view sits inside a window of any size. The design is 640 x 960; a phone shows
// the full design width and as much height as the window's aspect gives (up to a very tall
// 9:20), a tablet the full design height and as much width as it gives (up to square). Outside
// those aspects the view keeps the nearest allowed one and the rest of the window stays black.
namespace platform {

struct ViewRect {
  int x = 0, y = 0, width = 0, height = 0;  // window pixels, from the top-left
  bool operator==(const ViewRect&) const = default;
};

ViewRect letterbox(int windowWidth, int windowHeight, bool tablet);
// The largest rectangle of exactly `heightOverWidth` inside the window, centred. Once the game has
// laid its screens out for a visible area, a resized window keeps that aspect and grows bars.
ViewRect letterboxToAspect(int windowWidth, int windowHeight, double heightOverWidth);

// A window size for a first start: the design aspect (2:3 on a phone, 3:4 on a tablet) at most
// `maxHeight` high (most of the screen), never larger than the 960 design pixels are high.
void initialWindowSize(int screenHeight, bool tablet, int& width, int& height);

}  // namespace platform

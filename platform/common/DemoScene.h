#pragma once
// The engine demo: rotated and tinted sprites, a Chinese label with two coloured words, a digit
// atlas, a clipped scroll view and a half-full progress bar. Its pictures are drawn in code (the
// digit strip is written to a file in `scratchDir` first, as the atlas label reads pictures by
// path). Layout, in design units on 640 x 960, is fixed so tests can check chosen pixels.
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace ke {
class Scene;
}

namespace demo {

// Places of the demo, for tests that read the picture.
inline constexpr ke::Color3B kBackground{24, 32, 64};
inline constexpr ke::Vec2 kRedSprite{140, 640};    // rotated 30 degrees, tinted red
inline constexpr ke::Vec2 kGreenSprite{320, 640};  // rotated -45 degrees, tinted green
inline constexpr ke::Vec2 kBlueSprite{500, 640};   // scaled 1.25, tinted blue
inline constexpr ke::Vec2 kLabel{320, 820};
inline constexpr ke::Vec2 kAtlas{320, 480};
inline constexpr ke::Vec2 kBar{320, 360};  // 400 x 40, 50 %: left half filled
inline constexpr ke::Color3B kBarFill{255, 160, 0};
inline constexpr ke::Color3B kBarTrack{90, 90, 90};
inline constexpr ke::Rect kScrollView{40, 60, 560, 200};  // container scrolled left by 300
inline constexpr float kScrollOffset = -300;

// An extra picture to load by resource path (to show how a missing one is handled); "" for none.
ke::Scene* createDemoScene(const std::string& scratchDir, const std::string& extraPicture = "");

// The colour of the i-th square inside the scroll view.
ke::Color3B squareColor(int i);

}  // namespace demo

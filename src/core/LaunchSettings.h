#pragma once
// What the game sets at launch, before its first scene: the design resolution 640 x 960 with the
// device's fit policy (phones fix the width, tablets the height), a frame every 1/60 s and the
// resource search path "hd". AppDelegate::onLaunch and the shells' own launchers all call this, so
// a screen started from a shell flag is laid out exactly as in the game.

inline constexpr float DESIGN_WIDTH = 640;
inline constexpr float DESIGN_HEIGHT = 960;
inline constexpr double FRAME_INTERVAL = 1.0 / 60.0;
inline constexpr const char* RESOURCE_SEARCH_PATH = "hd";

void applyLaunchSettings(bool tablet);

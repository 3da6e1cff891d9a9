#pragma once
// How a shell starts a tower on its own (the --tower family of flags): which tower, how far up,
// how strong. Read from the flags by platform::towerSetup (ShellCore.h), played by TowerLaunch
// (platform/players).
#include <string>

struct TowerPlaySetup {
  int tower = 0;
  int topFloor = 0;  // 0 keeps the saved floor
  // 0 keeps the saved level; < 0 (the shells' default) raises it to the tower's default level.
  int heroLevel = 0;
  // > 0 hires every companion job at this level; 0 keeps the save; < 0 (the shells' default)
  // raises every job to the tower's default level.
  int companionLevel = 0;
  bool autoPlay = false;  // a bot taps the highest floor and follows it
  std::string coins;      // decimal digits of the coins to hold; empty keeps the saved coins
  int summonLevel = 0;    // > 0 buys every summon at this level
};

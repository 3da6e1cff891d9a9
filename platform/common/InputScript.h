#pragma once
// Scripted input for a shell: one event a line, each going in before the frame it names (frames
// count from 1, as --taps counts them), at design points with y from the bottom:
//
//   # press and hold the hero's level-up for two seconds, then scroll the shop
//   30 down 560,180
//   150 up 560,180
//   200 down 320,300
//   201 move 320,400
//   230 up 320,700
//   260 back
//
// "down", "move" and "up" take X,Y; "cancel" ends the finger where it is; "back" is the back key.
// Lines may be blank or start with '#'. Frames never go back, a finger goes down only when none is
// down, and "move", "up" and "cancel" need one down. A file that breaks a rule is refused whole,
// with the line that broke it named.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace platform {

struct InputEvent {
  enum class Kind { Down, Move, Up, Cancel, Back };
  int frame = 1;
  Kind kind = Kind::Down;
  ke::Vec2 at;  // design point; for a cancel, where the finger was
  int line = 0;
  static const char* kindName(Kind kind);
};

// The events of a script's text; nullopt with `error` set to "NAME:LINE: what is wrong" when any
// line is bad. NAME is how the message calls the script (its file name).
std::optional<std::vector<InputEvent>> parseInputScript(const std::string& text, const std::string& name,
                                                        std::string& error);
// The same for a file; a file that cannot be read (or is larger than a script can be) is an error.
std::optional<std::vector<InputEvent>> readInputScript(const std::string& path, std::string& error);

}  // namespace platform

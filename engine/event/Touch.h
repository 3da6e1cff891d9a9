#pragma once
// One finger (or the mouse). Locations in design space (origin bottom-left, y up); "view"
// locations are the same points in design units measured from the top-left corner of the visible
// area with y down, as the screen shows them. Distances are the same in both.
#include "engine/base/Geometry.h"

namespace ke {

class Touch {
 public:
  Touch() = default;
  // start = previous = current.
  Touch(int id, Vec2 location, Vec2 viewLocation)
      : id_(id),
        loc_(location),
        prev_(location),
        start_(location),
        view_(viewLocation),
        prevView_(viewLocation),
        startView_(viewLocation) {}

  int id() const { return id_; }
  Vec2 location() const { return loc_; }
  Vec2 previousLocation() const { return prev_; }
  Vec2 startLocation() const { return start_; }
  Vec2 viewLocation() const { return view_; }
  Vec2 previousViewLocation() const { return prevView_; }
  Vec2 startViewLocation() const { return startView_; }
  Vec2 delta() const { return loc_ - prev_; }

  // The finger moved: the current location becomes the previous one.
  void moveTo(Vec2 location, Vec2 viewLocation) {
    prev_ = loc_;
    prevView_ = view_;
    loc_ = location;
    view_ = viewLocation;
  }

 private:
  int id_ = 0;
  Vec2 loc_, prev_, start_;
  Vec2 view_, prevView_, startView_;
};

}  // namespace ke

#pragma once
// Receives one touch at a time. A listener belongs to a node (Node::addTouchListener) and is
// tried in scene-graph order, front-most node first; it only hears touches while its node is in
// the running scene, visible all the way up, and the listener is enabled.
//
// began returns true to claim the touch; only a claiming listener hears moved/ended/cancelled of
// that touch. A claiming listener that swallows keeps the touch from every listener behind it;
// one that does not swallow lets the others behind it see (and claim) the same touch.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/event/Touch.h"

namespace ke {

class TouchListener : public Ref {
 public:
  static TouchListener* create();  // autoreleased

  std::function<bool(const Touch&)> onBegan;  // unset: never claims
  std::function<void(const Touch&)> onMoved;
  std::function<void(const Touch&)> onEnded;
  std::function<void(const Touch&)> onCancelled;

  void setSwallowTouches(bool swallow) { swallow_ = swallow; }
  bool swallowsTouches() const { return swallow_; }
  // A disabled listener hears nothing, including the rest of a touch it had claimed.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

 private:
  bool swallow_ = false;
  bool enabled_ = true;
};

}  // namespace ke

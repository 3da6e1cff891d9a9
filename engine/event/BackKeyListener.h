#pragma once
// The platform's back key (Escape or Backspace on the desktop), delivered when the key is released
// to every enabled listener whose node is in the running scene, front-most first.
#include <functional>

#include "engine/base/Ref.h"

namespace ke {

class BackKeyListener : public Ref {
 public:
  static BackKeyListener* create();  // autoreleased

  std::function<void()> onBack;
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

 private:
  bool enabled_ = true;
};

}  // namespace ke

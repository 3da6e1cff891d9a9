#pragma once
// Hands touches and the back key to the listeners of the running scene. One touch at a time: a
// second finger while one is down is ignored. The scene runner queues input from the shell and
// calls these at the start of a frame; tests may call them directly.
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"

namespace ke {

class Node;

class InputRouter {
 public:
  InputRouter();
  ~InputRouter();
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  void touchBegan(Node* root, const Touch& touch);
  void touchMoved(const Touch& touch);
  void touchEnded(const Touch& touch);
  void touchCancelled(const Touch& touch);
  void backKey(Node* root);

  bool touchActive() const { return active_; }
  int activeTouchId() const { return activeId_; }
  // Ends the current touch with a cancel for its listeners (scene change, app to background).
  void cancelActive();

  // Listeners of `root`'s tree that would hear a touch, front-most first.
  static std::vector<TouchListener*> touchListenersInOrder(Node* root);

 private:
  struct Claim {
    RefPtr<TouchListener> listener;
    RefPtr<Node> node;
  };
  std::vector<Claim> claims_;
  Touch last_;
  bool active_ = false;
  int activeId_ = -1;
};

}  // namespace ke

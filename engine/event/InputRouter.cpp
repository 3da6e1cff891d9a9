/*
 * Routes touches and the back key through a front-to-back walk of the node tree. A touch start
 * offers itself to the listeners in that order, and those whose onBegan returns true become
 * claims; later moves, the end or a cancel go to these claims alone, without another walk. The
 * claims, the active flag, the touch id and the last touch change together and describe the one
 * touch in progress.
 */
#include "engine/event/InputRouter.h"

#include <algorithm>

#include "engine/event/BackKeyListener.h"
#include "engine/scene/Node.h"

namespace ke {
namespace {

// One listener with its node; wantBack in collect() decides whether touch or back is filled. The
// references keep both alive while handlers change the tree.
struct Found {
  RefPtr<TouchListener> touch;
  RefPtr<BackKeyListener> back;
  RefPtr<Node> node;
};

// Reverse drawing order: the children drawn after the node (z >= 0) from the last drawn, then
// the node itself, then the children drawn before it. Hidden subtrees are skipped, and so are
// those without a listener.
void collect(Node* node, bool wantBack, std::vector<Found>& out) {
  if (!node->isVisible() || !node->isRunning() || node->listenersInSubtree() == 0) return;
  // Sorted first, because the split below relies on children with negative z standing at the
  // front.
  node->sortChildren();
  const auto& children = node->children();
  size_t firstNonNegative = 0;
  while (firstNonNegative < children.size() && children[firstNonNegative]->localZOrder() < 0)
    ++firstNonNegative;
  // Children with z -1, 0 and 2 are visited as 2, 0, the node itself, then -1.
  for (size_t i = children.size(); i > firstNonNegative; --i) collect(children[i - 1], wantBack, out);
  if (wantBack) {
    for (const auto& l : node->backKeyListeners()) out.push_back({nullptr, l, node});
  } else {
    for (const auto& l : node->touchListeners()) out.push_back({l, nullptr, node});
  }
  for (size_t i = firstNonNegative; i > 0; --i) collect(children[i - 1], wantBack, out);
}

// Looks the listener up on its node again, since an earlier handler may have removed it during the
// same dispatch.
bool stillRegistered(const Node* node, const TouchListener* listener) {
  for (const auto& l : node->touchListeners()) {
    if (l.get() == listener) return true;
  }
  return false;
}

}  // namespace

InputRouter::InputRouter() = default;
InputRouter::~InputRouter() = default;

std::vector<TouchListener*> InputRouter::touchListenersInOrder(Node* root) {
  std::vector<TouchListener*> result;
  if (!root) return result;
  std::vector<Found> found;
  collect(root, false, found);
  // These raw pointers hold no reference once found is destroyed, and disabled listeners are
  // included.
  for (auto& f : found) result.push_back(f.touch.get());
  return result;
}

void InputRouter::touchBegan(Node* root, const Touch& touch) {
  if (active_) {
    if (touch.id() != activeId_) return;  // one finger at a time
    cancelActive();                       // the same finger again: the old touch was lost
  }
  if (!root) return;
  std::vector<Found> found;
  collect(root, false, found);
  claims_.clear();
  last_ = touch;
  for (auto& f : found) {
    TouchListener* l = f.touch.get();
    // Re-checked for each listener: an earlier handler may have switched this one off.
    if (!l->isEnabled() || !l->onBegan || !stillRegistered(f.node.get(), l)) continue;
    if (!l->onBegan(touch)) continue;
    claims_.push_back({f.touch, f.node});
    // A swallowing listener stops the walk only after claiming the touch; those behind it never
    // hear of it.
    if (l->swallowsTouches()) break;
  }
  // With no claim the router stays idle, so the next finger can start a touch.
  active_ = !claims_.empty();
  activeId_ = active_ ? touch.id() : -1;
}

void InputRouter::touchMoved(const Touch& touch) {
  if (!active_ || touch.id() != activeId_) return;
  last_ = touch;
  // Iterates over a copy, because a handler that calls cancelActive() empties claims_ during the
  // loop.
  std::vector<Claim> claims = claims_;
  for (auto& c : claims) {
    if (c.listener->isEnabled() && c.listener->onMoved && stillRegistered(c.node.get(), c.listener.get())) {
      c.listener->onMoved(touch);
    }
  }
}

void InputRouter::touchEnded(const Touch& touch) {
  if (!active_ || touch.id() != activeId_) return;
  std::vector<Claim> claims;
  // The state is cleared before any handler runs, so a handler that starts or cancels a touch
  // finds the router idle and this loop keeps its own list.
  claims.swap(claims_);
  active_ = false;
  activeId_ = -1;
  for (auto& c : claims) {
    if (c.listener->isEnabled() && c.listener->onEnded && stillRegistered(c.node.get(), c.listener.get())) {
      c.listener->onEnded(touch);
    }
  }
}

void InputRouter::touchCancelled(const Touch& touch) {
  if (!active_ || touch.id() != activeId_) return;
  std::vector<Claim> claims;
  claims.swap(claims_);
  active_ = false;
  activeId_ = -1;
  for (auto& c : claims) {
    if (c.listener->isEnabled() && c.listener->onCancelled &&
        stillRegistered(c.node.get(), c.listener.get())) {
      c.listener->onCancelled(touch);
    }
  }
}

void InputRouter::cancelActive() {
  // Passes the last touch seen, since the caller has none to give; its id matches activeId_, so
  // the cancel is accepted.
  if (active_) touchCancelled(last_);
}

void InputRouter::backKey(Node* root) {
  if (!root) return;
  std::vector<Found> found;
  collect(root, true, found);
  // Nothing is swallowed here: one key press reaches each enabled listener that has a handler.
  for (auto& f : found) {
    if (f.back->isEnabled() && f.back->onBack) f.back->onBack();
  }
}

}  // namespace ke

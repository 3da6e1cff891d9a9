/*
 * Actions that make one change to the target, or one call, when the inherited update() reaches t =
 * 1 and calls fire(). That happens once per start(), so an action has to be started again to
 * repeat its effect. Each create() returns an autoreleased object.
 */
#include "engine/action/InstantActions.h"

#include "engine/scene/Node.h"

namespace ke {

Show* Show::create() { return autoreleased(new (std::nothrow) Show()); }
Show* Show::clone() const { return create(); }
// The earlier visibility is not recorded: the reverse hides the node even if it was visible before
// Show ran.
InstantAction* Show::reverse() const { return Hide::create(); }
void Show::fire() {
  if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new (std::nothrow) Hide()); }
Hide* Hide::clone() const { return create(); }
InstantAction* Hide::reverse() const { return Show::create(); }
void Hide::fire() {
  if (target_) target_->setVisible(false);
}

Place* Place::create(Vec2 position) { return autoreleased(new (std::nothrow) Place(position)); }
Place* Place::clone() const { return create(position_); }
void Place::fire() {
  if (target_) target_->setPosition(position_);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
  CallFunc* a = autoreleased(new (std::nothrow) CallFunc());
  if (a) a->fn_ = std::move(fn);
  return a;
}

CallFunc* CallFunc::createWithTarget(std::function<void(Node*)> fn) {
  CallFunc* a = autoreleased(new (std::nothrow) CallFunc());
  if (a) a->fnWithTarget_ = std::move(fn);
  return a;
}

CallFunc* CallFunc::clone() const {
  CallFunc* a = autoreleased(new (std::nothrow) CallFunc());
  if (a) {
    // At most one of the two is set by the create functions; copying both keeps whichever it is.
    a->fn_ = fn_;
    a->fnWithTarget_ = fnWithTarget_;
  }
  return a;
}

void CallFunc::fire() {
  // The call may stop this action or drop the target; keep what we need on the stack.
  RefPtr<Node> target(target_);
  if (fn_) {
    // Called through a copy, so the callable and its captures outlive the call even if this action
    // is destroyed during it.
    auto fn = fn_;
    fn();
  } else if (fnWithTarget_) {
    auto fn = fnWithTarget_;
    fn(target.get());
  }
}

RemoveSelf* RemoveSelf::create() { return autoreleased(new (std::nothrow) RemoveSelf()); }
RemoveSelf* RemoveSelf::clone() const { return create(); }
void RemoveSelf::fire() {
  if (target_) target_->removeFromParent(true);
}

}  // namespace ke

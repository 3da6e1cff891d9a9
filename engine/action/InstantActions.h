#pragma once
// Actions that act at once (inside a Sequence: at their moment in it).
#include <functional>

#include "engine/action/Action.h"
#include "engine/base/Geometry.h"

namespace ke {

class Show : public InstantAction {
 public:
  static Show* create();
  Show* clone() const override;
  InstantAction* reverse() const override;  // Hide

 protected:
  void fire() override;
};

class Hide : public InstantAction {
 public:
  static Hide* create();
  Hide* clone() const override;
  InstantAction* reverse() const override;  // Show

 protected:
  void fire() override;
};

class Place : public InstantAction {
 public:
  static Place* create(Vec2 position);
  Place* clone() const override;

 protected:
  void fire() override;

 private:
  explicit Place(Vec2 p) : position_(p) {}
  Vec2 position_;
};

// Calls a function. The callable is copied into clones, so it should not own what it changes.
class CallFunc : public InstantAction {
 public:
  static CallFunc* create(std::function<void()> fn);
  // The callable gets the node the action runs on.
  static CallFunc* createWithTarget(std::function<void(Node*)> fn);
  CallFunc* clone() const override;

 protected:
  void fire() override;

 private:
  CallFunc() = default;
  std::function<void()> fn_;
  std::function<void(Node*)> fnWithTarget_;
};

// Takes the target out of its parent (with clean-up).
class RemoveSelf : public InstantAction {
 public:
  static RemoveSelf* create();
  RemoveSelf* clone() const override;

 protected:
  void fire() override;
};

}  // namespace ke

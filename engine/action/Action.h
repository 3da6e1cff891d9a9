#pragma once
// Timed changes of a node. An action is started on a target (Node::runAction), stepped once per
// frame with the frame's dt, and is done at its end. Actions are reusable: starting one again
// resets it, so a retained action can be run again after it ends; clone() gives an independent
// copy and reverse() a new action that undoes it.
//
// Interval actions map elapsed time onto t in [0, 1] and apply update(t); a step that overshoots
// the end applies t = 1 and, inside a Sequence or Repeat, the rest of the step goes to what follows.
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace ke {

class Node;

class Action : public Ref {
 public:
  static constexpr int kNoTag = -1;

  // A fresh, autoreleased copy that has not started.
  virtual Action* clone() const = 0;
  // An autoreleased action doing the opposite; actions with no opposite return a clone.
  virtual Action* reverse() const;

  // Binds to the target and resets the action to its beginning.
  virtual void start(Node* target);
  // Called when the action ends or is stopped; the target is forgotten.
  virtual void stop();
  // Advances by dt seconds.
  virtual void step(float dt) = 0;
  virtual bool isDone() const = 0;

  Node* target() const { return target_; }
  void setTag(int tag) { tag_ = tag; }
  int tag() const { return tag_; }
  // True while an ActionManager runs it.
  bool isRunning() const { return running_; }

 protected:
  Node* target_ = nullptr;

 private:
  friend class ActionManager;
  int tag_ = kNoTag;
  bool running_ = false;
  uint32_t generation_ = 0;  // which ActionManager entry is the live one
};

// An action with a known length (0 for instant ones).
class FiniteTimeAction : public Action {
 public:
  float duration() const { return duration_; }
  FiniteTimeAction* clone() const override = 0;
  FiniteTimeAction* reverse() const override;

  // Applies the state at fraction t of the duration (0 start, 1 end).
  virtual void update(float t) = 0;

 protected:
  explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
  void setDuration(float d) { duration_ = d < 0 ? 0 : d; }

 private:
  float duration_;
};

// Runs over a time: elapsed time is accumulated (in double, so long sequences of fixed steps end
// on the frame they should) and turned into t.
class IntervalAction : public FiniteTimeAction {
 public:
  void start(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }
  double elapsed() const { return elapsed_; }
  // Time of the last step beyond the end (what a following action may use).
  double overshoot() const;

 protected:
  explicit IntervalAction(float duration) : FiniteTimeAction(duration) {}

 private:
  double elapsed_ = 0;
  bool done_ = false;
};

// Does its work at once, on its first step.
class InstantAction : public FiniteTimeAction {
 public:
  void start(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }
  void update(float t) override;  // fires once when t reaches 1

 protected:
  InstantAction() : FiniteTimeAction(0) {}
  virtual void fire() = 0;

 private:
  bool done_ = false;
};

}  // namespace ke

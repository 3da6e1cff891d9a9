#pragma once
// Actions made of actions. Null items are skipped (with a log line).
#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace ke {

// One after the other; the time left over when one ends goes to the next within the same step.
class Sequence : public IntervalAction {
 public:
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... A>
  static Sequence* create(FiniteTimeAction* first, A*... rest) {
    return create(std::vector<FiniteTimeAction*>{first, rest...});
  }
  Sequence* clone() const override;
  Sequence* reverse() const override;
  void start(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  Sequence() : IntervalAction(0) {}
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::vector<float> ends_;  // end time of each action within the sequence
  size_t current_ = 0;
  bool currentStarted_ = false;
};

// All at once; lasts as long as the longest.
class Spawn : public IntervalAction {
 public:
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... A>
  static Spawn* create(FiniteTimeAction* first, A*... rest) {
    return create(std::vector<FiniteTimeAction*>{first, rest...});
  }
  Spawn* clone() const override;
  Spawn* reverse() const override;
  void start(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  Spawn() : IntervalAction(0) {}
  std::vector<RefPtr<FiniteTimeAction>> actions_;
  std::vector<bool> finished_;
};

// `times` runs of the inner action, back to back.
class Repeat : public IntervalAction {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  Repeat* clone() const override;
  Repeat* reverse() const override;
  void start(Node* target) override;
  void stop() override;
  void update(float t) override;
  FiniteTimeAction* inner() const { return inner_.get(); }

 private:
  Repeat(FiniteTimeAction* a, unsigned times);
  RefPtr<FiniteTimeAction> inner_;
  unsigned times_;
  unsigned completed_ = 0;
};

// Runs the inner action again and again until stopped. An inner action of no duration runs once
// per frame.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(FiniteTimeAction* action);
  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;
  void start(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  FiniteTimeAction* inner() const { return inner_.get(); }

 private:
  explicit RepeatForever(FiniteTimeAction* a) : inner_(a) {}
  RefPtr<FiniteTimeAction> inner_;
  double elapsed_ = 0;  // within the current run
};

}  // namespace ke

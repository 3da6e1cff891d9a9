#pragma once
// Reshapes the time of an inner action: t -> t^rate (ease in), t -> t^(1/rate) (ease out).
#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

namespace ke {

class EaseRate : public IntervalAction {
 public:
  void start(Node* target) override;
  void stop() override;
  FiniteTimeAction* inner() const { return inner_.get(); }

 protected:
  EaseRate(FiniteTimeAction* inner, float rate);
  RefPtr<FiniteTimeAction> inner_;
  float rate_;
};

class EaseIn : public EaseRate {
 public:
  static EaseIn* create(FiniteTimeAction* inner, float rate);
  EaseIn* clone() const override;
  EaseRate* reverse() const override;  // EaseOut of the reversed inner action
  void update(float t) override;

 private:
  using EaseRate::EaseRate;
};

class EaseOut : public EaseRate {
 public:
  static EaseOut* create(FiniteTimeAction* inner, float rate);
  EaseOut* clone() const override;
  EaseRate* reverse() const override;  // EaseIn of the reversed inner action
  void update(float t) override;

 private:
  using EaseRate::EaseRate;
};

class EaseInOut : public EaseRate {
 public:
  static EaseInOut* create(FiniteTimeAction* inner, float rate);
  EaseInOut* clone() const override;
  EaseInOut* reverse() const override;
  void update(float t) override;

 private:
  using EaseRate::EaseRate;
};

}  // namespace ke

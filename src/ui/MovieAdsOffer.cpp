/*
 * Moves a picture button in and out of sight with chained actions. offer() slides it down and ends
 * in bounce(), which sets offered_; from then on count() adds up time until withdraw() clears the
 * flag and sends it home.
 */
#include "ui/MovieAdsOffer.h"

#include "core/Util.h"
#include "engine/action/Actions.h"

namespace {

constexpr const char* kPicture = "MovieAds/btn_movie_00.png";

}  // namespace

MovieAdsOffer* MovieAdsOffer::create() {
  auto* button = ke::createNode<MovieAdsOffer>();
  if (button && !button->setup()) return nullptr;
  return button;
}

bool MovieAdsOffer::setup() {
  setPicture(kPicture);
  setName("movieAdsButton");
  // Must follow setPicture(), because restingPlace() measures the picture's height.
  setPosition(restingPlace());
  setVisible(false);
  animation_ = ke::FrameAnimation::create(
      {"MovieAds/btn_movie_00.png", "MovieAds/btn_movie_01.png", "MovieAds/btn_movie_02.png",
       "MovieAds/btn_movie_03.png", "MovieAds/btn_movie_02.png", "MovieAds/btn_movie_01.png"},
      0.17f);
  return true;
}

ke::Vec2 MovieAdsOffer::restingPlace() const {
  return {Util::POINT_CENTER().x - 230, Util::POINT_SCREEN().y + contentSize().height / 2};
}

void MovieAdsOffer::offer() {
  timer_ = 0;
  runAction(ke::PlayAnimation::create(animation_));
  // A picture 80 high rests 40 above the edge and drops 80, so it ends 40 below it.
  const float drop = contentSize().height / 2 + 40;
  runAction(ke::Sequence::create(ke::Show::create(), ke::MoveBy::create(0.5f, {0, -drop}),
                                 ke::CallFunc::create([this] { bounce(); })));
}

void MovieAdsOffer::bounce() {
  offered_ = true;
  // Up 20 and down 20 cancel out, so the bobbing never drifts.
  runAction(ke::RepeatForever::create(
      ke::Sequence::create(ke::MoveBy::create(0.3f, {0, 20}), ke::MoveBy::create(0.3f, {0, -20}))));
}

void MovieAdsOffer::withdraw(bool animated) {
  offered_ = false;
  // Also cancels a slide still under way, whose callback would otherwise set offered_ again.
  stopAllActions();
  if (animated) {
    // Placed exactly at rest, so that the next slide in ends where the last one did.
    runAction(ke::Sequence::create(ke::MoveTo::create(0.3f, restingPlace()),
                                   ke::Place::create(restingPlace()), ke::Hide::create()));
  } else {
    setPosition(restingPlace());
    setVisible(false);
  }
}

void MovieAdsOffer::count(float dt) {
  if (!offered_) return;
  timer_ += dt;
  if (timer_ > kOfferSeconds) withdraw(true);
}

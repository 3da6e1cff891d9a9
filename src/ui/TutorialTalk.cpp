/*
 * Slides a node carrying a background and a text label between a lowered and a raised place. say()
 * lifts it by a relative distance while hide() returns it to an absolute one, so say() counts on
 * the panel being at rest when it is called. The label's visibility is switched separately from
 * the slide.
 */
#include "ui/TutorialTalk.h"

#include "core/Util.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"

namespace {

constexpr const char* kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";

}  // namespace

TutorialTalk* TutorialTalk::create() {
  auto* talk = ke::createNode<TutorialTalk>();
  if (talk && !talk->setup()) return nullptr;
  return talk;
}

bool TutorialTalk::setup() {
  const ke::Vec2 c = Util::POINT_CENTER();
  setName("tutorialTalkNode");

  ke::Sprite* background = ke::Sprite::create("UI/bg_foot.png");
  background->setName("tutorialTalkBackground");
  background->setAnchorPoint({0.5f, 0.0f});
  background->setPosition(c.x, -kRestDrop);
  addChild(background, Util::LAYER_BG);
  background_ = background;

  label_ = ke::Label::create("", kFont, 21, ke::TextAlign::Left);
  if (!label_) return false;
  label_->setName("tutorialTalkLabel");
  label_->setAnchorPoint({0.5f, 0.5f});
  // Inside the node this is y = -300 + 540 = 240, which is also the screen height once the node
  // has risen to 0.
  label_->setPosition(background->position() + ke::Vec2(0, 540));
  label_->setColor(ke::Color3B::white());
  label_->setVisible(false);
  addChild(label_, Util::LAYER_OBJ);

  setPosition(0, -kRestDrop);
  return true;
}

void TutorialTalk::say(const std::string& text, float delay, float showTime, bool autoHide) {
  label_->setString(text);
  // Waits exactly as long as the slide below takes, so the text appears when the panel arrives.
  label_->runAction(ke::Sequence::create(ke::DelayTime::create(delay), ke::Show::create()));
  runAction(ke::MoveBy::create(delay, ke::Vec2(0, kRestDrop)));
  if (autoHide) {
    // The countdown includes the slide up, and `delay` is reused as the length of the slide down.
    runAction(ke::Sequence::create(ke::DelayTime::create(delay + showTime),
                                   ke::CallFunc::create([this, delay] { hide(delay); })));
  }
}

void TutorialTalk::hide(float duration) {
  label_->setVisible(false);
  runAction(ke::MoveTo::create(duration, ke::Vec2(0, -kRestDrop)));
}

void TutorialTalk::dropBelow(float top, float lineFloor) {
  const float panelTop = background_->convertToWorldSpace({0, background_->contentSize().height}).y;
  if (panelTop <= top) return;
  const float drop = panelTop - top;
  runAction(ke::MoveBy::create(0.2f, {0, -drop}));
  // The drop is subtracted in advance to get the label's bottom after the move. With `lineFloor`
  // 100 and a predicted bottom of 90, the label is raised by 100 + 8 - 90 = 18 inside the panel.
  const float labelBottom = label_->convertToWorldSpace({0, 0}).y - drop;
  constexpr float kClearance = 8;
  if (labelBottom < lineFloor + kClearance)
    label_->setPosition(label_->position() + ke::Vec2(0, lineFloor + kClearance - labelBottom));
}

const std::string& TutorialTalk::text() const { return label_->string(); }
bool TutorialTalk::isTextShown() const { return label_->isVisible(); }

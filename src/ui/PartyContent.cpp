#include "ui/PartyContent.h"

#include <new>

PartyContent* PartyContent::create(ke::ScrollView* scrollView) {
  auto* content = new (std::nothrow) PartyContent();
  if (!content) return nullptr;
  if (!content->init() || !content->setup(scrollView)) {
    content->release();
    return nullptr;
  }
  content->autorelease();
  return content;
}

bool PartyContent::setup(ke::ScrollView* view) {
  scrollView = view;
  return true;
}

void PartyContent::updatePartyNodeLayout() {}
void PartyContent::updateSoldierInfo(int job) { (void)job; }
void PartyContent::updateHeroInfo() {}
void PartyContent::update(float dt) { (void)dt; }
bool PartyContent::onTouchBegan(const ke::Touch& touch) {
  (void)touch;
  return false;
}
void PartyContent::onTouchMoved(const ke::Touch& touch) { (void)touch; }
void PartyContent::onTouchEnded(const ke::Touch& touch) { (void)touch; }
void PartyContent::setTouchEnable(bool on) { (void)on; }

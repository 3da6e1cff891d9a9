#include "ui/ShopContent.h"

ShopContent* ShopContent::create() { return ke::createNode<ShopContent>(); }

void ShopContent::update(float dt) { (void)dt; }
bool ShopContent::onTouchBegan(const ke::Touch& touch) {
  (void)touch;
  return false;
}
void ShopContent::onTouchMoved(const ke::Touch& touch) { (void)touch; }
void ShopContent::onTouchEnded(const ke::Touch& touch) { (void)touch; }
void ShopContent::setTouchEnable(bool on) { (void)on; }

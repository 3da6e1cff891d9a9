#include "scenes/ClearNode.h"

#include <new>

ClearNode* ClearNode::create(Tower* tower, ke::ScrollView* scrollView, float roofY) {
  auto* node = new (std::nothrow) ClearNode();
  if (!node) return nullptr;
  if (!node->init() || !node->setup(tower, scrollView, roofY)) {
    node->release();
    return nullptr;
  }
  node->autorelease();
  return node;
}

bool ClearNode::setup(Tower* towerIn, ke::ScrollView* view, float roof) {
  tower = towerIn;
  scrollView = view;
  roofY = roof;
  return true;
}

void ClearNode::prepareToShowClear() {}

bool ClearNode::onTouchBegan(const ke::Touch& touch) {
  (void)touch;
  return false;
}

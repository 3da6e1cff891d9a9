#include "ui/StatusNode.h"

StatusNode* StatusNode::create() { return ke::createNode<StatusNode>(); }

bool StatusNode::init() {
  if (!ke::Node::init()) return false;
  setVisible(false);
  return true;
}

void StatusNode::show() { setVisible(true); }
void StatusNode::hide() { setVisible(false); }
void StatusNode::update() {}

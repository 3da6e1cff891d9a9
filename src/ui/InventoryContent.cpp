#include "ui/InventoryContent.h"

#include <new>

InventoryContent* InventoryContent::create(ke::ScrollView* scrollView) {
  auto* content = new (std::nothrow) InventoryContent();
  if (!content) return nullptr;
  if (!content->init() || !content->setup(scrollView)) {
    content->release();
    return nullptr;
  }
  content->autorelease();
  return content;
}

bool InventoryContent::setup(ke::ScrollView* view) {
  scrollView = view;
  return true;
}

void InventoryContent::updateLayout() {}
void InventoryContent::update() {}

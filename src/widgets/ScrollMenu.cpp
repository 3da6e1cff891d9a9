/*
 * Tells a tap from a drag by remembering where the touch began and whether it ever got far enough
 * away. The three create functions all end in createWithArray(), and the touch handlers pass on to
 * the base menu, which does the selecting and activating.
 */
#include "widgets/ScrollMenu.h"

#include <new>

#include "engine/event/Touch.h"

ScrollMenu* ScrollMenu::create(std::initializer_list<ke::MenuItem*> items) {
  return createWithArray(std::vector<ke::MenuItem*>(items));
}

ScrollMenu* ScrollMenu::createWithItems(ke::MenuItem* firstItem, const std::vector<ke::MenuItem*>& rest) {
  std::vector<ke::MenuItem*> items;
  // A null first item is left out and the menu is built from `rest` alone.
  if (firstItem) items.push_back(firstItem);
  items.insert(items.end(), rest.begin(), rest.end());
  return createWithArray(items);
}

ScrollMenu* ScrollMenu::createWithArray(const std::vector<ke::MenuItem*>& items) {
  auto* menu = new (std::nothrow) ScrollMenu();
  if (!menu) return nullptr;
  if (!menu->initWithArray(items)) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

bool ScrollMenu::initWithArray(const std::vector<ke::MenuItem*>& items) {
  moved = false;
  if (!initWithItems(items)) return false;
  setSwallowTouches(false);
  return true;
}

bool ScrollMenu::onTouchBegan(const ke::Touch& touch) {
  moved = false;
  touchStartLocation = touch.startViewLocation();
  return Menu::onTouchBegan(touch);
}

void ScrollMenu::onTouchMoved(const ke::Touch& touch) {
  // Set once and kept until the next touch begins, so dragging away and coming back still counts
  // as a drag. A move of (6, 8) has length 10 and is enough.
  if ((touch.viewLocation() - touchStartLocation).length() >= kDragDistance) moved = true;
  Menu::onTouchMoved(touch);
}

void ScrollMenu::onTouchEnded(const ke::Touch& touch) {
  if (moved) {
    // Ending as a cancelled touch lets the base menu finish its tracking without the item being
    // activated.
    Menu::onTouchCancelled(touch);
  } else {
    Menu::onTouchEnded(touch);
  }
}

void ScrollMenu::onTouchCancelled(const ke::Touch& touch) { Menu::onTouchCancelled(touch); }

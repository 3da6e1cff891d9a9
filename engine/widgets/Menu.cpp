/*
 * Turns touches into item activations through one listener whose callbacks lead to the four touch
 * handlers. onTouchBegan starts tracking when itemAt finds an item, onTouchMoved moves the
 * selection along with the finger, and reset ends the tracking on release, cancel, disabling or
 * exit. tracking_ and selected_ are separate state: with the finger between items, tracking_ stays
 * true while selected_ is null, so sliding back onto an item selects it again.
 */
#include "engine/widgets/Menu.h"

#include <algorithm>

#include "engine/widgets/ScrollView.h"

namespace ke {

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
  return createWithItems(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
  auto* menu = new (std::nothrow) Menu();
  if (!menu || !menu->initWithItems(items)) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  enabled_ = true;
  Size s = contentSize();
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setPosition(s.width / 2, s.height / 2);
  int z = 0;
  // z advances only for items really added: {a, null, b} gives a z-order 0 and b 1.
  for (MenuItem* item : items) {
    if (item) addChild(item, z++);
  }
  selected_ = nullptr;
  tracking_ = false;
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  if (!listener_) {
    listener_ = TouchListener::create();
    if (!listener_) return false;
    listener_->setSwallowTouches(true);
    // The lambdas hold a bare this, because a counted reference would form a cycle with listener_.
    // The handlers are virtual, so a subclass's override is reached.
    listener_->onBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener_->onMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener_->onEnded = [this](const Touch& t) { onTouchEnded(t); };
    listener_->onCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    addTouchListener(listener_.get());
  }
  return true;
}

void Menu::addItem(MenuItem* item) {
  if (item) addChild(item);
}

void Menu::addItem(MenuItem* item, int zOrder) {
  if (item) addChild(item, zOrder);
}

void Menu::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (listener_) listener_->setEnabled(enabled);
  if (!enabled) reset();
}

void Menu::setSwallowTouches(bool swallow) {
  if (listener_) listener_->setSwallowTouches(swallow);
}

bool Menu::swallowsTouches() const { return listener_ && listener_->swallowsTouches(); }

// Sorts first because the child order may be stale, then walks backwards so the item drawn last is
// tested first. Hidden, disabled or empty items are passed over, which lets an item behind them be
// hit.
MenuItem* Menu::itemAt(Vec2 worldPoint) const {
  const_cast<Menu*>(this)->sortChildren();
  const auto& kids = children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if (!(*it)->hasRole(Node::Role::MenuItem)) continue;
    auto* item = static_cast<MenuItem*>(*it);
    if (!item->isVisible() || !item->isEnabled() || item->contentSize().empty()) continue;
    if (item->hitTest(worldPoint)) return item;
  }
  return nullptr;
}

void Menu::reset() {
  if (selected_) selected_->unselect();
  selected_ = nullptr;
  tracking_ = false;
}

bool Menu::onTouchBegan(const Touch& touch) {
  if (!enabled_ || tracking_ || !isVisibleInTree()) return false;
  if (!insideScrollViewClips(this, touch.location())) return false;
  MenuItem* item = itemAt(touch.location());
  if (!item) return false;
  selected_ = item;
  selected_->select();
  tracking_ = true;
  return true;
}

void Menu::onTouchMoved(const Touch& touch) {
  if (!tracking_) return;
  MenuItem* item = itemAt(touch.location());
  // Nothing happens within the same item, so select and unselect run only when the finger crosses
  // an edge.
  if (item == selected_) return;
  if (selected_) selected_->unselect();
  selected_ = item;
  if (selected_) selected_->select();
}

void Menu::onTouchEnded(const Touch& touch) {
  if (!tracking_) return;
  MenuItem* item = itemAt(touch.location());
  // Copied before reset() clears selected_. The second reference keeps the menu alive, since the
  // callback may remove it.
  RefPtr<MenuItem> chosen = selected_;
  RefPtr<Menu> keep(this);
  reset();
  if (chosen && chosen.get() == item && enabled_) chosen->activate();
}

void Menu::onTouchCancelled(const Touch&) { reset(); }

void Menu::onEnter() {
  Layer::onEnter();
  if (!listener_) return;
  const auto& mine = touchListeners();
  bool present = false;
  // The check prevents registering a listener that is still in the node's list a second time.
  for (const auto& l : mine) present = present || l.get() == listener_.get();
  if (!present) addTouchListener(listener_.get());
}

void Menu::onExit() {
  reset();
  Layer::onExit();
}

}  // namespace ke

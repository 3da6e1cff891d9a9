/*
 * Runs a callback for a tappable area and, for picture items, shows at most one of three child
 * sprites. The enabled and selected flags live in MenuItem; ImageMenuItem overrides their setters
 * to call the base first and then updateImages, which reads the new flags. Its picture setters end
 * in updateImages too, so the visible sprite follows both state and pictures.
 */
#include "engine/widgets/MenuItem.h"

namespace ke {

MenuItem* MenuItem::create(Callback callback) {
  auto* item = new (std::nothrow) MenuItem();
  if (!item || !item->init()) {
    delete item;
    return nullptr;
  }
  item->setCallback(std::move(callback));
  item->autorelease();
  return item;
}

bool MenuItem::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  // An item's pictures are its children: a menu fading or tinted fades and tints them too.
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

void MenuItem::activate() {
  // Calling an empty std::function would throw, so an item without a callback returns here.
  if (!enabled_ || !callback_) return;
  RefPtr<MenuItem> keep(this);
  Callback callback = callback_;  // the callback may replace itself
  callback(this);
}

ImageMenuItem* ImageMenuItem::create(const std::string& normalPicture, const std::string& selectedPicture,
                                     Callback callback) {
  return create(normalPicture, selectedPicture, "", std::move(callback));
}

ImageMenuItem* ImageMenuItem::create(const std::string& normalPicture, const std::string& selectedPicture,
                                     const std::string& disabledPicture, Callback callback) {
  auto* item = new (std::nothrow) ImageMenuItem();
  if (!item || !item->init() || !item->build(normalPicture, selectedPicture, disabledPicture)) {
    delete item;
    return nullptr;
  }
  item->setCallback(std::move(callback));
  item->autorelease();
  return item;
}

// The returned pointer is not counted; addChild makes the tree hold the sprite. An empty path
// gives null, which the other methods accept as "no picture for this state".
Sprite* ImageMenuItem::makeImage(const std::string& path) {
  if (path.empty()) return nullptr;
  Sprite* s = Sprite::create(path);
  if (!s) return nullptr;
  s->setAnchorPoint({0, 0});
  s->setPosition(0, 0);
  addChild(s);
  return s;
}

bool ImageMenuItem::build(const std::string& normal, const std::string& selected,
                          const std::string& disabled) {
  normal_ = makeImage(normal);
  selectedImg_ = makeImage(selected);
  disabled_ = makeImage(disabled);
  // The normal picture alone sets the tappable area. Without one the size is zero, and
  // Menu::itemAt skips the item.
  setContentSize(normal_ ? normal_->contentSize() : Size());
  updateImages();
  return true;
}

void ImageMenuItem::setNormalPicture(const std::string& path) {
  if (normal_) {
    // An existing sprite is reused, so its place among the children stays; the size is then taken
    // again from the new picture.
    normal_->setPicture(path);
  } else {
    normal_ = makeImage(path);
  }
  setContentSize(normal_ ? normal_->contentSize() : Size());
  updateImages();
}

void ImageMenuItem::setSelectedPicture(const std::string& path) {
  if (selectedImg_) {
    selectedImg_->setPicture(path);
  } else {
    selectedImg_ = makeImage(path);
  }
  updateImages();
}

void ImageMenuItem::setDisabledPicture(const std::string& path) {
  if (disabled_) {
    disabled_->setPicture(path);
  } else {
    disabled_ = makeImage(path);
  }
  updateImages();
}

// Disabled wins over selected: a disabled item shows its disabled picture, or the normal one if it
// has none, even while selected. With no normal picture to fall back on, shown is null and every
// existing sprite is hidden.
void ImageMenuItem::updateImages() {
  Sprite* shown = normal_;
  if (!isEnabled()) {
    if (disabled_) shown = disabled_;
  } else if (isSelected() && selectedImg_) {
    shown = selectedImg_;
  }
  for (Sprite* s : {normal_, selectedImg_, disabled_}) {
    if (s) s->setVisible(s == shown);
  }
}

void ImageMenuItem::select() {
  MenuItem::select();
  updateImages();
}

void ImageMenuItem::unselect() {
  MenuItem::unselect();
  updateImages();
}

void ImageMenuItem::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImages();
}

}  // namespace ke

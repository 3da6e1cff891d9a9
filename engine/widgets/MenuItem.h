#pragma once
// Something a menu can activate. MenuItem is the tappable area (its content rectangle) with a
// callback and an enabled flag; ImageMenuItem shows a picture for each state: normal, selected (the
// finger is on it) and disabled (falls back to normal when it has none).
#include <functional>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace ke {

class MenuItem : public Node {
 public:
  MenuItem() { addRole(Role::MenuItem); }
  using Callback = std::function<void(MenuItem* sender)>;

  static MenuItem* create(Callback callback = nullptr);  // autoreleased
  bool init() override;                                  // anchor (0.5, 0.5)

  void setCallback(Callback callback) { callback_ = std::move(callback); }
  // Runs the callback when enabled. The item stays alive through the callback even if it removes
  // its own menu.
  virtual void activate();
  virtual void select() { selected_ = true; }
  virtual void unselect() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

 private:
  Callback callback_;
  bool selected_ = false;
  bool enabled_ = true;
};

class ImageMenuItem : public MenuItem {
 public:
  // Missing pictures give empty images (size zero), logged once by the texture cache.
  static ImageMenuItem* create(const std::string& normalPicture, const std::string& selectedPicture,
                               Callback callback = nullptr);
  static ImageMenuItem* create(const std::string& normalPicture, const std::string& selectedPicture,
                               const std::string& disabledPicture, Callback callback = nullptr);

  void setNormalPicture(const std::string& path);
  void setSelectedPicture(const std::string& path);
  void setDisabledPicture(const std::string& path);
  Sprite* normalImage() const { return normal_; }
  Sprite* selectedImage() const { return selectedImg_; }
  Sprite* disabledImage() const { return disabled_; }

  void select() override;
  void unselect() override;
  void setEnabled(bool enabled) override;

 private:
  bool build(const std::string& normal, const std::string& selected, const std::string& disabled);
  Sprite* makeImage(const std::string& path);
  void updateImages();

  // Children of the item (the tree keeps them).
  Sprite* normal_ = nullptr;
  Sprite* selectedImg_ = nullptr;
  Sprite* disabled_ = nullptr;
};

}  // namespace ke

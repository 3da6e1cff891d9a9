#pragma once
// The main screen's inventory window: the items found so far in their scrolling list, a line
// saying there are none yet until the first is found, and the button that closes it. Modal: it
// sits above the header and the footer. The main screen decides when it opens and what closing
// does.
#include <functional>

#include "engine/scene/Layer.h"

namespace ke {
class Label;
class MenuItem;
class ScrollView;
class ScrollViewDelegate;
}  // namespace ke
class Game;
class InventoryContent;

class InventoryWindow : public ke::Layer {
 public:
  // `onClose` runs when the close button is pressed; `delegate` hears the list's scrolling.
  static InventoryWindow* create(Game* game, ke::ScrollViewDelegate* delegate,
                                 std::function<void(ke::MenuItem*)> onClose);

  // Lays the list out again, scrolls it to the top and shows the window.
  void open();
  void close() { setVisible(false); }
  bool isShown() const { return isVisible(); }
  // Brings the rows and the "no items yet" line up to the game's items.
  void refresh();
  // Shows the "no items yet" line when no item has a level.
  void showEmptyLine();

  // The list, for tests: also found by its name in the scene dump ("inventoryContent").
  InventoryContent* content() const { return content_; }

 private:
  bool setup(Game* game, ke::ScrollViewDelegate* delegate, std::function<void(ke::MenuItem*)> onClose);

  Game* game_ = nullptr;
  InventoryContent* content_ = nullptr;
  ke::ScrollView* scrollView_ = nullptr;
  ke::Label* emptyLabel_ = nullptr;
};

/*
 * Builds the treasure list window once, hidden, and shows it on demand. setup() puts an
 * InventoryContent inside a scroll view and lays a line of text over it for the empty case. open()
 * lays out the rows, scrolls to the top and shows the window, while refresh() updates the rows
 * without resetting the scroll position. Both then decide again whether the empty line is visible.
 */
#include "ui/InventoryWindow.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/GameTexts.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ScrollView.h"
#include "ui/InventoryContent.h"

InventoryWindow* InventoryWindow::create(Game* game, ke::ScrollViewDelegate* delegate,
                                         std::function<void(ke::MenuItem*)> onClose) {
  auto* window = ke::createNode<InventoryWindow>();
  if (window && !window->setup(game, delegate, std::move(onClose))) return nullptr;
  return window;
}

bool InventoryWindow::setup(Game* game, ke::ScrollViewDelegate* delegate,
                            std::function<void(ke::MenuItem*)> onClose) {
  if (!game) return false;
  game_ = game;
  const float cx = Util::POINT_CENTER().x, cy = Util::POINT_CENTER().y;
  setName("inventoryNode");
  setPosition(0, 0);
  setVisible(false);

  ke::Sprite* background = ke::Sprite::create("UI/bg_itemlist.png");
  background->setName("inventoryBackground");
  background->setPosition(cx, cy);
  addChild(background, Util::LAYER_BG);
  const ke::Size size = background->contentSize();
  const ke::Vec2 at = background->position();

  ke::Sprite* title = ke::Sprite::create("UI/yyl_itemkist.png");
  title->setPosition(at + ke::Vec2(0, size.height / 2));
  addChild(title, Util::LAYER_UI);

  ke::MenuItem* closeButton =
      ke::ImageMenuItem::create("UI/btn_close_off.png", "UI/btn_close_on.png", std::move(onClose));
  closeButton->setName("closeInventoryButton");
  closeButton->setPosition(at + ke::Vec2(size.width / 2 - 70, size.height / 2));
  ke::Menu* menu = ke::Menu::create({closeButton});
  menu->setPosition(0, 0);
  addChild(menu);

  scrollView_ = ke::ScrollView::create(ke::Size(size.width, size.height - 100));
  scrollView_->setName("inventoryScrollView");
  // The content keeps a pointer to the view, to correct the scroll offset when rows are added, so
  // the view is made first.
  content_ = InventoryContent::create(scrollView_);
  // Without content the window still opens with an empty view; open() and refresh() check for it.
  if (content_) {
    content_->setName("inventoryContent");
    scrollView_->setContainer(content_);
  }
  scrollView_->setDirection(ke::ScrollDirection::Vertical);
  // The view is 100 shorter than the background and starts 50 above its bottom, leaving 50 free at
  // each end. For a height of 800 it spans -350 to 350 around the centre.
  scrollView_->setPosition(at - ke::Vec2(size.width / 2, size.height / 2 - 50));
  scrollView_->setBounceable(true);
  scrollView_->setDelegate(delegate);
  addChild(scrollView_, Util::LAYER_OBJ);

  // Until the first treasure is found the list says so, instead of being an empty box.
  emptyLabel_ = ke::Label::create(gameTexts().inventoryEmpty, "fonts/Hiragino Kaku Gothic ProN W6.otf", 26);
  emptyLabel_->setName("inventoryEmptyLabel");
  emptyLabel_->setColor(ke::Color3B(230, 220, 200));
  emptyLabel_->setPosition(at);
  addChild(emptyLabel_, Util::LAYER_OBJ + 10);
  return true;
}

void InventoryWindow::open() {
  if (content_) content_->updateLayout();
  // Lines up the top of the list with the top of the view, so the layout must come first to give
  // the current height. A view of 700 with 8 rows of 135 (1080) gets offset -380; 2 rows (270) get
  // 430.
  scrollView_->setContentOffset({0, scrollView_->viewSize().height - scrollView_->contentSize().height},
                                false);
  showEmptyLine();
  setVisible(true);
}

void InventoryWindow::refresh() {
  if (!content_) return;
  content_->update();
  showEmptyLine();
}

void InventoryWindow::showEmptyLine() {
  // Uses the same limit as the row layout, level 1 or more, so one owned item hides the line.
  const bool none =
      std::none_of(std::begin(game_->itemLv), std::end(game_->itemLv), [](int l) { return l >= 1; });
  emptyLabel_->setVisible(none);
}

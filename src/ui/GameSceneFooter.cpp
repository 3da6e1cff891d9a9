/*
 * Builds the bottom of the main screen and tracks its panels through node positions and
 * visibility, with no separate open flag. setup() makes all the nodes, and the later methods count
 * on it having succeeded. Opening goes through slidePanelOpen() and ends in
 * footerMenuShowCompleted(); closing goes through closePanels() and ends in
 * footerMenuHideCompleted(), which gives the buttons back. Touches are passed on to the panels'
 * contents, and the per-frame update reaches just the windows that are visible.
 */
#include "ui/GameSceneFooter.h"

#include <utility>

#include "core/Util.h"
#include "engine/action/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ScrollView.h"
#include "services/CommonFunction.h"
#include "ui/PartyContent.h"
#include "ui/ShopContent.h"
#include "ui/StatusNode.h"

namespace {

constexpr const char* kFooterPicture = "UI/bg_foot.png";
constexpr float kPanelViewHeight = 561.0f;
constexpr float kFooterButtonSpacing = 210.0f;
constexpr int kJobCount = 9;

// A panel counts as open (or opening) once it has left its closed place.
bool isAboveClosed(const ke::Node* panel) {
  // The test is strict: a panel resting at exactly -470 is closed, while one at -469.5 on its way
  // up or down is not. closePanels() and hideForClear() use it to leave resting panels alone.
  return panel && panel->positionY() > GameSceneFooter::kPanelClosedY;
}

bool shown(const ke::Node* node) { return node && node->isVisible(); }

// One picture button in its own menu at (0, 0), so item positions are screen positions.
ke::Menu* makeButtonMenu(ke::MenuItem* item, const char* name) {
  ke::Menu* menu = ke::Menu::create({item});
  menu->setName(name);
  menu->setPosition(0, 0);
  return menu;
}

// The offset places the content's bottom edge relative to the view's, so lining up the two tops
// takes view height minus content height: a 561-point view over 3710 points of content gives
// -3149. The content size must therefore be set before this is called.
void scrollToTop(ke::ScrollView* view) {
  if (!view) return;
  view->setContentOffset({0, view->viewSize().height - view->contentSize().height}, false);
}

}  // namespace

GameSceneFooter* GameSceneFooter::create(ke::Node* screen, ke::ScrollViewDelegate* delegate,
                                         Buttons onPress) {
  auto* footer = ke::createNode<GameSceneFooter>();
  if (footer && !footer->setup(screen, delegate, std::move(onPress))) return nullptr;
  return footer;
}

bool GameSceneFooter::setup(ke::Node* screen, ke::ScrollViewDelegate* delegate, Buttons onPress) {
  if (!screen) return false;
  const float cx = Util::POINT_CENTER().x, sw = Util::POINT_SCREEN().x;
  setName("footerNode");
  screen->addChild(this, Util::LAYER_UI);

  ke::Sprite* background = ke::Sprite::create(kFooterPicture);
  background->setName("footerBackground");
  background->setAnchorPoint({0.5f, 0});
  background->setPosition(cx, kPanelClosedY);
  addChild(background, Util::LAYER_BG);
  const float backgroundHeight = background->contentSize().height;
  // The picture starts 470 points below the screen's bottom edge, so just its upper part shows. A
  // picture 600 points tall, for example, would put footerTop at 130 and the buttons at 135.
  const float footerTop = background->positionY() + backgroundHeight;

  ke::Sprite* band = ke::Sprite::create("UI/black.png");
  band->setName("footerBand");
  const ke::Size bandPicture = band->contentSize();
  // The scale stretches the picture to the screen's width and to 100 points of height. An empty
  // picture would divide by zero, so it keeps its own scale.
  if (bandPicture.width > 0 && bandPicture.height > 0) {
    band->setScale(sw / bandPicture.width, 100 / bandPicture.height);
  }
  band->setAnchorPoint({0.5f, 0});
  band->setPosition(cx, 0);
  addChild(band, Util::LAYER_UI + 100);
  band_ = band;

  partyButton_ =
      ke::ImageMenuItem::create("UI/btn_party_off.png", "UI/btn_party_on.png", std::move(onPress.party));
  partyButton_->setName("partyButton");
  partyButton_->setPosition(cx - kFooterButtonSpacing, footerTop + 5);
  partyMenu_ = makeButtonMenu(partyButton_, "partyMenu");
  addChild(partyMenu_, Util::LAYER_UI);

  shopButton_ =
      ke::ImageMenuItem::create("UI/btn_magic_off.png", "UI/btn_magic_on.png", std::move(onPress.shop));
  shopButton_->setName("shopButton");
  shopButton_->setPosition(cx, footerTop + 5);
  shopMenu_ = makeButtonMenu(shopButton_, "shopMenu");
  addChild(shopMenu_, Util::LAYER_UI);

  statusButton_ =
      ke::ImageMenuItem::create("UI/btn_status_off.png", "UI/btn_status_on.png", std::move(onPress.status));
  statusButton_->setName("statusButton");
  statusButton_->setPosition(cx + kFooterButtonSpacing, footerTop + 5);
  statusMenu_ = makeButtonMenu(statusButton_, "statusMenu");
  addChild(statusMenu_, Util::LAYER_UI);

  // The pressed look is a separate sprite laid over the status button at a higher layer, so
  // showing or hiding it leaves the button itself untouched.
  statusOnSprite_ = ke::Sprite::create("UI/btn_status_on.png");
  statusOnSprite_->setName("statusOnSprite");
  statusOnSprite_->setPosition(statusButton_->position());
  statusOnSprite_->setVisible(false);
  addChild(statusOnSprite_, Util::LAYER_UI + 10);

  // On the screen, over the panels, which slide up to its height.
  closeButton_ =
      ke::ImageMenuItem::create("UI/btn_close_off.png", "UI/btn_close_on.png", std::move(onPress.close));
  closeButton_->setName("closeButton");
  // An open panel stands at 0 with the same background picture, so backgroundHeight is the screen
  // height of its top edge.
  closeButton_->setPosition(cx + 260, backgroundHeight);
  closeButton_->setVisible(false);
  closeMenu_ = makeButtonMenu(closeButton_, "closeMenu");
  screen->addChild(closeMenu_, Util::LAYER_UI);

  setupPartyNode(delegate);
  setupShopNode(delegate);

  // On the screen, under the footer, whose buttons stay in sight while it is shown.
  statusNode_ = StatusNode::create();
  if (!statusNode_) return false;
  statusNode_->setName("statusNode");
  screen->addChild(statusNode_, Util::LAYER_UI - 5);
  return true;
}

// Both panels share this frame. It goes into the footer below the layers of the buttons and the
// black band, so the panel slides up from behind the band. It starts closed and hidden.
ke::Layer* GameSceneFooter::makePanelFrame(const char* name, const char* buttonPicture, float buttonX) {
  const float cx = Util::POINT_CENTER().x, sw = Util::POINT_SCREEN().x;
  ke::Layer* frame = ke::Layer::create();
  frame->setName(name);
  frame->setPosition(0, kPanelClosedY);
  frame->setVisible(false);
  addChild(frame, Util::LAYER_UI - 5);

  ke::Sprite* background = ke::Sprite::create(kFooterPicture);
  background->setAnchorPoint({0.5f, 0});
  background->setPosition(cx, 0);
  frame->addChild(background, Util::LAYER_BG);
  const float backgroundHeight = background->contentSize().height;
  // The frame's bounding box comes from this size, and panelTouchBegan() tests touches against
  // that box.
  frame->setContentSize(ke::Size(sw, backgroundHeight));

  // The footer button's picture rides on the panel where the button stands while it is closed.
  ke::Sprite* tab = ke::Sprite::create(buttonPicture);
  // In the closed place this comes to -470 + backgroundHeight + 5, the same height as footerTop +
  // 5 in setup(). The picture therefore takes over from the hidden button without a jump when the
  // slide starts.
  tab->setPosition(buttonX, backgroundHeight + 5);
  frame->addChild(tab, Util::LAYER_BG);
  return frame;
}

ke::ScrollView* GameSceneFooter::makePanelScrollView(ke::Node* frame, const char* name,
                                                     ke::ScrollViewDelegate* delegate) {
  ke::ScrollView* view = ke::ScrollView::create(ke::Size(Util::POINT_SCREEN().x, kPanelViewHeight));
  view->setName(name);
  view->setAnchorPoint({0.5f, 0});
  view->setDirection(ke::ScrollDirection::Vertical);
  view->setPosition(0, 0);
  view->setBounceable(true);
  view->setDelegate(delegate);
  frame->addChild(view, Util::LAYER_UI);
  return view;
}

// The content is given its scroll view when it is made, but its layout runs only after it has
// become that view's container. If no content could be made, the frame and an empty list remain,
// which is why later methods check partyContent_.
void GameSceneFooter::setupPartyNode(ke::ScrollViewDelegate* delegate) {
  const float cx = Util::POINT_CENTER().x;
  partyNode_ = makePanelFrame("partyNode", "UI/btn_party_off.png", cx - kFooterButtonSpacing);
  partyScrollView_ = makePanelScrollView(partyNode_, "partyScrollView", delegate);
  partyContent_ = PartyContent::create(partyScrollView_);
  if (partyContent_) {
    partyContent_->setName("partyContent");
    partyScrollView_->setContainer(partyContent_);
    partyContent_->updatePartyNodeLayout();
  }
}

void GameSceneFooter::setupShopNode(ke::ScrollViewDelegate* delegate) {
  const float cx = Util::POINT_CENTER().x, sw = Util::POINT_SCREEN().x;
  shopNode_ = makePanelFrame("shopNode", "UI/btn_magic_off.png", cx);
  shopScrollView_ = makePanelScrollView(shopNode_, "shopScrollView", delegate);
  shopContent_ = ShopContent::create();
  if (shopContent_) {
    shopContent_->setName("shopContent");
    shopScrollView_->setContainer(shopContent_);
  }
  // The list's length is fixed here by device type, and it has to come before scrollToTop(), which
  // works from the content size.
  shopScrollView_->setContentSize(
      ke::Size(sw, CommonFunction::getInstance()->isTablet() ? 3520.0f : 3710.0f));
  scrollToTop(shopScrollView_);
}

// ---- input ----

void GameSceneFooter::setTouchEnable(bool on) {
  setPanelScrolling(on);
  if (partyContent_) partyContent_->setTouchEnable(on);
  if (shopContent_) shopContent_->setTouchEnable(on);
  for (ke::Menu* menu : {partyMenu_, shopMenu_, statusMenu_, closeMenu_}) {
    if (menu) menu->setEnabled(on);
  }
}

void GameSceneFooter::setPanelScrolling(bool on) {
  for (ke::ScrollView* view : {partyScrollView_, shopScrollView_}) {
    if (view) view->setTouchEnabled(on);
  }
}

void GameSceneFooter::setPartyMenuEnabled(bool on) { partyMenu_->setEnabled(on); }
void GameSceneFooter::setStatusMenuEnabled(bool on) { statusMenu_->setEnabled(on); }
void GameSceneFooter::setCloseMenuEnabled(bool on) { closeMenu_->setEnabled(on); }

// The result says whether the touch landed on a frame, not whether a row took it. Closed frames
// overlap the footer picture, so a touch there returns true yet reaches no rows. While one panel
// is partly open both boxes can contain the point, and visibility then picks the panel whose rows
// get it.
bool GameSceneFooter::panelTouchBegan(const ke::Touch& touch, ke::Vec2 p) {
  const bool inParty = partyNode_->boundingBox().containsPoint(p);
  const bool inShop = shopNode_->boundingBox().containsPoint(p);
  if (!inParty && !inShop) return false;
  // A closed panel is hidden below the footer: its rows must not take a touch on the footer.
  if (inParty && partyNode_->isVisible() && partyContent_) partyContent_->onTouchBegan(touch);
  if (inShop && shopNode_->isVisible() && shopContent_) shopContent_->onTouchBegan(touch);
  return true;
}

// Moves and ends go to both contents without asking which one got the beginning, so a content can
// hear about a touch that never began on it.
void GameSceneFooter::panelTouchMoved(const ke::Touch& touch) {
  if (partyContent_) partyContent_->onTouchMoved(touch);
  if (shopContent_) shopContent_->onTouchMoved(touch);
}

void GameSceneFooter::panelTouchEnded(const ke::Touch& touch) {
  if (partyContent_) partyContent_->onTouchEnded(touch);
  if (shopContent_) shopContent_->onTouchEnded(touch);
}

// ---- panels ----

void GameSceneFooter::hideFooterMenus() {
  partyMenu_->setVisible(false);
  shopMenu_->setVisible(false);
  statusMenu_->setVisible(false);
}

void GameSceneFooter::refreshPartyRows() {
  if (!partyContent_) return;
  for (int job = 0; job < kJobCount; ++job) partyContent_->updateSoldierInfo(job);
  partyContent_->updateHeroInfo();
}

void GameSceneFooter::slidePanelOpen(ke::Node* panel, ke::ScrollView* view) {
  hideFooterMenus();
  // A closing slide may still be running. Left alone, it would pull the panel down again and its
  // last step would hide it.
  panel->stopAllActions();
  panel->setVisible(true);
  scrollToTop(view);
  // The slide's steps add up to about 0; placing it exactly there is what "fully open" tests.
  panel->runAction(ke::Sequence::create(ke::MoveTo::create(kPanelSlideSeconds, {0, 0}),
                                        ke::Place::create({0, 0}),
                                        ke::CallFunc::create([this] { footerMenuShowCompleted(); })));
}

void GameSceneFooter::openParty() {
  hideFooterMenus();
  // The rows are filled in before the panel becomes visible, so its first frame already shows
  // current levels and prices.
  refreshPartyRows();
  slidePanelOpen(partyNode_, partyScrollView_);
}

void GameSceneFooter::openShop() { slidePanelOpen(shopNode_, shopScrollView_); }

// With no panel above its closed place this only hides the close button; the three buttons are
// left as they are. A panel caught halfway starts down from where it stands.
void GameSceneFooter::closePanels(float seconds) {
  closeButton_->setVisible(false);
  for (ke::Node* panel : {static_cast<ke::Node*>(partyNode_), static_cast<ke::Node*>(shopNode_)}) {
    if (!isAboveClosed(panel)) continue;
    // Stopping an unfinished opening slide also drops its last step, which would otherwise show
    // the close button over a closing panel.
    panel->stopAllActions();
    if (seconds > 0) {
      // The final Place sets exactly -470, so rounding in the slide cannot leave isAboveClosed()
      // reporting a resting panel as open.
      panel->runAction(ke::Sequence::create(ke::MoveTo::create(seconds, {0, kPanelClosedY}),
                                            ke::Place::create({0, kPanelClosedY}),
                                            ke::CallFunc::create([this] { footerMenuHideCompleted(); })));
    } else {
      panel->setPosition(0, kPanelClosedY);
      footerMenuHideCompleted();
    }
  }
}

void GameSceneFooter::footerMenuShowCompleted() { closeButton_->setVisible(true); }

// Both frames are hidden whichever one came down. That ends their per-frame updates and keeps
// their rows from taking touches on the footer.
void GameSceneFooter::footerMenuHideCompleted() {
  partyMenu_->setVisible(true);
  shopMenu_->setVisible(true);
  statusMenu_->setVisible(true);
  partyNode_->setVisible(false);
  shopNode_->setVisible(false);
}

// The slides are stopped without running their end steps, so footerMenuHideCompleted() does not
// bring the buttons back.
void GameSceneFooter::hideForClear() {
  for (ke::Node* panel : {static_cast<ke::Node*>(partyNode_), static_cast<ke::Node*>(shopNode_)}) {
    if (!isAboveClosed(panel)) continue;
    panel->stopAllActions();
    panel->setPosition(0, kPanelClosedY);
  }
  // These two are children of the screen, so hiding the footer would not hide them.
  closeMenu_->setVisible(false);
  statusNode_->setVisible(false);
  setVisible(false);
}

bool GameSceneFooter::isPartyShown() const { return shown(partyNode_); }
bool GameSceneFooter::isShopShown() const { return shown(shopNode_); }
// The exact comparison with 0 works because the opening slide ends in a Place at 0. During either
// slide the shop is shown but not open.
bool GameSceneFooter::isShopOpen() const { return shown(shopNode_) && shopNode_->positionY() == 0; }

const ke::Node* GameSceneFooter::partyNode() const { return partyNode_; }
const ke::Node* GameSceneFooter::shopNode() const { return shopNode_; }

void GameSceneFooter::openStatus() {
  statusOnSprite_->setVisible(true);
  statusNode_->show();
}

void GameSceneFooter::closeStatus() {
  statusOnSprite_->setVisible(false);
  statusNode_->hide();
}

bool GameSceneFooter::isStatusShown() const { return shown(statusNode_); }

// A panel counts as visible from the start of its opening slide to the end of its closing one, so
// its contents stay current while it moves.
void GameSceneFooter::updatePanels(float dt) {
  if (shopNode_->isVisible() && shopContent_) shopContent_->update(dt);
  if (partyNode_->isVisible() && partyContent_) partyContent_->update(dt);
  if (statusNode_->isVisible()) statusNode_->update();
}

void GameSceneFooter::preparePictures(ke::Renderer& renderer) {
  // Text is rasterised for the screen, and its texture made, the first time it is drawn. Drawing
  // each panel once now, opened where it opens, does that while the screen fades in, so the first
  // opening of a panel does not stall a frame. The texts are filled in first, as opening fills them.
  refreshPartyRows();
  statusNode_->update();
  for (ke::Node* window : {static_cast<ke::Node*>(partyNode_), static_cast<ke::Node*>(shopNode_),
                           static_cast<ke::Node*>(statusNode_)}) {
    const bool wasVisible = window->isVisible();
    const ke::Vec2 wasAt = window->position();
    // The two sliding panels are drawn at their open position; the status panel does not slide and
    // is drawn where it stands.
    if (window != statusNode_) window->setPosition(0, 0);
    window->setVisible(true);
    window->visitInPlace(renderer);
    // Visibility and position are put back at once for each window, so a closed panel is still
    // closed afterwards and isAboveClosed() gives the same answer as before.
    window->setVisible(wasVisible);
    window->setPosition(wasAt);
  }
}

// The point is given in the band's own unscaled size, and the conversion applies the scale from
// setup(). With the footer at the screen's origin the result is 100.
float GameSceneFooter::bandTop() const {
  return band_->convertToWorldSpace({0, band_->contentSize().height}).y;
}

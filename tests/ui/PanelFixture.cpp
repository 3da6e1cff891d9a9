/*
 * Builds a footer panel with a scroll view over it, puts either the party list or the shop list
 * inside, and passes touches and frame updates on to whichever list is set. Each factory runs
 * build() first, because the lists are attached to the scroll view made there. The test class's
 * open functions then add the host to a new scene, run it and keep the host pointer, which
 * bringIntoView() needs, so a list must be opened before that call.
 */
#include "PanelFixture.h"

#include "core/Util.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "ui/PartyContent.h"
#include "ui/ShopContent.h"

// ---- the host ----

PanelHost* PanelHost::createParty() {
  auto* host = ke::createNode<PanelHost>();
  if (!host || !host->build()) return nullptr;
  host->party = PartyContent::create(host->scrollView);
  if (!host->party) return nullptr;
  host->scrollView->setContainer(host->party);
  host->party->updatePartyNodeLayout();
  const ke::Size view = host->scrollView->viewSize();
  // Puts the top of the list at the top of the view: with a list 1200 points high the offset is
  // 561 - 1200 = -639. The height is read after the layout call so that it fits the rows as laid
  // out.
  host->scrollView->setContentOffset({0, view.height - host->party->contentSize().height}, false);
  return host;
}

PanelHost* PanelHost::createShop(float contentHeight) {
  auto* host = ke::createNode<PanelHost>();
  if (!host || !host->build()) return nullptr;
  host->shop = ShopContent::create();
  if (!host->shop) return nullptr;
  host->scrollView->setContainer(host->shop);
  host->scrollView->setContentSize(ke::Size(Util::POINT_SCREEN().x, contentHeight));
  host->scrollView->setContentOffset({0, kViewHeight - contentHeight}, false);
  return host;
}

bool PanelHost::build() {
  const float sw = Util::POINT_SCREEN().x, cx = Util::POINT_CENTER().x;
  panelNode = ke::Node::create();
  auto* background = ke::Sprite::create("UI/bg_foot.png");
  background->setAnchorPoint({0.5f, 0});
  background->setPosition(cx, 0);
  panelNode->addChild(background, 0);
  // onTouchBegan() tests touches against this node's bounding box, so the panel takes the
  // background's height.
  panelNode->setContentSize(ke::Size(sw, background->contentSize().height));
  addChild(panelNode, 495);

  scrollView = ke::ScrollView::create(ke::Size(sw, kViewHeight));
  scrollView->setAnchorPoint({0.5f, 0});
  scrollView->setDirection(ke::ScrollDirection::Vertical);
  scrollView->setPosition(0, 0);
  scrollView->setBounceable(true);
  panelNode->addChild(scrollView, 500);

  // As on the main screen: a listener behind the menus and the scroll view, not swallowing.
  listener = ke::TouchListener::create();
  listener->setSwallowTouches(false);
  listener->onBegan = [this](const ke::Touch& t) { return onTouchBegan(t); };
  listener->onMoved = [this](const ke::Touch& t) {
    if (party) party->onTouchMoved(t);
    if (shop) shop->onTouchMoved(t);
  };
  listener->onEnded = [this](const ke::Touch& t) {
    ++endsForwarded;
    if (party) party->onTouchEnded(t);
    if (shop) shop->onTouchEnded(t);
  };
  // A cancel runs the same handler, so it also raises endsForwarded.
  listener->onCancelled = listener->onEnded;
  addTouchListener(listener);
  scheduleUpdate();
  return true;
}

bool PanelHost::onTouchBegan(const ke::Touch& touch) {
  const ke::Vec2 p = convertTouchToNodeSpace(touch);
  if (!panelNode->boundingBox().containsPoint(p)) return false;
  if (party) party->onTouchBegan(touch);
  if (shop) shop->onTouchBegan(touch);
  return true;
}

void PanelHost::update(float dt) {
  if (party) party->update(dt);
  if (shop) shop->update(dt);
}

// ---- the fixture ----

void PanelTest::SetUp() {
  GameFixture::SetUp();
  startPlaying();
}

PartyContent& PanelTest::openParty() {
  ke::Scene* scene = ke::Scene::create();
  host = PanelHost::createParty();
  EXPECT_NE(host, nullptr);
  scene->addChild(host);
  run(scene);
  return *host->party;
}

ShopContent& PanelTest::openShop() {
  ke::Scene* scene = ke::Scene::create();
  host = PanelHost::createShop(ShopContent::kContentHeight);
  EXPECT_NE(host, nullptr);
  scene->addChild(host);
  run(scene);
  return *host->shop;
}

ke::Vec2 PanelTest::bringIntoView(const PanelRow& row) {
  // The button's position is relative to its row, so adding the row's gives a position in the
  // list. At y = 1000 the offset becomes 280.5 - 1000 = -719.5. The screen position is converted
  // only after scrolling.
  const ke::Vec2 inContent = row.node->position() + row.levelUpSprite->position();
  host->scrollView->setContentOffset({0, PanelHost::kViewHeight / 2 - inContent.y}, false);
  return row.node->convertToWorldSpace(row.levelUpSprite->position());
}

TrillionNumber PanelTest::heroCost(int levels) {
  TrillionNumber sum;
  // From level 5, three levels add the prices for levels 5, 6 and 7.
  for (int k = 0; k < levels; ++k) sum += game().calHeroPrice(game().heroLv + k);
  return sum;
}

/*
 * Plays the sequence after a tower is beaten: the hero walks in, a talk advances tap by tap, then
 * a score panel appears with a share and a next button, and after the last tower an ending story
 * follows. The steps are chained by timed actions on the node, most of them through after(), and a
 * tap cancels what is pending there before it shows the next line. leaving_ blocks taps and
 * buttons while a move to another stage is under way, and isEndingStory decides which talk a tap
 * advances. Sprites and labels are created up front, most of them hidden, and the later steps only
 * reveal, fill or move them; endingLabel alone is made when the ending starts.
 */
#include "scenes/ClearNode.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <initializer_list>

#include "base/DataTables.h"
#include "base/GameTexts.h"
#include "base/ShortScale.h"
#include "battle/Tower.h"
#include "core/AppDelegate.h"
#include "core/AudioManager.h"
#include "core/Game.h"
#include "core/Util.h"
#include "engine/action/Actions.h"
#include "engine/app/SceneRunner.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/RenderCanvas.h"
#include "engine/widgets/ScrollView.h"
#include "persistence/DataManager.h"
#include "persistence/LocalizedString.h"
#include "scenes/SelectScene.h"
#include "services/CommonFunction.h"
#include "services/GameConfig.h"
#include "widgets/CustomLabel.h"

namespace {

const char* const kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";
const ke::Color3B kYellow{255, 255, 0};
const char* const kSharePath = "/r/kestrune/a/";
// Highest tower index; it bounds the lookups in the tower tables and marks the clear that leads to
// the ending.
constexpr int kLastTower = 4;

// The text is a placeholder that story() or showEndingStory() replaces before the label is shown.
CustomLabel* talkLabel() {
  CustomLabel* label = CustomLabel::create("Story Story Story", kFont, 21, 12.0f);
  label->setColor(ke::Color3B::white());
  label->setSecondaryColor(kYellow, true);
  label->setVisible(false);
  return label;
}

ke::Label* scoreLabel(const std::string& text, ke::Vec2 anchor, ke::Color3B color) {
  ke::Label* label = ke::Label::create(text, kFont, 20);
  label->setAnchorPoint(anchor);
  label->setColor(color);
  label->setVisible(false);
  return label;
}

// Gives an action that reveals a hidden node after a delay. Stopping the node's actions before
// then leaves it hidden.
ke::FiniteTimeAction* showAfter(float seconds) {
  return ke::Sequence::create(ke::DelayTime::create(seconds), ke::Show::create());
}

// currTower can be -1 when no tower is in progress, so it needs this check before it indexes a
// tower table.
bool validTower(int t) { return t >= 0 && t <= kLastTower; }

}  // namespace

// Returns null when there is no game, tower or scroll view. The caller gets an autoreleased node
// and has to add it to a parent or retain it.
ClearNode* ClearNode::create(Tower* tower, ke::ScrollView* scrollView, float roofY) {
  auto* node = new (std::nothrow) ClearNode();
  if (!node) return nullptr;
  if (!node->init() || !node->setup(tower, scrollView, roofY)) {
    // autorelease() has not been called yet, so the reference from new is given back here.
    node->release();
    return nullptr;
  }
  node->autorelease();
  return node;
}

// The order of the calls matters: the score rows and buttons are placed relative to scoreFrame,
// which setupPanel() creates, and fillTalk() needs `game`.
bool ClearNode::setup(Tower* towerIn, ke::ScrollView* view, float roofY) {
  AppDelegate* app = AppDelegate::getInstance();
  game = app ? app->game : nullptr;
  if (!game || !towerIn || !view) return false;
  tower = towerIn;
  scrollView = view;
  setupHero(roofY);
  setupGod();
  setupPanel(roofY);
  setupScoreRows();
  setupButtons();
  fillTalk();
  return true;
}

// The hero starts one sprite width beyond the right edge of the screen, from where showClearHero()
// walks him in.
void ClearNode::setupHero(float roofY) {
  const float cx = Util::POINT_CENTER().x;
  heroSprite = ke::Sprite::create("Game/char/00_left_00.png");
  heroSprite->setPosition(Util::POINT_SCREEN().x + heroSprite->contentSize().width, roofY + 70);
  addChild(heroSprite, Util::LAYER_OBJ);
  heroWalkAnimation = ke::FrameAnimation::createWithFormat("Game/char/00_left_%02d.png", 0, 2, 0.3f);

  heroTalkFrame = ke::Sprite::create("Clear/bg_hero_tal.png");
  heroTalkFrame->setPosition(cx, heroSprite->positionY() + 150);
  heroTalkFrame->setVisible(false);
  addChild(heroTalkFrame, Util::LAYER_OBJ + 5);

  heroTalkLabel = talkLabel();
  heroTalkLabel->setAnchorPoint({0.5f, 0.5f}, true);
  heroTalkLabel->setPosition(heroTalkFrame->position() + ke::Vec2(0, 10));
  addChild(heroTalkLabel, Util::LAYER_OBJ + 10);
}

// The god and the narrator share topBand and godTalkFrame; only their labels differ, left-aligned
// for the god and centred for the narrator.
void ClearNode::setupGod() {
  const float cx = Util::POINT_CENTER().x;
  const ke::Vec2 s = Util::POINT_SCREEN();
  topBand = ke::Sprite::create("UI/black.png");
  topBand->setScale(s.x, 90);
  topBand->setAnchorPoint({0.5f, 1});
  topBand->setPosition(cx, s.y);
  topBand->setVisible(false);
  addChild(topBand, Util::LAYER_OBJ + 15);

  godTalkFrame = ke::Sprite::create("Clear/bg_god_talk.png");
  godTalkFrame->setAnchorPoint({0.5f, 0});
  // Turned by 180 degrees about its bottom edge, the frame hangs down from the lower edge of the
  // 90-high band.
  godTalkFrame->setRotation(180);
  godTalkFrame->setPosition(topBand->position() + ke::Vec2(0, -90));
  godTalkFrame->setVisible(false);
  addChild(godTalkFrame, Util::LAYER_OBJ + 20);
  const float frameHeight = godTalkFrame->contentSize().height;

  godSprite = ke::Sprite::create("Clear/god_00.png");
  godSprite->setAnchorPoint({0.5f, 0});
  godSprite->setScale(0.5f);
  godSprite->setPosition(cx - 210, s.y - frameHeight - 80);
  godSprite->setVisible(false);
  addChild(godSprite, Util::LAYER_OBJ + 30);

  // The frame extends downwards from its position, so its middle lies half its height below; 45
  // lifts the text a little above that.
  const ke::Vec2 textCentre = godTalkFrame->position() + ke::Vec2(0, -frameHeight * 0.5f + 45);
  godTalkLabel = talkLabel();
  godTalkLabel->setAnchorPoint({0, 0.5f}, true);
  godTalkLabel->setPosition(textCentre + ke::Vec2(-100, 0));
  addChild(godTalkLabel, Util::LAYER_OBJ + 30);

  narratorLabel = talkLabel();
  narratorLabel->setAlignment(1, false);
  narratorLabel->setAnchorPoint({0.5f, 0.5f}, true);
  narratorLabel->setPosition(textCentre);
  addChild(narratorLabel, Util::LAYER_OBJ + 30);
}

void ClearNode::setupPanel(float roofY) {
  const float cx = Util::POINT_CENTER().x;
  clearPanel = ke::Sprite::create("UI/black.png");
  clearPanel->setScale(560, Util::POINT_SCREEN().y);
  clearPanel->setAnchorPoint({0.5f, 1});
  clearPanel->setPosition(cx, roofY);
  // The panel and the title start transparent instead of invisible, because showScoreTimeline()
  // brings them in with FadeIn.
  clearPanel->setOpacity(0);
  addChild(clearPanel, Util::LAYER_UI);

  clearTitle = ke::Sprite::create("Clear/txt_clear.png");
  clearTitle->setPosition(clearPanel->position() + ke::Vec2(0, -45));
  clearTitle->setOpacity(0);
  addChild(clearTitle, Util::LAYER_UI + 5);

  scoreFrame = ke::Sprite::create("Clear/frame_clear_score.png");
  scoreFrame->setPosition(clearPanel->position() + ke::Vec2(-35, -150));
  scoreFrame->setVisible(false);
  addChild(scoreFrame, Util::LAYER_UI + 5);
}

// Creates four name and value pairs through pointers to the member labels. From scoreFrame's
// position the rows sit at y 32, 7, -18 and -43; names start at x -180 and values end at x 180, so
// long values grow to the left.
void ClearNode::setupScoreRows() {
  const ke::Color3B white = ke::Color3B::white();
  ke::Label** names[4] = {&coinNameLabel, &timeNameLabel, &floorNameLabel, &bossNameLabel};
  ke::Label** values[4] = {&coinValueLabel, &timeValueLabel, &floorValueLabel, &bossValueLabel};
  const char* const* nameTexts = gameTexts().clearScoreName;
  const char* const* valueTexts = gameTexts().clearScorePlaceholder;
  ke::Vec2 at = scoreFrame->position() + ke::Vec2(-180, 32);
  for (int row = 0; row < 4; ++row) {
    *names[row] = scoreLabel(nameTexts[row], {0, 0.5f}, white);
    (*names[row])->setPosition(at);
    addChild(*names[row], Util::LAYER_UI + 10);
    *values[row] = scoreLabel(valueTexts[row], {1, 0.5f}, row == 0 ? ke::Color3B::orange() : white);
    (*values[row])->setPosition(at + ke::Vec2(360, 0));
    addChild(*values[row], Util::LAYER_UI + 10);
    at.y -= 25;
  }
}

// Both buttons share one menu, so disabling buttonMenu_ turns them off together. The badge is a
// separate sprite placed from the screenshot button, which must therefore be positioned first.
void ClearNode::setupButtons() {
  const ke::Vec2 s = Util::POINT_SCREEN();
  screenshotButton =
      ke::ImageMenuItem::create("Clear/btn_screenshot_bonusjp_02.png", "Clear/btn_screenshot_bonusjp_02.png",
                                [this](ke::MenuItem* sender) { shareBtnCallback(sender); });
  screenshotButton->setPosition(Util::POINT_CENTER().x + 240, scoreFrame->positionY());
  screenshotButton->setVisible(false);
  nextButton = ke::ImageMenuItem::create("Clear/btn_next_off.png", "Clear/btn_next_on.png",
                                         [this](ke::MenuItem* sender) { nextBtnCallback(sender); });
  const ke::Size next = nextButton->contentSize();
  nextButton->setPosition(s.x - next.width * 0.5f - 20, s.y - next.height * 0.5f - 220);
  nextButton->setVisible(false);
  buttonMenu_ = ke::Menu::create({screenshotButton, nextButton});
  buttonMenu_->setPosition(0, 0);
  addChild(buttonMenu_, Util::LAYER_UI + 20);

  bonusBadge = ke::Sprite::create("Clear/btn_screenshot_bonus_jp_02.png");
  bonusBadge->setPosition(screenshotButton->position() + ke::Vec2(35, 30));
  bonusBadge->setVisible(false);
  addChild(bonusBadge, Util::LAYER_UI + 25);
}

// Copies the speakers and lines of the current tower into two lists with matching indexes. An
// invalid tower leaves them empty with talkCount 0, so story() goes straight to its closing steps.
void ClearNode::fillTalk() {
  talkSpeakers.clear();
  talkLines.clear();
  talkCount = 0;
  const int t = game->currTower;
  if (!validTower(t)) return;
  talkCount = TOWER_TALK_COUNT[t];
  for (int i = 0; i < talkCount; ++i) {
    talkSpeakers.push_back(TOWER_TALK_SPEAKER[t][i]);
    talkLines.push_back(TOWER_TALK[t][i]);
  }
}

// The wait runs as an action of this node, so stopAllActions() on the node cancels the step.
// onTouchBegan() relies on that to replace a waiting step.
void ClearNode::after(float seconds, void (ClearNode::*next)()) {
  runAction(ke::Sequence::create(ke::DelayTime::create(seconds),
                                 ke::CallFunc::create([this, next] { (this->*next)(); })));
}

void ClearNode::prepareToShowClear() {
  const ke::Size view = scrollView->viewSize();
  const ke::Size content = scrollView->container()->contentSize();
  // View size minus content size lines up the far ends: a view 960 high over content 3000 high
  // gives a y offset of -2040. The scroll takes 1 second, so the 1.5 seconds below let it finish
  // first.
  scrollView->animateContentOffset({view.width - content.width, view.height - content.height}, 1.0f);
  after(1.5f, &ClearNode::showClearHero);
}

// Two actions run side by side on the sprite: an endless walk cycle and a 2-second move whose end
// calls heroFaceFront().
void ClearNode::showClearHero() {
  heroSprite->runAction(ke::RepeatForever::create(ke::PlayAnimation::create(heroWalkAnimation.get())));
  heroSprite->runAction(
      ke::Sequence::create(ke::MoveTo::create(2.0f, {Util::POINT_CENTER().x - 10, heroSprite->positionY()}),
                           ke::CallFunc::create([this] { heroFaceFront(); })));
}

void ClearNode::heroFaceFront() {
  // The walk cycle repeats forever and would overwrite the front picture set next.
  heroSprite->stopAllActions();
  heroSprite->setPicture("Game/char/00_front_00.png");
  // topTower counts cleared towers and clearTower() runs only later, from the next button, so the
  // two are equal on a first clear: tower 2 is being beaten while two towers count as cleared.
  if (game->currTower == game->topTower) {
    runAction(ke::Sequence::create(ke::DelayTime::create(0.5f),
                                   ke::CallFunc::create([this] { tower->pickUpController(); })));
    after(3.0f, &ClearNode::story);
  } else {
    after(0.5f, &ClearNode::showInfo);  // a tower beaten before: no talk, no cassette, no flags
  }
}

void ClearNode::hideTalk() {
  heroTalkFrame->setVisible(false);
  godTalkFrame->setVisible(false);
  godSprite->setVisible(false);
  topBand->setVisible(false);
  heroTalkLabel->setVisible(false);
  godTalkLabel->setVisible(false);
  narratorLabel->setVisible(false);
}

// Shows one line per call and moves talkIndex on. The first call comes from the timer in
// heroFaceFront(), later ones from taps, as nothing here schedules the next line.
void ClearNode::story() {
  hideTalk();
  const int t = game->currTower;
  // validTower() has to come first, since it guards the table lookup. The sound and the music
  // change go with the line at this index, before it appears.
  if (validTower(t) && talkIndex == TOWER_NEW_HERO_NAME_INDEX[t]) {
    AudioManager::playEff("sounds/S391-175.mp3");
    if (AudioManager::loadSoundSettings()) AudioManager::playBGM("sounds/374-08.mp3");
  }
  // The talk is over, or there was none. On a tall screen the cassette drops at 0.5 s, the flag
  // shows at 1.2 s and the scores come at 2.5 s; otherwise there is no flag and the scores come at
  // 1.0 s.
  if (talkIndex >= talkCount) {
    isTalking = false;
    const bool tall = game->isTallScreenSize();
    runAction(ke::Sequence::create(ke::DelayTime::create(0.5f),
                                   ke::CallFunc::create([this] { tower->dropCassette(); })));
    if (tall) {
      runAction(ke::Sequence::create(ke::DelayTime::create(1.2f),
                                     ke::CallFunc::create([this] { tower->showFlag(); })));
    }
    after(tall ? 2.5f : 1.0f, &ClearNode::showInfo);
    return;
  }
  isTalking = true;
  const std::string& line = talkLines[talkIndex];
  switch (talkSpeakers[talkIndex]) {
    case 0:
      heroTalkLabel->setString(line, true);
      heroTalkFrame->setVisible(true);
      heroTalkLabel->setVisible(true);
      break;
    case 1:
      godTalkLabel->setString(line, true);
      godSprite->setVisible(true);
      godTalkFrame->setVisible(true);
      topBand->setVisible(true);
      godTalkLabel->setVisible(true);
      break;
    case 2:
      narratorLabel->setString(line, true);
      godTalkFrame->setVisible(true);
      topBand->setVisible(true);
      narratorLabel->setVisible(true);
      break;
    default:
      break;
  }
  talkIndex += 1;
}

// Replaces the placeholder texts. An invalid tower falls back to index 0 so the floor and boss
// tables are not read out of bounds.
void ClearNode::fillScores() {
  const int t = validTower(game->currTower) ? game->currTower : 0;
  coinValueLabel->setString(unitText(game->currRdTotalCoin, 2) + " G");
  timeValueLabel->setString(playTimeText(game->currRdTotalPlayTime));
  char floor[32];
  std::snprintf(floor, sizeof floor, gameTexts().floorFormat, TOTAL_FLOOR[t]);
  floorValueLabel->setString(floor);
  bossValueLabel->setString(TOWER_BOSS_NAME[t]);
}

void ClearNode::showInfo() {
  AudioManager::stopAllSounds();
  AudioManager::playEff("sounds/258-56.mp3");
  heroTalkFrame->setVisible(false);
  heroTalkLabel->setVisible(false);
  const ke::Vec2 offset = scrollView->contentOffset();
  // The scroll content and this node move by the same 150 in the same half second, so they stay
  // aligned. The new offset is absolute, so the current one is added.
  scrollView->animateContentOffset(offset + ke::Vec2(0, 150), 0.5f);
  runAction(ke::MoveBy::create(0.5f, {0, 150}));
  fillScores();
  showScoreTimeline();
  after(1.5f, &ClearNode::showAdStirAds);
}

// Starts every delay at once, each on its own node: panel at 0.5 s, title at 1.2 s, frame at 2 s,
// the rows at 3, 4, 5 and 6 s, share button and badge at 7 s, next button at 8 s. Since they do
// not run on this node, a tap's stopAllActions() leaves them going.
void ClearNode::showScoreTimeline() {
  clearPanel->runAction(ke::Sequence::create(ke::DelayTime::create(0.5f), ke::FadeIn::create(1.0f)));
  clearTitle->runAction(ke::Sequence::create(ke::DelayTime::create(1.2f), ke::FadeIn::create(1.0f)));
  scoreFrame->runAction(showAfter(2.0f));
  ke::Label* rows[4][2] = {{coinNameLabel, coinValueLabel},
                           {timeNameLabel, timeValueLabel},
                           {floorNameLabel, floorValueLabel},
                           {bossNameLabel, bossValueLabel}};
  for (int row = 0; row < 4; ++row) {
    for (ke::Label* label : rows[row]) label->runAction(showAfter(3.0f + static_cast<float>(row)));
  }
  screenshotButton->runAction(showAfter(7.0f));
  bonusBadge->runAction(showAfter(7.0f));
  nextButton->runAction(showAfter(8.0f));
}

void ClearNode::showAdStirAds() { CommonFunction::getInstance()->showAdStirAds(true); }

bool ClearNode::onTouchBegan(const ke::Touch& touch) {
  (void)touch;
  // Without this a tap after the next button would cancel the pending setupEndingStory() and the
  // ending would never start.
  if (leaving_) return false;
  // Drops steps still waiting on this node, so that they do not run on top of the one the tap
  // triggers.
  stopAllActions();
  if (!isEndingStory) {
    story();
  } else {
    showEndingStory();
  }
  return false;
}

std::string ClearNode::screenshotName(int n) {
  char name[48];
  std::snprintf(name, sizeof name, "captureScene%d.png", n);
  return name;
}

// Hours are not wrapped into days: 3725 gives "1:02:05" and 90000 gives "25:00:00". A negative
// time counts as 0.
std::string ClearNode::playTimeText(int64_t t) {
  if (t < 0) t = 0;
  char text[48];
  std::snprintf(text, sizeof text, "%" PRId64 ":%02" PRId64 ":%02" PRId64, t / 3600, (t / 60) % 60, t % 60);
  return text;
}

// The hero name is taken one index above the tower, so tower 4 reads HERO_NAME[5] and that table
// needs one more entry than there are towers.
std::string ClearNode::shareText(int t) {
  if (!validTower(t)) t = 0;
  char text[512];
  std::snprintf(text, sizeof text, gameTexts().shareFormat, TOWER_NAME[t].c_str(), HERO_NAME[t + 1].c_str());
  return text;
}

void ClearNode::shareBtnCallback(ke::MenuItem* sender) {
  (void)sender;
  if (leaving_) return;
  // Counted up for each tap, so two pictures taken while this node lives get different file names.
  screenshotCount += 1;
  saveScreenshot(screenshotName(screenshotCount));
}

// Draws the scene into an offscreen canvas, writes it to fileName and opens the share step once
// the file is written. The extension check is case-sensitive, so ".PNG" is refused; a refusal or
// failed canvas is logged and nothing is shared.
void ClearNode::saveScreenshot(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : fileName.substr(dot);
  if (extension != ".png" && extension != ".jpg") {
    ke::log("ClearNode: %s not saved: the picture can only be saved as JPG or PNG", fileName.c_str());
    return;
  }
  // Drawing the parent puts what surrounds this node into the picture too; without a parent only
  // the node itself is drawn.
  ke::Node* screen = parent() ? parent() : this;
  const ke::Vec2 s = Util::POINT_SCREEN();
  ke::RenderCanvas* canvas = ke::RenderCanvas::create(static_cast<int>(s.x), static_cast<int>(s.y));
  if (!canvas || !canvas->begin(ke::Color4B{0, 0, 0, 0})) {
    ke::log("ClearNode: %s not saved: no picture could be drawn", fileName.c_str());
    return;
  }
  canvas->drawNode(screen);
  canvas->end();
  // Held by the callback, this reference keeps the node alive until saving has finished, even if
  // the scene is replaced meanwhile.
  ke::RefPtr<ClearNode> self(this);
  canvas->saveToFile(fileName, [self, fileName](ke::RenderCanvas* texture, const std::string&, bool ok) {
    if (ok) self->saveFileComplete(texture, fileName);
  });
}

void ClearNode::saveFileComplete(ke::RenderCanvas* renderTexture, const std::string& fileName) {
  (void)renderTexture;
  // The file that was written: a second tap may already have counted the next one.
  const std::string path = ke::context().files().writableDir() + "/" + fileName;
  const std::string link = GameConfig::get(GameConfig::SHARE_HOST) + kSharePath;
  CommonFunction* bridge = CommonFunction::getInstance();
  bridge->setGameShareInfo(localizedString("APP_NAME", ""), shareText(game->currTower), link, path);
  bridge->showGameShareTwitter();
}

// Records the clear and then goes either to the ending or back to the tower selection.
void ClearNode::nextBtnCallback(ke::MenuItem* sender) {
  (void)sender;
  if (leaving_ || !validTower(game->currTower)) return;
  // Set before clearTower(), so a second tap cannot clear the tower twice.
  leaving_ = true;
  buttonMenu_->setEnabled(false);
  const int cleared = game->clearTower();
  // Decided by the tower clearTower() returns and not by reading game->currTower again after the
  // call.
  if (cleared == kLastTower) {
    prepareEndingStory();
  } else {
    CommonFunction::getInstance()->showAdStirAds(false);
    leaveToSelection(0.3f);
  }
}

void ClearNode::leaveToSelection(float fadeSeconds) {
  ke::Scene* next = SelectScene::scene();
  if (next) ke::context().runner().replaceScene(next, fadeSeconds);
}

// Removes the score display and shifts the view for the ending. leaving_ is still true from
// nextBtnCallback(), so taps are ignored until setupEndingStory() runs.
void ClearNode::prepareEndingStory() {
  for (ke::Node* n : std::initializer_list<ke::Node*>{
           screenshotButton, nextButton, bonusBadge, clearTitle, scoreFrame, coinNameLabel, coinValueLabel,
           timeNameLabel, timeValueLabel, floorNameLabel, floorValueLabel, bossNameLabel, bossValueLabel}) {
    // A Show or FadeIn still pending on one of these nodes could otherwise act on it after it is
    // hidden.
    n->stopAllActions();
    n->setVisible(false);
  }
  tower->moveSky();
  const float drop = game->isTallScreenSize() ? -350.0f : -400.0f;
  // The node and the scroll content move down by the same amount in the same second, as in
  // showInfo(). The 1.5-second wait lets both finish before the ending is set up.
  runAction(ke::MoveBy::create(1.0f, {0, drop}));
  scrollView->animateContentOffset(scrollView->contentOffset() + ke::Vec2(0, drop), 1.0f);
  after(1.5f, &ClearNode::setupEndingStory);
}

// Creates the label for ending lines not spoken by the hero and hands taps over to
// showEndingStory(). No line appears until the first tap.
void ClearNode::setupEndingStory() {
  isEndingStory = true;
  leaving_ = false;  // the ending's taps come now
  CommonFunction::getInstance()->showAdStirAds(false);
  endingLabel = ke::Label::create("Story", kFont, 21, ke::TextAlign::Center);
  endingLabel->setAnchorPoint({0.5f, 0.5f});
  endingLabel->setColor(ke::Color3B::white());
  endingLabel->setPosition(heroTalkFrame->position() + ke::Vec2(0, 270));
  endingLabel->setVisible(false);
  addChild(endingLabel, Util::LAYER_OBJ + 10);
}

// Shows one ending line per tap: speaker 0 uses the hero's frame and label, any other speaker
// endingLabel. The previous line is hidden first, so only one is visible.
void ClearNode::showEndingStory() {
  if (!endingLabel) return;
  heroTalkFrame->setVisible(false);
  heroTalkLabel->setVisible(false);
  endingLabel->setVisible(false);
  if (endingIndex < ENDING_TALK_COUNT) {
    const std::string& line = ENDING_TALK[endingIndex];
    if (ENDING_TALK_SPEAKER[endingIndex] == 0) {
      heroTalkLabel->setString(line, true);
      heroTalkFrame->setVisible(true);
      heroTalkLabel->setVisible(true);
    } else {
      endingLabel->setString(line);
      endingLabel->setVisible(true);
    }
    endingIndex += 1;
    return;
  }
  // Past the last line, endingLabel comes back with the text it last held and stays during the
  // 1-second fade. Setting leaving_ keeps further taps from starting another scene change.
  endingLabel->setVisible(true);
  leaving_ = true;
  leaveToSelection(1.0f);
}

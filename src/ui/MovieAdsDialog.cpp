/*
 * Builds a hidden dialog of two layers and drives it from offer to payout. show() reveals the
 * offer layer, playBtnCallback() mutes the game and asks the bridge for a video, and update()
 * polls until the bridge reports it watched, then swaps to the roulette layer. There drawItem()
 * keeps rescheduling itself until stopBtnCallback() freezes the lamps, pays through applyPrize()
 * and schedules hide(). game->movieAdsPlaying and videoInFlight are raised together and cleared
 * together, and the paths that clear them also restore the sound. drawStopped guards the payout,
 * so one roulette pays once.
 */
#include "ui/MovieAdsDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/DataTables.h"
#include "base/GameTexts.h"
#include "base/ShortScale.h"
#include "battle/BattleRules.h"
#include "core/AudioManager.h"
#include "core/Game.h"
#include "core/Tuning.h"
#include "core/Util.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "persistence/DataManager.h"
#include "services/CommonFunction.h"
#include "ui/GameScene.h"

namespace {

constexpr const char* kFont = "fonts/Hiragino Kaku Gothic ProN W6.otf";
// Prize k stands at 135 * k - 135 from the centre, which gives -135, 0 and 135, so the middle
// prize is centred.
constexpr float kPrizeSpacing = 135;

}  // namespace

MovieAdsDialog* MovieAdsDialog::create(GameScene* gameScene) {
  auto* dialog = new (std::nothrow) MovieAdsDialog();
  if (!dialog) return nullptr;
  dialog->unitPrefix.clear();
  dialog->bonusCoin = TrillionNumber();
  dialog->drawStopped = false;
  if (!dialog->init()) {
    dialog->release();
    return nullptr;
  }
  dialog->setup(gameScene);
  dialog->autorelease();
  return dialog;
}

MovieAdsDialog::~MovieAdsDialog() {
  // A screen that goes away in the middle of a video leaves no game muted behind it.
  if (videoInFlight) AudioManager::setTemporaryMute(false);
}

bool MovieAdsDialog::setup(GameScene* scene) {
  game = BattleRules::game();
  gameScene = scene;
  const ke::Vec2 p = Util::POINT_CENTER();

  panel = ke::Sprite::create("MovieAds/frame_popup.png");
  panel->setPosition(p);
  addChild(panel, Util::LAYER_BG);

  // The offer.
  beforePlayingNode = ke::Node::create();
  beforePlayingNode->setName("beforePlayingNode");
  addChild(beforePlayingNode, Util::LAYER_OBJ);
  beforePlayingNode->setVisible(false);
  ke::Sprite* invite = ke::Sprite::create("MovieAds/txt_movie.png");
  invite->setPosition(p + ke::Vec2(0, 140));
  beforePlayingNode->addChild(invite, Util::LAYER_BG);
  char text[256];
  // The clamp keeps the name index within 0 to 5 whatever topTower holds: a value of 7 reads name
  // 5.
  std::snprintf(text, sizeof text, gameTexts().movieInviteFormat,
                HERO_NAME[std::clamp(game->topTower, 0, 5)].c_str());
  inviteLabel = ke::Label::create(text, kFont, 20);
  inviteLabel->setColor(ke::Color3B::white());
  inviteLabel->setAnchorPoint({0.0f, 0.5f});
  inviteLabel->setPosition(invite->position() + ke::Vec2(-70, 5));
  beforePlayingNode->addChild(inviteLabel, Util::LAYER_OBJ);
  for (int k = 0; k < kPrizeCount; ++k) {
    char path[64];
    std::snprintf(path, sizeof path, "MovieAds/prize_%02d.png", k);
    ke::Sprite* prizePicture = ke::Sprite::create(path);
    prizePicture->setPosition(p + ke::Vec2(kPrizeSpacing * static_cast<float>(k) - kPrizeSpacing, -50));
    beforePlayingNode->addChild(prizePicture, Util::LAYER_OBJ);
  }
  playButton = ke::ImageMenuItem::create("MovieAds/btn_movie_off.png", "MovieAds/btn_movie_on.png",
                                         [this](ke::MenuItem* s) { playBtnCallback(s); });
  playButton->setPosition(p + ke::Vec2(0, -160));
  playButton->setName("playButton");
  closeButton = ke::ImageMenuItem::create("UI/btn_close_off.png", "UI/btn_close_on.png",
                                          [this](ke::MenuItem* s) { closeBtnCallback(s); });
  closeButton->setPosition(p + ke::Vec2(160, 230));
  closeButton->setName("closeButton");
  ke::Menu* offerMenu = ke::Menu::create({playButton, closeButton});
  offerMenu->setPosition(0, 0);
  beforePlayingNode->addChild(offerMenu, Util::LAYER_UI);

  // The roulette.
  afterPlayingNode = ke::Node::create();
  afterPlayingNode->setName("afterPlayingNode");
  addChild(afterPlayingNode, Util::LAYER_OBJ);
  afterPlayingNode->setVisible(false);
  ke::Sprite* caption = ke::Sprite::create("MovieAds/txt_movie_prize.png");
  caption->setPosition(p + ke::Vec2(0, 140));
  afterPlayingNode->addChild(caption, Util::LAYER_BG);
  for (int k = 0; k < kPrizeCount; ++k) {
    const ke::Vec2 at = p + ke::Vec2(kPrizeSpacing * static_cast<float>(k) - kPrizeSpacing, 0);
    char path[64];
    std::snprintf(path, sizeof path, "MovieAds/prize_%02d_light.png", k);
    prizeLights[k] = ke::Sprite::create(path);
    prizeLights[k]->setPosition(at);
    prizeLights[k]->setName("prizeLight_" + std::to_string(k));
    // The lit picture lies five layers above the dark one at the same spot, so lightOnly() has to
    // switch just the lit ones: hiding one uncovers its dark twin.
    afterPlayingNode->addChild(prizeLights[k], Util::LAYER_OBJ + 5);
    std::snprintf(path, sizeof path, "MovieAds/prize_%02d_dark.png", k);
    prizeDarks[k] = ke::Sprite::create(path);
    prizeDarks[k]->setPosition(at);
    afterPlayingNode->addChild(prizeDarks[k], Util::LAYER_OBJ);
  }
  stopButton = ke::ImageMenuItem::create("MovieAds/btn_stop_off.png", "MovieAds/btn_stop_on.png",
                                         [this](ke::MenuItem* s) { stopBtnCallback(s); });
  stopButton->setPosition(p + ke::Vec2(0, -140));
  stopButton->setName("stopButton");
  ke::Menu* drawMenu = ke::Menu::create({stopButton});
  drawMenu->setPosition(0, 0);
  afterPlayingNode->addChild(drawMenu, Util::LAYER_UI);

  // The coin prize's amount, above both layers.
  unitPrefix = "UI/number/JP/number_shop_digit";
  // The text, unit picture and position given here are placeholders; setCoinLabel() sets the real
  // ones before the dialog is shown.
  coinDigits = ke::AtlasLabel::create("0000", "UI/number/number_coin_shop.png", 16, 20, ',');
  coinDigits->setFilter(ke::TextureFilter::Nearest);
  coinDigits->setAnchorPoint({0.0f, 0.0f});
  coinDigits->setPosition(p + ke::Vec2(-kPrizeSpacing, -50));
  coinDigits->setName("coinDigits");
  addChild(coinDigits, Util::LAYER_UI);
  coinUnit = ke::Sprite::create(unitPrefix + "_00.png");
  coinUnit->setAnchorPoint({0.0f, 0.0f});
  coinUnit->setName("coinUnit");
  addChild(coinUnit, Util::LAYER_UI);
  coinIcon = ke::Sprite::create("UI/number/number_shop_g.png");
  coinIcon->setAnchorPoint({0.0f, 0.0f});
  coinIcon->setName("coinIcon");
  addChild(coinIcon, Util::LAYER_UI);

  setVisible(false);
  return true;
}

// The amount is computed before the dialog appears, so it follows the companions owned now and not
// those at setup. The game scene's touch stays off until hide() gives it back.
void MovieAdsDialog::show() {
  setCoinLabel(false);
  if (gameScene) gameScene->setTouchEnable(false);
  setVisible(true);
  beforePlayingNode->setVisible(true);
}

void MovieAdsDialog::hide() {
  // A roulette still turning pays the watched video's prize before the dialog goes.
  if (isDrawing()) stopBtnCallback();
  // stopBtnCallback() may have just scheduled its own delayed hide(). Cancelling it here, after
  // the payout, keeps it from closing a dialog that is shown again within those two seconds.
  stopActionByTag(kCloseTag);
  if (videoInFlight) abandonVideo();
  // The steps above run even for a dialog that is already invisible, while the scene's touch is
  // given back only by one that was showing.
  if (!isVisible()) return;
  setVisible(false);
  beforePlayingNode->setVisible(false);
  afterPlayingNode->setVisible(false);
  if (gameScene) gameScene->restoreTouchAfterDialog();
}

// The roulette starts only when a video is awaited and the bridge reports it shown. Clearing the
// report and the flag in the same call makes the next frame return at the first test, so one video
// starts one roulette.
void MovieAdsDialog::update() {
  CommonFunction* bridge = CommonFunction::getInstance();
  if (!game->movieAdsPlaying || !bridge->isAdfurikunVideoShown()) return;
  swtichToDrawItem();
  bridge->resetMovieReward();
  game->movieAdsPlaying = false;
  videoInFlight = false;
  restoreSound();
}

void MovieAdsDialog::closeBtnCallback(ke::MenuItem*) {
  // The bridge cannot tell a video closed early from one still playing; closing the dialog
  // decides: no reward came, so the video is over.
  if (videoInFlight || game->movieAdsPlaying) abandonVideo();
  hide();
}

void MovieAdsDialog::playBtnCallback(ke::MenuItem*) {
  CommonFunction* bridge = CommonFunction::getInstance();
  // A second tap during a video, or a tap before one is prepared, leaves the sound and both flags
  // untouched.
  if (game->movieAdsPlaying || !bridge->isAdfurikunVideoPrepared()) return;
  AudioManager::stopAllSounds();
  AudioManager::setTemporaryMute(true);
  // A watched report left over from a video nobody waited for must not pay this one at once.
  bridge->resetMovieReward();
  bridge->showAdfurikunVedio();
  game->movieAdsPlaying = true;
  videoInFlight = true;
}

void MovieAdsDialog::abandonVideo() {
  ke::log("MovieAdsDialog: the video ended without its reward");
  game->movieAdsPlaying = false;
  videoInFlight = false;
  restoreSound();
}

// playBtnCallback() stopped all sounds, so lifting the mute alone would not bring the music back.
// It is started again only when loadSoundSettings() returns true.
void MovieAdsDialog::restoreSound() {
  AudioManager::setTemporaryMute(false);
  if (AudioManager::loadSoundSettings()) AudioManager::playBGM(kMusic);
}

// The layer stays visible for two seconds after the stop, so visibility alone would count a
// finished roulette as turning, and hide() would call for the prize again.
bool MovieAdsDialog::isDrawing() const { return afterPlayingNode->isVisible() && !drawStopped; }

// Recomputes the amount and moves it to its roulette height; this bonusCoin is what prize 0 pays.
// drawStopped has to be cleared here, because the stop button ignores presses while it is true.
void MovieAdsDialog::swtichToDrawItem() {
  beforePlayingNode->setVisible(false);
  afterPlayingNode->setVisible(true);
  setCoinLabel(true);
  drawStopped = false;
  drawItem();
}

void MovieAdsDialog::lightOnly(int lamp) {
  for (int k = 0; k < kPrizeCount; ++k) prizeLights[k]->setVisible(k == lamp);
}

// One call is one step of 0.05 s, about twenty a second. drawCursor walks 0, 1, 2, 0 and is not
// reset between roulettes, so the next one begins at the lamp after the last one lit.
void MovieAdsDialog::drawItem() {
  // The prize is drawn anew on every step, independently of the lamp that is lit.
  prize = static_cast<int>(lrand48() % kPrizeCount);
  lightOnly(drawCursor);
  drawCursor = (drawCursor + 1) % kPrizeCount;
  // Dropping a step that still waits keeps a single chain of steps; two chains would turn the
  // lamps at double speed. The tag is also how stopBtnCallback() ends the chain.
  stopActionByTag(kDrawStepTag);
  ke::Action* next = ke::Sequence::create(ke::DelayTime::create(kDrawStepSeconds),
                                          ke::CallFunc::create([this] { drawItem(); }));
  next->setTag(kDrawStepTag);
  runAction(next);
}

// The lamps jump to the drawn prize, which need not be the lamp lit at the press: with lamp 1 lit
// and prize 2 drawn, lamp 2 stays on. Setting drawStopped before paying makes later presses, and
// the hide() that follows, pay nothing more.
void MovieAdsDialog::stopBtnCallback(ke::MenuItem*) {
  if (drawStopped) return;
  drawStopped = true;
  stopActionByTag(kDrawStepTag);
  lightOnly(prize);
  applyPrize(prize);
  ke::Action* close = ke::Sequence::create(ke::DelayTime::create(kCloseAfterStopSeconds),
                                           ke::CallFunc::create([this] { hide(); }));
  close->setTag(kCloseTag);
  runAction(close);
}

void MovieAdsDialog::applyPrize(int which) {
  switch (which) {
    case 0:
      // Credits the bonusCoin left by the last setCoinLabel() instead of computing it anew, so the
      // sum paid is the sum on display.
      game->creditCoins(bonusCoin);
      game->autoSave();
      break;
    case 1: {
      game->movieAdsHeroLv += 1;
      DataManager::encryptAndSave(MOVIE_ADS_HERO_LV_KEY, std::to_string(game->movieAdsHeroLv));
      // New heroes take the bonus level at once, not at the next start.
      game->updateHeroValue();
      break;
    }
    case 2:
      // A slot whose summonActive is still above 0 keeps its cooldown; only slots that are purely
      // waiting are set to 0.
      for (int i = 0; i < 5; ++i)
        if (game->summonCooldown[i] > 0 && game->summonActive[i] <= 0) game->summonCooldown[i] = 0;
      break;
    default:
      ke::log("MovieAdsDialog: no prize %d", which);
      break;
  }
}

// Walks down from job 8 and bases the bonus on the first job owned: with levels at jobs 2 and 4
// only, it is job 4's current price times the tuned factor. With no companion owned, a tuned fixed
// sum applies instead.
void MovieAdsDialog::calBonusCoin() {
  for (int job = 8; job >= 0; --job) {
    if (game->soldierLv[job] >= 1) {
      bonusCoin = game->soldierPrice[job] * Tuning::current().getFloat(Tuning::VideoPrizeFactor);
      return;
    }
  }
  bonusCoin = TrillionNumber(static_cast<long>(Tuning::current().get(Tuning::VideoPrizeWithoutCompanion)));
}

void MovieAdsDialog::setCoinLabel(bool afterPlaying) {
  calBonusCoin();
  // The highest unit only: a limb of 10^4 in the Chinese edition, a group of three digits (K, M ...)
  // in the English one, whose unit pictures lie under EN beside the Chinese ones under JP.
  const bool shortScale = textEdition() == TextEdition::En;
  const int u = shortScale ? short_scale::topGroup(bonusCoin) : bonusCoin.getMaxUnitNameIndex();
  const long v = shortScale ? short_scale::group(bonusCoin, u) : bonusCoin.getUnitValue(u);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%ld", v);
  coinDigits->setString(buf);
  // Index 0 is a plain number without a unit picture. The pictures are numbered from 0, so u = 2
  // loads the one ending in _01.
  const bool unitShown = u >= 1 && v > 0;
  coinUnit->setVisible(unitShown);
  if (unitShown) {
    // The edition is swapped in a copy, so unitPrefix keeps its JP path:
    // "UI/number/JP/number_shop_digit" becomes "UI/number/EN/number_shop_digit" for this call
    // only.
    std::string prefix = unitPrefix;
    if (const size_t at = prefix.find("/JP/"); shortScale && at != std::string::npos)
      prefix.replace(at, 4, "/EN/");
    std::snprintf(buf, sizeof buf, "%s_%02d.png", prefix.c_str(), u - 1);
    coinUnit->setPicture(buf);
  }
  // Widths are read after the text and the unit picture are set, since they depend on both. The
  // parts are centred as one group on the left prize: digits 32, unit 20 and icon 20 wide give w =
  // 72, so the digits start 135 + 36 = 171 left of the centre.
  float w = coinDigits->contentSize().width + coinIcon->contentSize().width;
  if (unitShown) w += coinUnit->contentSize().width;
  const ke::Vec2 p = Util::POINT_CENTER();
  // The prize pictures stand 50 lower in the offer than in the roulette, so -90 and -40 both put
  // the amount 40 below their centres.
  coinDigits->setPosition(p + ke::Vec2(-kPrizeSpacing - w * 0.5f, afterPlaying ? -40.0f : -90.0f));
  const float y = coinDigits->positionY();
  const float afterDigits = coinDigits->positionX() + coinDigits->contentSize().width;
  coinUnit->setPosition(afterDigits, y);
  // Without a unit the icon closes up to the digits, leaving no gap for the hidden picture.
  coinIcon->setPosition(unitShown ? afterDigits + coinUnit->contentSize().width : afterDigits, y);
}

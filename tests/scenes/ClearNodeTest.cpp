// The tower clear on a tower in its scroll view: the first clear's dialogue and its records, a
// replayed tower, the last tower's ending, and the screenshots that are shared.
#include <filesystem>
#include <fstream>

#include "SceneFixture.h"
#include "base/DataTables.h"
#include "base/TextEdition.h"
#include "battle/InfoBar.h"
#include "battle/Tower.h"
#include "core/Util.h"
#include "engine/backend/sdl2/SdlRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/ScrollView.h"
#include "persistence/DataManager.h"
#include "scenes/ClearNode.h"
#include "scenes/SelectScene.h"
#include "widgets/CustomLabel.h"

namespace {

// Builds a tower scene at the moment its boss falls, then drives the clear by fixed time steps,
// taps and direct button callbacks, checking sprites, labels, game state and saved records. Each
// test calls clearTower first, since the pointers below stay null until then; only the static text
// helpers are tested without it. The pair of tower and topTower picks the path: equal numbers give
// a first clear with its talk, a lower tower gives a replay. From there a test taps through the
// talk, waits for the score panel with toPanel, and leaves through nextBtnCallback or shares a
// screenshot.
class Clear : public SceneTest {
 protected:
  // The tower `t` at its top, as the main screen holds it when its boss is beaten, with the clear
  // laid over it the way the main screen lays it.
  void clearTower(int t, int topTower) {
    // The game state is filled in before the tower and the clear are created. The play time and
    // coins are the values that the score panel tests later expect as text.
    game().currTower = t;
    game().topTower = topTower;
    game().currTopFloor = TOTAL_FLOOR[t];
    game().currRdTotalPlayTime = 3725;
    game().currRdTotalCoin = TrillionNumber(int64_t{123456789012});
    ke::Scene* scene = ke::Scene::create();
    screen = ke::Layer::create();
    scene->addChild(screen);
    InfoBar* bar = InfoBar::create();
    view = ke::ScrollView::create(ke::Size(Util::POINT_SCREEN().x, Util::POINT_SCREEN().y));
    tower = Tower::create(t, view, bar);
    view->setContainer(tower);
    view->setDirection(ke::ScrollDirection::Vertical);
    // The content grows by 187 a floor over a fixed 890, so the 50 floors of tower 0 give 9350 +
    // 890 = 10240.
    view->setContentSize(ke::Size(Util::POINT_SCREEN().x, TOTAL_FLOOR[t] * 187.0f + 890));
    screen->addChild(view, Util::LAYER_BG + 1);
    screen->addChild(bar, Util::LAYER_UI + 100);
    run(scene);
    // This is the scroll offset at which the top of the content meets the top of the view,
    // negative when the content is taller. Adding it to the roof's height in the container gives
    // the roof's height on screen once the view has scrolled up.
    const float d = view->viewSize().height - view->container()->contentSize().height;
    clear = ClearNode::create(tower, view, tower->getRoofPosY() + d);
    ASSERT_NE(clear, nullptr);
    screen->addChild(clear, Util::LAYER_UI + 1000);
    clear->prepareToShowClear();
  }
  void tapClear() {
    clear->onTouchBegan(ke::Touch());
    step();
  }
  // Steps to the end of the score panel's timeline (the next button shows at 8 s).
  void toPanel() {
    // The limit of 1200 steps is 20 s at 60 steps a second, well past the 8 s the timeline needs,
    // so a panel that fails to appear ends the wait instead of hanging it.
    ASSERT_TRUE(stepUntil([&] { return clear->nextButton->isVisible(); }, 60 * 20));
  }
  // Joins the label's separate line labels with newlines, so "A" and "B" become "A\nB" and can be
  // compared with the text that parseBrackets returns.
  static std::string shown(const CustomLabel* label) {
    std::string text;
    for (const ke::Label* line : label->getLines()) text += (text.empty() ? "" : "\n") + line->string();
    return text;
  }

  ke::Layer* screen = nullptr;
  ke::ScrollView* view = nullptr;
  Tower* tower = nullptr;
  ClearNode* clear = nullptr;
};

TEST_F(Clear, FirstClearTalksRenamesAndRecordsTheClear) {
  clearTower(0, 0);
  // Set before the next button is tapped, which is when the count goes up: 3 becomes 4.
  game().totalClearTower = 3;
  EXPECT_EQ(clear->talkCount, 13);
  // Scroll to the top 1.5 s, walk 2 s, face front, pick up the controller, 3 s, then the talk.
  stepSeconds(1.0f);
  EXPECT_NEAR(view->contentOffset().y, view->viewSize().height - view->container()->contentSize().height, 1);
  ASSERT_TRUE(stepUntil([&] { return clear->isTalking; }, 60 * 8));
  EXPECT_EQ(clear->heroSprite->picturePath(), "Game/char/00_front_00.png");
  EXPECT_NEAR(clear->heroSprite->positionX(), Util::POINT_CENTER().x - 10, 0.01f);
  // The index is already one past the line on screen, because the first line shows without a tap.
  EXPECT_EQ(clear->talkIndex, 1);

  // Here i counts the lines shown so far, so line i - 1 is on screen at the start of a pass. The
  // tap at the end brings the next one, and the tap after the last line closes the talk.
  for (int i = 1; i <= clear->talkCount; ++i) {
    // Speaker 0 is the hero, 1 the god and 2 the narrator. The top band goes with both of the
    // others, but not with the hero.
    const int speaker = TOWER_0_TALK_SPEAKER[i - 1];
    SCOPED_TRACE(i - 1);
    EXPECT_EQ(clear->heroTalkFrame->isVisible(), speaker == 0);
    EXPECT_EQ(clear->godSprite->isVisible(), speaker == 1);
    EXPECT_EQ(clear->godTalkLabel->isVisible(), speaker == 1);
    EXPECT_EQ(clear->topBand->isVisible(), speaker != 0);
    EXPECT_EQ(clear->narratorLabel->isVisible(), speaker == 2);
    const CustomLabel* label = speaker == 0   ? clear->heroTalkLabel
                               : speaker == 1 ? clear->godTalkLabel
                                              : clear->narratorLabel;
    EXPECT_EQ(shown(label), CustomLabel::parseBrackets(TOWER_0_TALK[i - 1]).shown);
    if (i - 1 == TOWER_NEW_HERO_NAME_INDEX[0]) {
      // Clearing tower t gives name t + 1. The line may hold just part of the full name, so it is
      // searched for inside it.
      EXPECT_NE(HERO_NAME[1].find(shown(label)), std::string::npos) << "the line that gives the new name";
    }
    tapClear();
  }
  EXPECT_FALSE(clear->isTalking);
  EXPECT_FALSE(clear->heroTalkFrame->isVisible());
  const float cassetteY = tower->cassetteSprite->positionY();
  stepSeconds(0.6f);
  EXPECT_TRUE(tower->cassetteSprite->isVisible()) << "the cassette drops onto the roof";
  EXPECT_GT(cassetteY + 600, tower->cassetteSprite->positionY());

  toPanel();
  // 123456789012 is 1234 × 10^8 + 5678 × 10^4 + 9012, and the final 9012 is left out.
  EXPECT_EQ(clear->coinValueLabel->string(), "1234億5678万 G");
  EXPECT_EQ(clear->timeValueLabel->string(), "1:02:05");
  EXPECT_EQ(clear->floorValueLabel->string(), "50层");
  EXPECT_EQ(clear->bossValueLabel->string(), TOWER_BOSS_NAME[0]);
  EXPECT_TRUE(clear->screenshotButton->isVisible());

  clear->nextBtnCallback(clear->nextButton);
  clear->nextBtnCallback(clear->nextButton);  // a second tap changes nothing
  EXPECT_EQ(game().topTower, 1);
  EXPECT_EQ(game().lastTower, 0);
  EXPECT_EQ(game().currTower, -1);
  EXPECT_EQ(game().totalClearTower, 4);
  // Each second argument differs from the expected value, 9 against 0 for the last tower, so a
  // record that was never written can't pass as a saved one.
  EXPECT_EQ(DataManager::loadData(TOP_TOWER_KEY, 0), 1);
  EXPECT_EQ(DataManager::loadData(CURR_TOWER_KEY, 0), -1);
  EXPECT_EQ(DataManager::loadData(LAST_TOWER_KEY, 9), 0);
  EXPECT_EQ(DataManager::loadData(TOTAL_CLEAR_TOWER_KEY, 0), 4);
  stepSeconds(0.4f);
  EXPECT_NE(runningLayer<SelectScene>(), nullptr) << "the tower selection follows through a 0.3 s fade";
}

TEST_F(Clear, AReplayedTowerSkipsTheTalkButStillCounts) {
  clearTower(2, 4);
  game().totalClearTower = 7;
  const float cassetteY = tower->cassetteSprite->positionY();
  bool talked = false;
  // Stepped by hand so that isTalking is looked at on each frame; a talk that opened and closed
  // before the panel came would still be caught.
  for (int f = 0; f < 60 * 16 && !clear->nextButton->isVisible(); ++f) {
    talked = talked || clear->isTalking;
    step();
  }
  EXPECT_TRUE(clear->nextButton->isVisible());
  EXPECT_FALSE(talked);
  EXPECT_EQ(clear->talkIndex, 0);
  EXPECT_FALSE(tower->controllerSprite->isVisible()) << "no controller to pick up";
  // Exact equality is meant here: the sprite must not have moved at all.
  EXPECT_EQ(tower->cassetteSprite->positionY(), cassetteY) << "the cassette is already there";
  clear->nextBtnCallback(nullptr);
  // Tower 2 lies below the top tower 4, so progress stays put while the count of clears still
  // rises from 7 to 8.
  EXPECT_EQ(game().topTower, 4);
  EXPECT_EQ(game().totalClearTower, 8);
}

TEST_F(Clear, TheLastTowersFirstClearEndsTheStory) {
  clearTower(4, 4);
  ASSERT_TRUE(stepUntil([&] { return clear->isTalking; }, 60 * 8));
  while (clear->isTalking) tapClear();
  toPanel();
  clear->nextBtnCallback(nullptr);
  EXPECT_EQ(game().topTower, 5) << "five towers cleared, not more";
  EXPECT_EQ(game().currTower, -1);
  EXPECT_FALSE(clear->nextButton->isVisible());
  EXPECT_FALSE(clear->scoreFrame->isVisible());
  EXPECT_TRUE(clear->clearPanel->isVisible()) << "the dark panel stays";
  ASSERT_TRUE(stepUntil([&] { return clear->isEndingStory; }, 120));
  ASSERT_NE(clear->endingLabel, nullptr);
  EXPECT_FALSE(clear->endingLabel->isVisible()) << "the first line waits for a tap";

  // Unlike the tower talk, nothing shows before the first tap, so each pass taps first and checks
  // afterwards. One more tap after the loop starts the fade.
  for (int i = 0; i < ENDING_TALK_COUNT; ++i) {
    tapClear();
    const bool hero = ENDING_TALK_SPEAKER[i] == 0;
    EXPECT_EQ(clear->heroTalkFrame->isVisible(), hero) << i;
    EXPECT_EQ(clear->endingLabel->isVisible(), !hero) << i;
    if (!hero) {
      EXPECT_EQ(clear->endingLabel->string(), ENDING_TALK[i]);
    }
  }
  // Kept to tell the two sides of the fade apart: at 0.9 s this scene still runs, and at 1.1 s the
  // selection has replaced it.
  ke::Scene* before = runner().runningScene();
  tapClear();
  EXPECT_TRUE(clear->endingLabel->isVisible()) << "the last line stays through the fade";
  stepSeconds(0.9f);
  EXPECT_EQ(runner().runningScene(), before) << "a 1 s fade";
  stepSeconds(0.2f);
  EXPECT_NE(runningLayer<SelectScene>(), nullptr);
  EXPECT_EQ(game().topTower, 5);
}

TEST_F(Clear, ScreenshotsAreNumberedAndShared) {
  runner().setRenderer(ke::SdlRenderer::createOffscreen(640, 960));
  clearTower(1, 3);
  toPanel();
  // Drops the calls made so far, so the count of two further down covers just these two shares.
  ke::context().bridge().clearRecordedCalls();
  clear->shareBtnCallback(clear->screenshotButton);
  clear->shareBtnCallback(clear->screenshotButton);
  step(2);
  for (const char* name : {"captureScene1.png", "captureScene2.png"}) {
    std::ifstream file(dataDir + "/" + name, std::ios::binary);
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the comparison
    // from the second byte. The zeroed array makes a missing or empty file fail the comparison.
    char magic[4] = {};
    file.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << name;
  }
  // The last call belongs to the second share, which is why its picture is captureScene2.png.
  const ke::BridgeCall* info = lastCall("setGameShareInfo");
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->args.size(), 4u);
  EXPECT_EQ(std::get<std::string>(info->args[1]), ClearNode::shareText(1));
  EXPECT_NE(ClearNode::shareText(1).find(HERO_NAME[2]), std::string::npos) << "the new name after tower 1";
  EXPECT_NE(ClearNode::shareText(1).find(TOWER_NAME[1]), std::string::npos);
  const std::string link = std::get<std::string>(info->args[2]);
  // The 14 is the length of the expected ending; both must change together.
  EXPECT_EQ(link.substr(link.size() - 14), "/r/kestrune/a/");
  EXPECT_EQ(std::get<std::string>(info->args[3]), dataDir + "/captureScene2.png");
  const auto calls = bridgeCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "showGameShareTwitter"), 2);

  // A name without an extension (or another one) is refused with its log line, and nothing is shared.
  ke::context().bridge().clearRecordedCalls();
  for (const char* name : {"captureScene", "captureScene.gif"}) {
    SCOPED_TRACE(name);
    // Emptied on each pass, so the message for the first name can't satisfy the check for the
    // second.
    logLines.clear();
    clear->saveScreenshot(name);
    step(2);
    EXPECT_TRUE(logged("can only be saved as JPG or PNG"));
    EXPECT_FALSE(std::filesystem::exists(dataDir + "/" + name));
  }
  EXPECT_TRUE(bridgeCalls().empty());
  clear->saveScreenshot("shot.jpg");
  step(2);
  EXPECT_TRUE(std::filesystem::exists(dataDir + "/shot.jpg")) << "JPEG is the other kind";
}

TEST_F(Clear, PlayTimeReadsHoursMinutesSeconds) {
  // 3725 s is 3600 + 2 × 60 + 5. Minutes and seconds are padded to two digits, while hours are
  // neither padded nor wrapped at a day, as 100 hours shows.
  EXPECT_EQ(ClearNode::playTimeText(3725), "1:02:05");
  EXPECT_EQ(ClearNode::playTimeText(59), "0:00:59");
  EXPECT_EQ(ClearNode::playTimeText(100 * 3600), "100:00:00");
  EXPECT_EQ(ClearNode::screenshotName(2), "captureScene2.png");
}

}  // namespace

// The English edition tells the same story through the same labels, names the hero's new name in
// the line that gives it, and fills the score with its own words and short-scale coins.
TEST_F(Clear, TheEnglishEditionTellsTheSameClear) {
  // Chosen before the scene is built, so that the labels are created in English. The choice
  // outlasts the fixture, so the test puts Chinese back at its end.
  setTextEdition(TextEdition::En);
  clearTower(0, 0);
  ASSERT_TRUE(stepUntil([&] { return clear->isTalking; }, 60 * 8));
  for (int i = 1; i <= clear->talkCount; ++i) {
    SCOPED_TRACE(i - 1);
    const int speaker = TOWER_0_TALK_SPEAKER[i - 1];
    const CustomLabel* label = speaker == 0   ? clear->heroTalkLabel
                               : speaker == 1 ? clear->godTalkLabel
                                              : clear->narratorLabel;
    EXPECT_EQ(shown(label), CustomLabel::parseBrackets(TOWER_0_TALK.at(TextEdition::En, i - 1)).shown);
    if (i - 1 == TOWER_NEW_HERO_NAME_INDEX[0]) {
      // The line gives the name without its title, so "Hero " is put in front to match the full
      // name.
      EXPECT_EQ("Hero " + shown(label), HERO_NAME[1]);
    }
    tapClear();
  }
  toPanel();
  EXPECT_EQ(clear->coinNameLabel->string(), "All coins");
  // 123456789012 reads as 123 billion and 456 million; the remaining 789012 is left out.
  EXPECT_EQ(clear->coinValueLabel->string(), "123B456M G");
  EXPECT_EQ(clear->floorValueLabel->string(), "50F");
  EXPECT_EQ(clear->bossValueLabel->string(), "Bamboo Shoot King");
  // A find result of 0 means the text begins with these words, not merely that it contains them.
  EXPECT_EQ(ClearNode::shareText(0).find("Cleared Estate Tower"), 0u) << ClearNode::shareText(0);
  EXPECT_NE(ClearNode::shareText(0).find("Hero Luv"), std::string::npos);
  setTextEdition(TextEdition::Zh);
}

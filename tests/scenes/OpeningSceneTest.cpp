// The opening story: lines on their own every four seconds or at once on a tap, the big shout,
// the jump into the sky, and the flag that it was seen written only at its very end.
#include <set>
#include <string>

#include "SceneFixture.h"
#include "base/DataTables.h"
#include "base/TextEdition.h"
#include "core/Util.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "persistence/DataManager.h"
#include "persistence/SaveKeys.h"
#include "scenes/OpeningScene.h"
#include "ui/GameScene.h"
#include "widgets/CustomLabel.h"

namespace {

class Opening : public SceneTest {
 protected:
  OpeningScene* start() {
    run(OpeningScene::scene());
    return runningLayer<OpeningScene>();
  }
  void tapAnywhere() { tap({320, 480}); }
  static std::string shown(const CustomLabel* label) {
    std::string text;
    for (const ke::Label* line : label->getLines()) text += (text.empty() ? "" : "\n") + line->string();
    return text;
  }
};

TEST_F(Opening, TapsShowEachLineAtOnceAndTheShoutIsBig) {
  OpeningScene* op = start();
  ASSERT_NE(op, nullptr);
  EXPECT_FALSE(game().fromLaunch);

  // The hero walks in for 2 s and waits 1 s: taps before the first line do nothing.
  stepSeconds(2.5f);
  tapAnywhere();
  EXPECT_EQ(op->bg1TalkIndex, 0);
  ASSERT_TRUE(stepUntil([&] { return op->bg1TalkIndex == 1; }, 120));
  EXPECT_TRUE(op->narratorLabel->isVisible()) << "line 0 is the narrator's";
  EXPECT_FALSE(op->talkBubble->isVisible());

  // Without a tap the next line waits its four seconds; a tap restarts the wait.
  stepSeconds(3.9f);
  EXPECT_EQ(op->bg1TalkIndex, 1);
  stepSeconds(0.2f);
  EXPECT_EQ(op->bg1TalkIndex, 2);
  tapAnywhere();
  EXPECT_EQ(op->bg1TalkIndex, 3);
  EXPECT_TRUE(op->talkBubble->isVisible()) << "line 2 is the hero's, in the bubble";
  EXPECT_TRUE(op->heroTalkLabel->isVisible());
  EXPECT_FALSE(op->narratorLabel->isVisible());
  stepSeconds(3.8f);
  EXPECT_EQ(op->bg1TalkIndex, 3);

  while (op->bg1TalkIndex < 6) tapAnywhere();
  EXPECT_EQ(op->heroTalkLabel->fontSize, 36) << "line 5 is shouted";
  EXPECT_EQ(shown(op->heroTalkLabel), OPENING_BG1_TALK[5]);
  EXPECT_EQ(op->hero->picturePath(), "Opening/00_front_03.png");
  tapAnywhere();
  EXPECT_EQ(op->heroTalkLabel->fontSize, 21);
  // Bracketed names lose their brackets and turn yellow.
  while (op->bg1TalkIndex < 8) tapAnywhere();
  EXPECT_EQ(shown(op->heroTalkLabel), "米＊共这名字什么鬼啦！喂！");
  EXPECT_EQ(op->heroTalkLabel->getLines()[0]->letterColor(0), ke::Color3B(255, 255, 0));

  while (op->bg1TalkIndex < OPENING_BG1_TALK_COUNT) tapAnywhere();
  EXPECT_FALSE(op->bg1Finished);
  tapAnywhere();  // after the twelfth line: the jump starts at once
  EXPECT_TRUE(op->bg1Finished);
  EXPECT_EQ(op->hero->picturePath(), "Opening/00_jump_00.png");
  EXPECT_FALSE(op->narratorLabel->isVisible());
  EXPECT_FALSE(op->talkBubble->isVisible());

  // Taps between the two settings do nothing; the sky talk starts after the landing.
  tapAnywhere();
  EXPECT_EQ(op->bg3TalkIndex, 0);
  stepSeconds(3.7f);  // 0.8 s to the jump, 3.0 s to the flash's peak
  EXPECT_FALSE(op->mapNode->isVisible());
  stepSeconds(0.2f);
  EXPECT_TRUE(op->mapNode->isVisible()) << "the map appears at the peak of the flash";
  ASSERT_TRUE(stepUntil([&] { return op->bg3TalkIndex == 1; }, 600));
  EXPECT_NEAR(op->skyDialogFrame->positionY(), 0, 1e-3);
  EXPECT_EQ(shown(op->skyTalkLabel), "勇者米＊共为了见命名神，\n飞到了游戏外的世界。");
  while (op->bg3TalkIndex < OPENING_BG3_TALK_COUNT) tapAnywhere();
  EXPECT_FALSE(ke::context().store().contains(OP_FINISHED_KEY)) << "not saved before the end";
  tapAnywhere();
  EXPECT_TRUE(op->bg3Finished);
  EXPECT_FALSE(op->skyTalkLabel->isVisible());
  tapAnywhere();
  EXPECT_TRUE(op->bg3Finished);

  // The hero walks to the first tower's door, then the game screen of tower 0 fades in.
  ASSERT_TRUE(stepUntil([&] { return runningLayer<GameScene>() != nullptr; }, 600));
  EXPECT_TRUE(game().opFinished);
  EXPECT_EQ(DataManager::loadAndDecrypt(OP_FINISHED_KEY), "1");
  EXPECT_EQ(game().currTower, 0);
}

TEST_F(Opening, UntouchedItRunsItsCourseAndEndsAtTheFirstTowersDoor) {
  OpeningScene* op = start();
  // 3 s in, 12 lines of 4 s, 0.8 s, the jump (4.3 s), 1 s, 0.5 s, 5 lines of 4 s, 1 s, the walk.
  stepSeconds(3.0f + 12 * 4.0f + 0.5f);
  EXPECT_TRUE(op->bg1Finished);
  EXPECT_EQ(op->bg3TalkIndex, 0);
  stepSeconds(0.3f + 0.8f + 4.3f + 1.0f + 0.5f + 5 * 4.0f + 0.1f);
  EXPECT_TRUE(op->bg3Finished);
  EXPECT_FALSE(game().opFinished);
  const ke::Vec2 door = Util::POINT_CENTER() + ke::Vec2(-185, 0);
  ASSERT_TRUE(stepUntil([&] { return game().opFinished; }, 300));
  EXPECT_FLOAT_EQ(op->hero->positionX(), door.x);
  EXPECT_FLOAT_EQ(op->hero->positionY(), 240);
}

}  // namespace

namespace {

void collectTexts(const ke::Node* node, std::set<std::string>& texts) {
  if (const auto* label = dynamic_cast<const ke::Label*>(node))
    if (node->isVisible()) texts.insert(label->string());
  for (const ke::Node* child : node->children()) collectTexts(child, texts);
}

}  // namespace

// Tapped through in the English edition, the opening shows every line of its English table, line
// by line as the labels break them, and no Chinese text; the game screen follows as before.
TEST_F(Opening, TheEnglishEditionShowsEveryLineInEnglish) {
  setTextEdition(TextEdition::En);
  start();
  std::set<std::string> seen;
  for (int i = 0; i < 400 && runningLayer<GameScene>() == nullptr; ++i) {
    if (ke::Scene* scene = runner().runningScene()) collectTexts(scene, seen);
    tapAnywhere();
    step(20);
  }
  EXPECT_NE(runningLayer<GameScene>(), nullptr);
  for (const TextList* list : {&OPENING_BG1_TALK, &OPENING_BG3_TALK}) {
    for (const std::string& text : *list) {
      for (const std::string& line : CustomLabel::splitLines(text)) {
        const std::string shownLine = CustomLabel::parseBrackets(line).shown;
        EXPECT_TRUE(seen.count(shownLine)) << '"' << shownLine << "\" was never shown";
      }
    }
  }
  for (const std::string& text : seen)
    EXPECT_EQ(text.find_first_of("\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEF"), std::string::npos)
        << '"' << text << '"';
  setTextEdition(TextEdition::Zh);
}

// The tower clear on the main screen played with different tapping: the talk takes one tap a line,
// and taps before it or after it change nothing, so the roof, the hero, the cassette and the score
// panel end where they end for a player who taps once per line.
#include <cstdio>
#include <string>
#include <vector>

#include "MainScreenFixture.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/ScrollView.h"
#include "scenes/ClearNode.h"

namespace {

// One line per node below `node`: its place in the tree, its name or picture, where it is on the
// screen and whether it shows.
void layoutLines(const ke::Node* node, const std::string& place, std::vector<std::string>& out) {
  const ke::Size s = node->contentSize();
  const ke::Vec2 low = node->convertToWorldSpace({0, 0}),
                 high = node->convertToWorldSpace({s.width, s.height});
  std::string what = node->name();
  if (const auto* sprite = dynamic_cast<const ke::Sprite*>(node)) what += " " + sprite->picturePath();
  char line[160];
  std::snprintf(line, sizeof line, " %.1f %.1f %.1f %.1f %s", low.x, low.y, high.x, high.y,
                node->isVisible() ? "shown" : "hidden");
  out.push_back(place + " " + what + line);
  for (size_t k = 0; k < node->children().size(); ++k)
    layoutLines(node->children()[k], place + "." + std::to_string(k), out);
}

class ClearTapping : public MainScreenTest {
 protected:
  // Clears the first tower for the first time and plays the clear to its score panel, tapping the
  // middle of the screen every `tapEvery` seconds from the start (0: one tap per talk line, and only
  // while the talk waits for it). The main screen's layout once every action has ended.
  std::vector<std::string> playClear(float tapEvery) {
    srand48(7);
    game().currTower = game().topTower = 0;
    game().towerCleared = false;
    open();
    game().towerCleared = true;
    tower->heroes.clear();
    tower->soldiers.clear();
    step();
    ClearNode* clear = screen->clearNode;
    if (!clear) {
      ADD_FAILURE() << "no clear node";
      return {};
    }
    const ke::Vec2 middle{320, 480};
    const int tapFrames = static_cast<int>(tapEvery * 60);
    for (int f = 0; f < 60 * 60 && !clear->nextButton->isVisible(); ++f) {
      const bool due = tapEvery > 0 ? f % tapFrames == 0 : clear->isTalking && f % 24 == 0;
      if (due) {
        tap(middle);
      } else {
        step();
      }
    }
    EXPECT_TRUE(clear->nextButton->isVisible()) << "the score panel did not finish";
    EXPECT_EQ(clear->talkIndex, clear->talkCount) << "every line was shown";
    stepSeconds(2);
    std::vector<std::string> lines;
    layoutLines(screen, "0", lines);
    ke::context().runner().reset();
    return lines;
  }
};

TEST_F(ClearTapping, TapsAfterTheTalkLeaveTheClearWhereOneTapALineLeavesIt) {
  const std::vector<std::string> calm = playClear(0);
  ASSERT_FALSE(calm.empty());
  const std::vector<std::string> eager = playClear(0.4f);
  ASSERT_EQ(eager.size(), calm.size()) << "as many nodes on the screen";
  int differing = 0;
  for (size_t k = 0; k < calm.size(); ++k) {
    if (eager[k] == calm[k]) continue;
    if (++differing <= 8)
      ADD_FAILURE() << "tapping every 0.4 s: " << eager[k] << "\n one tap a line: " << calm[k];
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace

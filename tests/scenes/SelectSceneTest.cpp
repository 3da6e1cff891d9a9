// The tower selection: what each tower shows for the towers cleared, what choosing one resets and
// in which order it is saved, and the hero's walk to the door.
#include <sqlite3.h>

#include "SceneFixture.h"
#include "base/DataTables.h"
#include "base/TextEdition.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "persistence/DataManager.h"
#include "scenes/SelectScene.h"
#include "ui/GameScene.h"

namespace {

class Select : public SceneTest {
 protected:
  // Game values such as topTower and lastTower are set before this call, so that the scene is
  // built from them. The result is null if another layer is running.
  SelectScene* start() {
    run(SelectScene::scene());
    return runningLayer<SelectScene>();
  }
  // The middle of tower i's button on screen.
  static ke::Vec2 onScreen(SelectScene* s, int i) {
    const ke::MenuItem* b = s->towerButtons[i];
    // Converted through the button's parents, so the scroll position of the map is included and
    // the point can go straight to tap.
    return b->convertToWorldSpace({b->contentSize().width / 2, b->contentSize().height / 2});
  }
  // Finds only labels that are direct children of the map, in child order, which the test below
  // takes as the order of the towers.
  static std::vector<std::string> mapTexts(SelectScene* s) {
    std::vector<std::string> out;
    for (ke::Node* n : s->scrollView->container()->children())
      if (auto* label = dynamic_cast<ke::Label*>(n)) out.push_back(label->string());
    return out;
  }
  static int clearMarks(SelectScene* s) {
    int n = 0;
    for (ke::Node* c : s->scrollView->container()->children()) {
      auto* sprite = dynamic_cast<ke::Sprite*>(c);
      if (sprite && sprite->picturePath() == "Select/txt_clear.png") ++n;
    }
    return n;
  }
  // Steps until the game screen runs; the seconds that took.
  float secondsToGameScreen() {
    // Gives up after 3600 frames and then returns 60 s, so a game screen that never comes fails
    // the caller's time check instead of hanging.
    int frames = 0;
    while (!runningLayer<GameScene>() && frames < 60 * 60) {
      step();
      ++frames;
    }
    return static_cast<float>(frames) / 60.0f;
  }
};

// Records the order in which keys are written to the settings store, whoever writes them.
class WriteOrder {
 public:
  // Opens a second connection to the store's file. The trigger is kept in the database itself, not
  // in this connection, so it also fires for the game's own writes. It sees inserts made from now
  // on, not plain updates, and needs the settings table to exist already.
  explicit WriteOrder(const std::string& storePath) {
    sqlite3_open(storePath.c_str(), &db_);
    sqlite3_exec(
        db_,
        "CREATE TABLE writes(seq INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT);"
        "CREATE TRIGGER record AFTER INSERT ON settings BEGIN INSERT INTO writes(key) VALUES(NEW.key); END;",
        nullptr, nullptr, nullptr);
  }
  ~WriteOrder() { sqlite3_close(db_); }
  std::vector<std::string> keys() {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT key FROM writes ORDER BY seq", -1, &st, nullptr);
    // SQLite keeps the column's text only until the next step, so each key is copied into a string
    // at once. The statement is finalized before the destructor closes the connection.
    while (sqlite3_step(st) == SQLITE_ROW)
      out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(Select, TowersShowWhatHasBeenCleared) {
  struct Case {
    int topTower;
    int named;  // towers showing their names
  } cases[] = {{0, 1}, {2, 3}, {5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topTower);
    game().topTower = c.topTower;
    SelectScene* s = start();
    ASSERT_NE(s, nullptr);
    const auto texts = mapTexts(s);
    ASSERT_EQ(texts.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(texts[i], i < c.named ? TOWER_NAME[i] : "?????") << i;
      auto* button = dynamic_cast<ke::ImageMenuItem*>(s->towerButtons[i]);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->normalImage()->picturePath(),
                i < c.topTower ? "Select/tower_clear.png" : "Select/tower.png");
    }
    EXPECT_EQ(clearMarks(s), std::min(c.topTower, 5));
    // "通关" sits above the name plate it belongs to, not over it.
    std::vector<ke::Rect> plates, marks;
    for (ke::Node* n : s->scrollView->container()->children()) {
      if (n->name() == "towerNameFrame") plates.push_back(n->boundingBox());
      if (n->name() == "clearMark") marks.push_back(n->boundingBox());
    }
    ASSERT_EQ(plates.size(), 5u);
    ASSERT_EQ(marks.size(), static_cast<size_t>(std::min(c.topTower, 5)));
    for (size_t m = 0; m < marks.size(); ++m) {
      EXPECT_GE(marks[m].minY(), plates[m].maxY() - 0.01f) << "tower " << m;
      EXPECT_LT(marks[m].minY(), plates[m].maxY() + 1.0f) << "and right on it";
    }
    EXPECT_EQ(s->scrollView->container()->contentSize().height,
              ke::Sprite::create("Select/bg_select.png")->contentSize().height);

    if (c.topTower < 4) {  // the first locked tower takes no tap
      tap(onScreen(s, c.topTower + 1));
      EXPECT_TRUE(s->towerMenu->isEnabled());
      EXPECT_TRUE(s->walkPath.empty());
    }
    runner().reset();
  }
}

TEST_F(Select, ChoosingResetsTheClimbAndSavesTheTowerLast) {
  game().topTower = 2;
  game().currTower = -1;
  game().lastTower = 1;
  game().currTopFloor = 80;
  // This is the only magic level raised here, and its key is the only magic key expected among the
  // writes.
  game().magicLv[1] = 7;
  game().towerTotalCoin = TrillionNumber(int64_t{123456789});
  game().towerTotalPlayTime = 4000;
  game().totalClearTower = 2;
  game().allRdTopTower = 1;
  game().allRdTopTowerFloor = 80;
  SelectScene* s = start();
  // Created after the scene has started, so the list holds only what the choice itself writes.
  WriteOrder order(dataDir + "/settings.sqlite");

  tap(onScreen(s, 2));
  EXPECT_FALSE(s->towerMenu->isEnabled()) << "one choice only";
  EXPECT_EQ(game().currTower, 2);
  EXPECT_EQ(game().currTopFloor, 1);
  EXPECT_EQ(game().magicLv[1], 0);
  EXPECT_EQ(game().birthFloor, 1);
  EXPECT_TRUE(game().towerTotalCoin.isZero());
  EXPECT_EQ(game().towerTotalPlayTime, 0);
  // The record goes from tower 1, floor 80 to tower 2, floor 1: a higher tower counts for more
  // than a higher floor.
  EXPECT_EQ(game().allRdTopTower, 2);
  EXPECT_EQ(game().allRdTopTowerFloor, 1);
  EXPECT_EQ(game().totalClearTower, 2) << "choosing is not clearing";
  EXPECT_EQ(game().topTower, 2);

  // While the stored tower is still -1, a restart leads back to the selection. With that key last,
  // a stop halfway cannot lead into the new tower with the old floor or coins.
  const std::vector<std::string> written = order.keys();
  const std::vector<std::string> expected = {
      CURR_TOP_FLOOR_KEY,   "MAGIC_LV_KEY_[1]",        ALL_RD_TOP_TOWER_KEY, ALL_RD_TOP_TOWER_FLOOR_KEY,
      TOWER_TOTAL_COIN_KEY, TOWER_TOTAL_PLAY_TIME_KEY, CURR_TOWER_KEY};
  EXPECT_EQ(written, expected) << "the tower index goes last";
  // What a restart reads back.
  game().readData();
  EXPECT_EQ(game().currTower, 2);
  EXPECT_EQ(game().currTopFloor, 1);
  EXPECT_EQ(game().magicLv[1], 0);
  EXPECT_EQ(DataManager::loadAndDecrypt(TOWER_TOTAL_COIN_KEY), "0");
  EXPECT_EQ(DataManager::loadAndDecrypt(TOWER_TOTAL_PLAY_TIME_KEY), "0");
}

TEST_F(Select, TheHighestTowerEverIsOnlyRaised) {
  // A lower tower, or the highest one reached again: the all-time top stays where it was.
  for (int chosen : {1, 3}) {
    SCOPED_TRACE(chosen);
    game().topTower = 4;
    game().allRdTopTower = 3;
    game().allRdTopTowerFloor = 99;
    SelectScene* s = start();
    s->towerBtnCallback(nullptr, chosen);
    EXPECT_EQ(game().currTower, chosen);
    EXPECT_EQ(game().allRdTopTower, 3);
    EXPECT_EQ(game().allRdTopTowerFloor, 99);
    EXPECT_FALSE(ke::context().store().contains(ALL_RD_TOP_TOWER_KEY));
    EXPECT_FALSE(ke::context().store().contains(ALL_RD_TOP_TOWER_FLOOR_KEY));
    runner().reset();
  }
}

TEST_F(Select, TheHeroWalksFromTheLastTowerToTheChosenDoor) {
  game().topTower = 3;
  game().lastTower = 0;
  SelectScene* s = start();
  EXPECT_EQ(s->hero->position(), SelectScene::doorPosition(0));
  s->towerBtnCallback(nullptr, 3);

  // A walk joins two stored parts: the way out from the last tower, then the way in to the chosen
  // one.
  std::vector<ke::Vec2> path = s->pathsFromTower[0];
  path.insert(path.end(), s->pathsToTower[3].begin(), s->pathsToTower[3].end());
  EXPECT_EQ(s->walkPath, path);
  ASSERT_EQ(path.size(), 5u);
  EXPECT_EQ(path.back(), SelectScene::doorPosition(3));
  double seconds = 0;
  ke::Vec2 at = s->hero->position();
  for (ke::Vec2 p : path) {
    // Every leg is straight: along one axis only.
    EXPECT_TRUE(p.x == at.x || p.y == at.y) << p.x << "," << p.y;
    seconds += SelectScene::legSeconds(at, p);
    at = p;
  }
  // Each point is reached in turn, the last one at the door, then the game screen fades in.
  int frames = 0;
  for (size_t k = 1; k < path.size(); ++k) {
    // walkIndex k + 1 means that the leg to path[k] has begun, so the hero stands at path[k - 1];
    // for k = 1 the loop waits for 2 and checks path[0]. The last point is not checked here, but
    // its leg counts in the total through secondsToGameScreen.
    while (s->walkIndex < k + 1 && frames < 3600) {
      step();
      ++frames;
    }
    EXPECT_NEAR(s->hero->positionX(), path[k - 1].x, 0.01f);
    EXPECT_NEAR(s->hero->positionY(), path[k - 1].y, 0.01f);
  }
  const float total = frames / 60.0f + secondsToGameScreen();
  EXPECT_NEAR(total, seconds + 0.3, 0.1) << "the legs at 70 points per 0.3 s, then the fade";
}

TEST_F(Select, ChoosingTheLastTowerAgainTurnsTheHeroRoundAtItsDoor) {
  struct Case {
    int tower;
    // Choosing the same tower still builds the full path, but each point costs one pass on the
    // spot instead of a walk. Five passes take 5 x 0.4 + 0.3 = 2.3 s, two take 1.1 s.
    int passes;  // one pass of the two-frame back view (0.4 s) per point of the path
  } cases[] = {{0, 5}, {2, 5}, {4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tower);
    game().topTower = 5;
    game().lastTower = c.tower;
    SelectScene* s = start();
    s->towerBtnCallback(nullptr, c.tower);
    EXPECT_EQ(s->walkPath.size(), static_cast<size_t>(c.passes));
    int frames = 0;
    while (!runningLayer<GameScene>() && frames < 600) {
      // The hero is read only while the selection is the running scene, as `s` may no longer exist
      // once another scene has taken over.
      if (runningLayer<SelectScene>() == s) {
        EXPECT_EQ(s->hero->position(), SelectScene::doorPosition(c.tower)) << "the hero stays at the door";
      }
      step();
      ++frames;
    }
    // The passes, then the 0.3 s fade; the game screen is the running scene at its end.
    EXPECT_NEAR(frames / 60.0f, c.passes * 0.4f + 0.3f, 0.1f);
    runner().reset();
  }
}

}  // namespace

// The map of the English edition names its towers in English, and its locked ones as before.
TEST_F(Select, TheEnglishEditionNamesTheTowersInEnglish) {
  setTextEdition(TextEdition::En);
  game().topTower = 2;
  SelectScene* s = start();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(mapTexts(s),
            (std::vector<std::string>{"Estate Tower", "Candy Tower", "School Tower", "?????", "?????"}));
  setTextEdition(TextEdition::Zh);
}

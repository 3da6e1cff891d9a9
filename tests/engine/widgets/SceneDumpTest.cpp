/*
 * Builds small scenes in the widget fixture, turns them into JSON with ke::SceneDump and checks
 * what a JSON parser reads back. The first test writes a mixed tree to a file and looks nodes up
 * by name, so that the checks on a nested node need not spell out its path. The second dumps
 * straight to a string, to see how a subclass defined here is named and what a null scene gives.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "WidgetFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/SceneDump.h"

namespace {

using nlohmann::json;
using widgets_test::WidgetTest;

// A node of a dump by name, depth first; null when none has it.
const json* findByName(const json& node, const std::string& name) {
  // An unnamed node counts as "", so a search for "" stops at the first such node. The result
  // points into the given tree and is good only while that tree lives.
  if (node.value("name", "") == name) return &node;
  // The const operator[] needs the key to exist, so each node visited must have a "children"
  // array, even an empty one.
  for (const json& child : node["children"]) {
    if (const json* found = findByName(child, name)) return found;
  }
  return nullptr;
}

std::vector<float> numbers(const json& array) { return array.get<std::vector<float>>(); }

TEST_F(WidgetTest, SceneDumpReadsBackTheTreeWithWorldBoxesTextsAndDrawingOrder) {
  std::string picture = solidPicture("UI/plate.png", 40, 20, {10, 20, 30, 255});
  ke::Scene* scene = startScene();
  ke::Node* panel = ke::Node::create();
  panel->setName("panel");
  panel->setPosition(100, 200);
  panel->setScale(2);
  panel->setVisible(false);
  // The panel goes in first but has the highest z of the three, so the order checked below cannot
  // be mere insertion order.
  scene->addChild(panel, 5);

  ke::Sprite* plate = ke::Sprite::create(picture);
  plate->setName("plate");
  // With the anchor at the corner, the world box starts at the position itself: 100 + 2 * 10 = 120
  // and 200 + 2 * 5 = 210, with size 40 x 20 doubled to 80 x 40.
  plate->setAnchorPoint({0, 0});
  plate->setPosition(10, 5);
  plate->setOpacity(128);
  plate->setColor({200, 100, 50});
  panel->addChild(plate, 3);

  // Quotes, a line break and CJK text come back exactly.
  ke::Label* title = ke::Label::create("勇者 \"米\"\n二", "fonts/none.otf", 20);
  title->setName("title");
  panel->addChild(title, -1);
  ke::AtlasLabel* digits = ke::AtlasLabel::create("123", "UI/number/none.png", 14, 20, '0');
  digits->setName("coins");
  scene->addChild(digits, 1);
  ke::ImageMenuItem* button = ke::ImageMenuItem::create(picture, picture);
  button->setName("button");
  button->setEnabled(false);
  scene->addChild(button, 2);
  frames(1);

  std::string path = (dir_ / "out" / "scene_1.json").string();
  ASSERT_TRUE(ke::SceneDump::writeFile(scene, path, 1));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  json dump = json::parse(text.str());  // throws (fails the test) on malformed output

  EXPECT_EQ(dump["frame"], 1);
  EXPECT_EQ(numbers(dump["visibleSize"]), (std::vector<float>{640, 960}));
  const json& root = dump["root"];
  EXPECT_EQ(root["kind"], "Scene");
  // Children in drawing order: z 1, 2, 5.
  ASSERT_EQ(root["children"].size(), 3u);
  EXPECT_EQ(root["children"][0]["name"], "coins");
  EXPECT_EQ(root["children"][1]["name"], "button");
  EXPECT_EQ(root["children"][2]["name"], "panel");

  const json* p = findByName(root, "plate");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ((*p)["kind"], "Sprite");
  EXPECT_EQ((*p)["picture"], "UI/plate.png");
  EXPECT_EQ(numbers((*p)["position"]), (std::vector<float>{10, 5}));
  // The panel at (100, 200) scaled 2 about its anchor (a plain node: its origin).
  EXPECT_EQ(numbers((*p)["worldBox"]), (std::vector<float>{120, 210, 80, 40}));
  EXPECT_EQ((*p)["z"], 3);
  EXPECT_EQ((*p)["visible"], true);
  EXPECT_EQ((*p)["shown"], false);  // its parent is hidden
  EXPECT_EQ((*p)["opacity"], 128);
  EXPECT_EQ((*p)["color"], json::array({200, 100, 50}));

  const json* t = findByName(root, "title");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ((*t)["kind"], "Label");
  EXPECT_EQ((*t)["text"], "勇者 \"米\"\n二");
  EXPECT_EQ((*t)["z"], -1);
  const json* c = findByName(root, "coins");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ((*c)["text"], "123");
  EXPECT_EQ((*c)["picture"], "UI/number/none.png");
  const json* b = findByName(root, "button");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ((*b)["base"], "ImageMenuItem");
  EXPECT_EQ((*b)["enabled"], false);
  EXPECT_EQ((*b)["picture"], "UI/plate.png");
}

// A game class shows under its own name, with the engine class it is built on beside it.
class StatusPlate : public ke::Sprite {
 public:
  static StatusPlate* create() { return ke::createNode<StatusPlate>(); }
};

TEST_F(WidgetTest, SceneDumpNamesTheNodesOwnClass) {
  ke::Scene* scene = startScene();
  scene->addChild(StatusPlate::create());
  json dump = json::parse(ke::SceneDump::toJson(scene));
  const json& node = dump["root"]["children"][0];
  // Looks for the name inside the kind, not for equality: the class lives in an unnamed namespace,
  // so its run-time name may carry a qualifier.
  EXPECT_NE(node["kind"].get<std::string>().find("StatusPlate"), std::string::npos) << node["kind"];
  EXPECT_EQ(node["base"], "Sprite");
  // A null scene still gives text that parses.
  EXPECT_EQ(json::parse(ke::SceneDump::toJson(nullptr))["root"], nullptr);
}

}  // namespace

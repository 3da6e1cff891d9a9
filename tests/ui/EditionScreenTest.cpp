// The main screen with every panel and window open, walked label by label: in the English
// edition no text of the Chinese one is left on it (a text written into a screen instead of the
// edition's table shows up here), and the same walk finds the Chinese texts in the Chinese one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainScreenFixture.h"
#include "base/DataTables.h"
#include "base/TextEdition.h"
#include "engine/widgets/Label.h"
#include "ui/GameScene.h"
#include "ui/GameSceneFooter.h"
#include "ui/InventoryWindow.h"

namespace {

// True when the text holds a Chinese or Japanese character (ideographs, kana, full-width forms).
bool hasCjk(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    unsigned cp = len == 1 ? c : c & (0xFFu >> (len + 1));
    for (int k = 1; k < len && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    if ((cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF)) return true;
    i += static_cast<size_t>(len);
  }
  return false;
}

void collect(const ke::Node* node, std::vector<std::string>& texts) {
  if (const auto* label = dynamic_cast<const ke::Label*>(node)) texts.push_back(label->string());
  for (const ke::Node* child : node->children()) collect(child, texts);
}

}  // namespace

class EditionScreenTest : public MainScreenTest, public ::testing::WithParamInterface<TextEdition> {};

TEST_P(EditionScreenTest, EveryLabelOfTheMainScreenIsInTheEdition) {
  setTextEdition(GetParam());
  // Every item found, so that the inventory has a row of each.
  for (int i = 0; i < ITEM_COUNT; ++i) game().itemLv[i] = 1;
  game().towerTotalCoin = TrillionNumber("123456789012");
  open();
  screen->footer()->openParty();
  stepSeconds(1);
  screen->footer()->openShop();
  stepSeconds(1);
  screen->footer()->openStatus();
  screen->inventoryWindow()->open();
  stepSeconds(1);

  std::vector<std::string> texts;
  collect(screen, texts);
  ASSERT_GT(texts.size(), 100u) << "the walk reaches the panels' rows";
  int chinese = 0;
  for (const std::string& t : texts) {
    if (!hasCjk(t)) continue;
    ++chinese;
    if (GetParam() == TextEdition::En)
      ADD_FAILURE() << "a Chinese text in the English edition: \"" << t << '"';
  }
  if (GetParam() == TextEdition::Zh) {
    EXPECT_GT(chinese, 50);
  }
  setTextEdition(TextEdition::Zh);
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionScreenTest, ::testing::Values(TextEdition::Zh, TextEdition::En),
                         [](const auto& p) { return std::string(editionName(p.param)); });

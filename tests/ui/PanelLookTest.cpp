// The panels as a player sees them, early and late in the game (prices up to 兆 and beyond): in
// every row the texts, the price and the button stay apart and inside the row's frame. With
// KESTRUNE_SHOT_DIR set, the frames are also written there as PNG files to look at.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "core/Util.h"
#include "engine/app/SceneRunner.h"
#include "engine/backend/sdl2/SdlRenderer.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/AtlasLabel.h"
#include "engine/widgets/Label.h"
#include "ui/PartyContent.h"
#include "ui/ShopContent.h"
#include "widgets/CustomLabel.h"

namespace {

// One visible part of a row; the text names it in failure messages.
struct Piece {
  std::string what;
  ke::Rect box;  // on screen
};

// Converts two opposite corners and sorts them, so the box keeps a non-negative size even if a
// parent flips the node.
ke::Rect worldBox(const ke::Node* n) {
  const ke::Rect local(0, 0, n->contentSize().width, n->contentSize().height);
  const ke::Vec2 a = n->convertToWorldSpace(local.origin);
  const ke::Vec2 b = n->convertToWorldSpace({local.maxX(), local.maxY()});
  return ke::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// Even a box of zero size stretches the result to its corner, so an empty starting box cannot be
// used as a neutral value.
ke::Rect unite(const ke::Rect& a, const ke::Rect& b) {
  const float x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
  const float x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
  return ke::Rect(x0, y0, x1 - x0, y1 - y0);
}

// Where a text label really draws: the box of its inked pixels (the label's own box also holds
// the line's leading).
ke::Rect inkBox(const ke::Label* label) {
  const std::vector<uint8_t> px = label->composePixels();
  const int w = static_cast<int>(label->contentSize().width),
            h = static_cast<int>(label->contentSize().height);
  // Four bytes are expected for each pixel. With no area or too short a buffer, the label's whole
  // box stands in and the loop below never reads past the end.
  if (w <= 0 || h <= 0 || px.size() < static_cast<size_t>(w) * h * 4) return worldBox(label);
  // The bounds start inside out, so the first inked pixel sets all four; x1 stays at -1 when there
  // is none.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The fourth byte is the pixel's alpha; values under 64 count as empty, which leaves faint
      // edge smoothing out of the box.
      if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] < 64) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return ke::Rect(worldBox(label).origin, ke::Size());
  // Rows run top first; node space has y up.
  const ke::Vec2 a = label->convertToWorldSpace({static_cast<float>(x0), static_cast<float>(h - 1 - y1)});
  // The far edges lie one past the last inked pixel. With h = 20 and ink in rows 4 to 15, the box
  // runs from y = 20 - 1 - 15 = 4 up to 20 - 4 = 16, which is twelve rows.
  const ke::Vec2 b = label->convertToWorldSpace({static_cast<float>(x1 + 1), static_cast<float>(h - y0)});
  return ke::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

// The first line replaces the default box instead of being united with it, which would pull the
// result towards the origin. A label with no lines gives the default box.
ke::Rect blockBox(const CustomLabel* label) {
  ke::Rect box;
  bool first = true;
  for (const ke::Label* line : label->getLines()) {
    const ke::Rect b = inkBox(line);
    box = first ? b : unite(box, b);
    first = false;
  }
  return box;
}

// The visible pieces of a row that must not overlap one another.
std::vector<Piece> pieces(const PanelRow& row) {
  std::vector<Piece> out;
  if (row.nameLabel->isVisible()) out.push_back({"name", blockBox(row.nameLabel)});
  // The price counts as one piece, since its numbers, units and tail belong side by side. The tail
  // is included without a visibility check; the other parts join only when shown.
  ke::Rect price = worldBox(row.priceTail);
  for (int k = 0; k < 2; ++k) {
    if (row.priceLabels[k]->isVisible()) price = unite(price, worldBox(row.priceLabels[k]));
    if (row.priceUnits[k]->isVisible()) price = unite(price, worldBox(row.priceUnits[k]));
  }
  out.push_back({"price", price});
  // Each visible button is a piece of its own, so two buttons shown at once in the same place
  // count as an overlap.
  for (ke::Node* b : std::initializer_list<ke::Node*>{row.buyButton, row.buyLockButton, row.levelUpSprite,
                                                      row.levelUpLockButton}) {
    if (b->isVisible()) out.push_back({"button", worldBox(b)});
  }
  return out;
}

void addShop(std::vector<Piece>& out, const ShopContent::InfoNode& row) {
  if (row.descLabel->isVisible()) out.push_back({"description", inkBox(row.descLabel)});
  if (row.effectNowLabel->isVisible()) out.push_back({"effect now", blockBox(row.effectNowLabel)});
  if (row.effectNextLabel->isVisible()) out.push_back({"effect next", blockBox(row.effectNextLabel)});
  if (row.arrow->isVisible()) out.push_back({"arrow", worldBox(row.arrow)});
}

// The label's text goes into the piece's name, so a failure shows which value was too wide.
void addParty(std::vector<Piece>& out, const PartyContent::InfoNode& row) {
  for (const ke::Label* l : {row.hpLabel, row.attkLabel, row.speedLabel}) {
    out.push_back({"value " + l->string(), inkBox(l)});
  }
}

// Boxes must share more than one point on both axes to count. If one ends at x = 100, another
// starting at 99 passes, while one starting at 98.5 overlaps it if their heights overlap too.
bool overlap(const ke::Rect& a, const ke::Rect& b) {
  // Touching edges are fine; a point of real overlap is not.
  return a.minX() < b.maxX() - 1 && b.minX() < a.maxX() - 1 && a.minY() < b.maxY() - 1 &&
         b.minY() < a.maxY() - 1;
}

// Compares the pieces with the frame's left and right edges only, and tests each pair once by
// starting the inner loop after the current piece.
void expectApartAndInside(const PanelRow& row, std::vector<Piece> all, const std::string& rowName) {
  const ke::Rect frame = worldBox(row.frame);
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_GE(all[i].box.minX(), frame.minX()) << rowName << ": " << all[i].what << " leaves the frame";
    EXPECT_LE(all[i].box.maxX(), frame.maxX()) << rowName << ": " << all[i].what << " leaves the frame";
    for (size_t j = i + 1; j < all.size(); ++j) {
      EXPECT_FALSE(overlap(all[i].box, all[j].box))
          << rowName << ": " << all[i].what << " overlaps " << all[j].what;
    }
  }
}

// Indexed by the stage number in both tests; it names the trace and the picture files.
const char* kStages[] = {"early", "late", "widest"};

class PanelLookTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The renderer draws into memory at the same 640 by 960 size as the view. It is checked here,
    // before ownership moves to the runner.
    auto r = ke::SdlRenderer::createOffscreen(640, 960);
    ASSERT_NE(r, nullptr);
    ke::context().runner().setViewSize({640, 960});
    ke::context().runner().setRenderer(std::move(r));
  }
  void shoot(const std::string& name) {
    const char* dir = std::getenv("KESTRUNE_SHOT_DIR");
    // The frame is stepped even when no folder is set, so the tests run the same way with or
    // without pictures.
    step();
    if (!dir) return;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(ke::context().runner().saveScreenshot((std::filesystem::path(dir) / name).string()));
  }
  void lateGame() {
    Game& g = game();
    g.topTower = 4;
    g.currTower = 4;
    g.currTopFloor = 160;
    g.heroLv = 1480;
    // Soldier levels fall from 1400 for the first to 1000 for the ninth, so the rows show
    // different numbers.
    for (int j = 0; j < 9; ++j) g.soldierLv[j] = 1400 - 50 * j;
    for (int i = 0; i < 12; ++i) g.magicLv[i] = 25 + i;
    for (int i = 0; i < 5; ++i) g.summonLv[i] = 30 + i;
    for (int i = 18; i < 23; ++i) g.itemLv[i] = 3;
    g.updateGameValue();
    // Set after updateGameValue() so that the coins are three times the hero price as it stands
    // for the late game.
    g.currCoin = g.heroPrice * 3.0f;
  }
  // The widest a row gets: four-digit levels and both price groups of four digits.
  void widestGame() {
    lateGame();
    Game& g = game();
    const TrillionNumber wide(std::string("9999999900000000000000000000"));
    g.heroLv = 9999;
    // Written straight into the fields after lateGame() has done its update; another recalculation
    // from the levels could replace these values.
    g.heroPrice = g.heroHP = g.heroAttk = wide;
    for (int j = 0; j < 9; ++j) {
      g.soldierLv[j] = 9999;
      g.soldierPrice[j] = g.soldierHP[j] = g.soldierAttk[j] = wide;
    }
    for (int i = 0; i < 12; ++i) {
      g.magicLv[i] = 9999;
      g.magicPrice[i] = wide;
    }
    for (int i = 0; i < 5; ++i) {
      g.summonLv[i] = 9999;
      g.summonPrice[i] = wide;
    }
  }
};

TEST_F(PanelLookTest, PartyRowsEarlyAndLateKeepTheirPiecesApart) {
  // The stages share one game, so each starts from what the one before left behind.
  for (int stage : {0, 1, 2}) {
    SCOPED_TRACE(kStages[stage]);
    const bool late = stage == 1;
    if (stage == 1) lateGame();
    if (stage == 2) widestGame();
    PartyContent& party = openParty();
    if (stage == 2) widestGame();  // the list derived its values when it was made
    step();
    auto check = [&](const PartyContent::InfoNode& row, const std::string& name) {
      // A hidden row is skipped, as its pieces are not on screen to collide.
      if (!row.node->isVisible()) return;
      std::vector<Piece> all = pieces(row);
      addParty(all, row);
      expectApartAndInside(row, all, name);
    };
    check(party.heroRow, "hero");
    for (int j = 0; j < 9; ++j) check(party.soldierRows[j], "job " + std::to_string(j));
    shoot(std::string("party_") + kStages[stage] + ".png");
    if (late) {
      // Offset 0 puts the bottom of the list at the bottom of the view, the opposite end from
      // where openParty() leaves it.
      host->scrollView->setContentOffset({0, 0}, false);
      shoot("party_late_bottom.png");
    }
    // The runner is reset before the next stage opens its own scene, so the view size and the
    // renderer from SetUp() have to be given again.
    ke::context().runner().reset();
    ke::context().runner().setViewSize({640, 960});
    ke::context().runner().setRenderer(ke::SdlRenderer::createOffscreen(640, 960));
  }
}

TEST_F(PanelLookTest, ShopRowsEarlyAndLateKeepTheirPiecesApart) {
  for (int stage : {0, 1, 2}) {
    SCOPED_TRACE(kStages[stage]);
    if (stage == 1) lateGame();
    if (stage == 2) widestGame();
    ShopContent& shop = openShop();
    step();
    auto check = [&](const ShopContent::InfoNode& row, const std::string& name) {
      // Shop rows are all checked, with no test of the row's own visibility.
      std::vector<Piece> all = pieces(row);
      addShop(all, row);
      expectApartAndInside(row, all, name);
    };
    for (int i = 0; i < 13; ++i) check(shop.magicRows[i], "magic " + std::to_string(i));
    for (int i = 0; i < 5; ++i) check(shop.summonRows[i], "summon " + std::to_string(i));
    const std::string stem = std::string("shop_") + kStages[stage] + "_";
    const float contentHeight = shop.contentSize().height;
    for (int page = 0; page < 7; ++page) {
      const float top = contentHeight - page * PanelHost::kViewHeight;
      // Each page moves down by one view height, and the clamp stops at the end of the list. For a
      // list of 2000 points the offsets are -1439, -878 and -317, then 0 for the remaining pages,
      // as 2000 - 3 * 561 = 317 is less than a view.
      host->scrollView->setContentOffset({0, PanelHost::kViewHeight - std::max(top, PanelHost::kViewHeight)},
                                         false);
      shoot(stem + std::to_string(page) + ".png");
    }
    ke::context().runner().reset();
    ke::context().runner().setViewSize({640, 960});
    ke::context().runner().setRenderer(ke::SdlRenderer::createOffscreen(640, 960));
  }
}

}  // namespace

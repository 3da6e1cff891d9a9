// The named constants of the formulas: a tuning file read or refused, the defaults giving every
// growth factor the game always had, and a changed constant reaching the formulas that read it
// (and the values a game has cached) until the defaults are back.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "base/DataTables.h"
#include "core/Game.h"
#include "core/GrowthCache.h"
#include "core/Tuning.h"

namespace {

// The text form serves as a snapshot: it can be compared with EXPECT_EQ, shows in a failure
// message, and turns back into a TrillionNumber for the greater-than checks.
std::string s(const TrillionNumber& n) { return n.toNumString(); }

// The game's growth rules with their constants written in, as they were before they were named.
float oldFactor(GrowthKind kind, int i) {
  // Divides in double and rounds to float once; dividing in float could change the last bit, which
  // the comparison below would report.
  const auto late = [i](double numerator) { return static_cast<float>(numerator / i); };
  float r = 0;
  switch (kind) {
    case GrowthKind::HeroStat:
      r = i < 1000 ? 0.03f : late(8.0);
      // The test for 100 comes before the one for 10, since a multiple of 100 is also a multiple
      // of 10. Level 20 gives 0.03 * 1.2 + 1 = 1.036, and level 1000 gives 2 * 8/1000 + 1 = 1.016.
      // The 1.2 is a double, so that product is rounded to float before the 1 is added.
      return (i % 100 == 0 ? r + r : i % 10 == 0 ? static_cast<float>(r * 1.2) : r) + 1.0f;
    case GrowthKind::HeroPrice:
      r = i < 1000 ? 0.04f : late(9.0);
      return (i % 100 == 0 ? r * 7 : i % 10 == 0 ? r * 3 : r) + 1.0f;
    case GrowthKind::SoldierHP:
      // Levels 1 to 10 come from a table whose entry 0 is level 1, so i must be at least 1.
      if (i <= 10) return SOLDIER_HP_MULTIPLIER[i - 1];
      r = i < 1000 ? 0.05f : late(7.0);
      return (i % 100 == 0 ? r * 4 : i % 10 == 0 ? r + r : r) + 1.0f;
    case GrowthKind::SoldierAttk:
      if (i <= 10) return SOLDIER_ATTK_MULTIPLIER[i - 1];
      r = i < 1000 ? 0.05f : late(6.0);
      return (i % 100 == 0 ? r * 6 : i % 10 == 0 ? r * 3 : r) + 1.0f;
    case GrowthKind::SoldierPrice:
      if (i <= 10) return SOLDIER_PRICE_MULTIPLIER[i - 1];
      r = i < 1000 ? 0.04f : late(8.0);
      return (i % 100 == 0 ? r * 7 : i % 10 == 0 ? r * 3 : r) + 1.0f;
    case GrowthKind::MagicPrice:
      return 3.7f;
    case GrowthKind::SummonPrice:
      return 2.4f;
  }
  // Reached just for a value that is none of the kinds above, as each case returns.
  return 0;
}

// A refused text fails the calling test with the parser's reason, but EXPECT lets it run on with
// whatever t then holds.
Tuning tuned(const std::string& json) {
  Tuning t;
  std::string error;
  EXPECT_TRUE(Tuning::fromJson(json, t, error)) << json << ": " << error;
  return t;
}

}  // namespace

TEST(Tuning, TheDefaultsGiveEveryOldFactorAtEveryLevel) {
  // A tuning left in force by another test would make the whole comparison meaningless, so this
  // stops at once.
  ASSERT_TRUE(Tuning::current().isDefault());
  const GrowthKind kinds[] = {GrowthKind::HeroStat,    GrowthKind::HeroPrice,    GrowthKind::SoldierHP,
                              GrowthKind::SoldierAttk, GrowthKind::SoldierPrice, GrowthKind::MagicPrice,
                              GrowthKind::SummonPrice};
  for (GrowthKind kind : kinds) {
    // oldFactor has no table for a hero's first ten levels, so the hero kinds are compared from 11
    // up; the others start at 1, the lowest level the tables allow.
    const int first = kind == GrowthKind::HeroStat || kind == GrowthKind::HeroPrice ? 11 : 1;
    for (int i = first; i <= kMaxGrowthLevel; ++i) {
      // Compared as bits: a float product taken once in float and once in double can differ in
      // the last place.
      const float now = growthFactor(kind, i), before = oldFactor(kind, i);
      // FAIL returns from the test, so a wrong constant gives one message for the first bad level
      // instead of one for each level.
      if (std::bit_cast<uint32_t>(now) != std::bit_cast<uint32_t>(before))
        FAIL() << "kind " << static_cast<int>(kind) << " level " << i << ": " << now << " != " << before;
    }
  }
}

TEST(Tuning, AChangedConstantReachesTheFormulasAndTheCachedValues) {
  Game g;
  g.soldierLv[8] = 1500;
  // Taken under the defaults and from the same object that is asked again below, so a value kept
  // from here would show up as stale inside the scopes.
  const std::string attk = s(g.calSoldierAttk(8, 1500)), hp = s(g.calSoldierHP(8, 1500));
  const std::string price = s(g.calHeroPrice(1200));
  {
    const ScopedTuning scope(tuned(R"({"companion_attack_late": 50})"));
    // 1501 is no multiple of 10, so the bare rate shows: 50/1501, about 0.033, where the default
    // is 6/1501, about 0.004.
    EXPECT_EQ(growthFactor(GrowthKind::SoldierAttk, 1501), static_cast<float>(50.0 / 1501) + 1.0f);
    EXPECT_EQ(growthFactor(GrowthKind::SoldierAttk, 999), 1.05f) << "below the switch the rate is the base";
    // The same game object: its chains are walked again under the tuning.
    EXPECT_GT(g.calSoldierAttk(8, 1500), TrillionNumber(attk));
    EXPECT_EQ(s(g.calSoldierHP(8, 1500)), hp) << "hit points do not read the attack's constant";
  }
  {
    // The switch at level 10 000: level 1200 still grows by the base rate.
    const ScopedTuning scope(tuned(R"({"growth_switch_level": 10000})"));
    // With the default switch at 1000 the rate here would be 9/1201, about 0.0075.
    EXPECT_EQ(growthFactor(GrowthKind::HeroPrice, 1201), 1.04f);
    EXPECT_GT(g.calHeroPrice(1200), TrillionNumber(price));
  }
  // The defaults again: every value as before.
  EXPECT_TRUE(Tuning::current().isDefault());
  // Equal text shows that nothing worked out under either tuning stayed behind in g.
  EXPECT_EQ(s(g.calSoldierAttk(8, 1500)), attk);
  EXPECT_EQ(s(g.calHeroPrice(1200)), price);
}

TEST(Tuning, AFileIsReadBackOrRefusedWithItsReason) {
  const Tuning t =
      tuned(R"({"about": "say \"when\"\n", "video_prize_factor": 20, "growth_switch_level": 5000})");
  // The changes come in an order other than the file's, and the "about" text is not counted among
  // them.
  EXPECT_EQ(t.changes(), "growth_switch_level=5000, video_prize_factor=20");
  EXPECT_EQ(t.about(), "say \"when\"\n");
  // Writing and reading again must keep the quotes and the line break, which toJson has to escape.
  const Tuning again = tuned(t.toJson());
  EXPECT_EQ(again.changes(), t.changes());
  EXPECT_EQ(again.about(), t.about());
  EXPECT_EQ(tuned("{}").changes(), "");
  EXPECT_EQ(tuned(Tuning().toJson()).changes(), "");

  struct Case {
    const char* json;
    // Just the start of the expected message, so the last row can leave out the column number.
    const char* reason;
  } cases[] = {
      {R"({"monster_floor_factr": 1.1})", "\"monster_floor_factr\" is not a tuning name"},
      {R"({"monster_floor_factor": "1.1"})", "\"monster_floor_factor\" must be a number"},
      {R"({"monster_floor_factor": true})", "\"monster_floor_factor\" must be a number"},
      {R"({"monster_floor_factor": 0.5})", "monster_floor_factor is 0.5; it must be from 1 to 100"},
      {R"({"growth_switch_level": 1000.5})", "growth_switch_level is 1000.5; it must be a whole number"},
      {R"({"growth_switch_level": 3})", "growth_switch_level is 3; it must be from 11 to 1000000"},
      {R"({"hero_stat_rate": -0.01})", "hero_stat_rate is -0.01; it must be from 0 to 10"},
      {R"({"about": 3})", "\"about\" must be a text"},
      {R"([1.1])", "a tuning is a JSON object"},
      {R"({"monster_floor_factor": 1.1,})", "not JSON (line 1, column"},
  };
  for (const Case& c : cases) {
    // Starts from a changed tuning, not the defaults, so that a refusal which reset it would be
    // noticed as well as one which half filled it.
    Tuning out = tuned(R"({"summon_price_factor": 3})");
    std::string error;
    EXPECT_FALSE(Tuning::fromJson(c.json, out, error)) << c.json;
    // rfind with position 0 can match only at the very start, so 0 means that the message begins
    // with the reason.
    EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.json << " gave: " << error;
    EXPECT_EQ(out.changes(), "summon_price_factor=3") << "a refused file leaves the tuning as it was";
  }
}

TEST(Tuning, TheHelpListsEveryNameWithItsDefault) {
  const std::string help = Tuning::helpText();
  for (int k = 0; k < Tuning::kNameCount; ++k) {
    const Tuning::Entry& e = Tuning::entry(static_cast<Tuning::Name>(k));
    // The spaces on both sides keep a name from being found inside a longer one.
    EXPECT_NE(help.find(std::string("  ") + e.name + " "), std::string::npos) << e.name;
    EXPECT_NE(help.find(e.meaning), std::string::npos) << e.name;
  }
}

// Every number the game saves reads back as the value it was: timers (saved as floats and read
// back as whole seconds) over their whole range, near both ends where six significant digits
// would need an exponent, and the other kinds at the ends of their ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "StoreFixture.h"
#include "core/Game.h"
#include "persistence/DataManager.h"
#include "persistence/SavedGameFile.h"
#include "persistence/StoredValue.h"

namespace {

int wholeSeconds(float v) { return static_cast<int>(std::trunc(v)); }

TEST(StoredTimerText, EveryTimerReadsBackAsItsWholeSeconds) {
  // Every whole and half second of the range, and every float of its last second.
  int wrong = 0;
  auto check = [&](float v) {
    const std::string text = floatToStoredText(v);
    if (storedTimerTextToSeconds(text) != wholeSeconds(v) && ++wrong <= 5)
      ADD_FAILURE() << v << " saved as \"" << text << "\" reads as " << storedTimerTextToSeconds(text);
  };
  for (int s = 0; s <= 1000000; ++s) {
    check(static_cast<float>(s));
    check(static_cast<float>(s) + 0.5f);
  }
  for (float v = 999999.0f; v <= 1000000.0f; v = std::nextafter(v, 2e6f)) check(v);
  // The last moments of a timer that runs down by frame steps.
  for (float v : {3.8147e-06f, 1e-5f, 9.9e-5f, 1e-4f, std::numeric_limits<float>::denorm_min(),
                  std::numeric_limits<float>::min(), 0.99999f})
    check(v);
  EXPECT_EQ(wrong, 0);
}

TEST(StoredTimerText, TodaysTextsKeepTheirFormAndReading) {
  struct Case {
    float value;
    const char* text;
  };
  // Values six digits can hold without an exponent are written as before.
  for (const Case& c : {Case{599.983f, "599.983"}, Case{0.0f, "0"}, Case{12.5f, "12.5"},
                        Case{999999.4f, "999999"}, Case{0.0001f, "0.0001"}}) {
    EXPECT_EQ(floatToStoredText(c.value), c.text);
  }
  EXPECT_EQ(floatToStoredText(999999.5f), "999999.5");
  EXPECT_EQ(floatToStoredText(100001.5f), "100001.5");
  EXPECT_EQ(floatToStoredText(3.8147e-06f), "0.000003815");
  EXPECT_EQ(floatToStoredText(1000000.0f), "1000000");
  EXPECT_EQ(floatToStoredText(std::nanf("")), "0");
  // Stored texts read as atoi reads them; an exponent written by earlier builds reads as the number.
  struct Read {
    const char* text;
    int seconds;
  };
  for (const Read& r :
       {Read{"599.983", 599}, Read{" 42", 42}, Read{"+7.9", 7}, Read{"12ab", 12}, Read{"abc", 0}, Read{"", 0},
        Read{"-3.5", -3}, Read{"1e+06", 1000000}, Read{"3.8147e-06", 0},
        Read{"1e999", std::numeric_limits<int>::max()}, Read{"1e-999", 0}, Read{"nan", 0},
        Read{"99999999999", std::numeric_limits<int>::max()}}) {
    EXPECT_EQ(storedTimerTextToSeconds(r.text), r.seconds) << r.text;
  }
}

using StoredNumberTest = FreshStore;

TEST_F(StoredNumberTest, TimersNearTheirEndsSurviveTheStoreAndAnImport) {
  const std::vector<float> values = {999999.5f, 999999.94f, 1000000.0f, 3.8147e-06f, 599.983f};
  {
    Game g;
    g.readData();
    for (size_t i = 0; i < values.size(); ++i) g.summonCooldown[i] = g.summonActive[i] = values[i];
    g.autoSave();
  }
  Game saved;
  saved.readData();
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(saved.summonCooldown[i], static_cast<float>(wholeSeconds(values[i]))) << values[i];
    EXPECT_EQ(saved.summonActive[i], static_cast<float>(wholeSeconds(values[i]))) << values[i];
  }
  std::string text, error;
  ASSERT_TRUE(SavedGameFile::exportText(text, error)) << error;
  const std::string cooldowns = "[999999.5, 999999.9, 1000000, 0.0000038, 0]";
  const size_t at = text.find("\"SUMMON_COOLDOWN_KEY\": [");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, text.find(']', at) + 1 - at, "\"SUMMON_COOLDOWN_KEY\": " + cooldowns);
  ASSERT_TRUE(SavedGameFile::importText(text, error)) << error;
  Game imported;
  imported.readData();
  const float want[] = {999999, 999999, 1000000, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(imported.summonCooldown[i], want[i]) << i;
}

}  // namespace

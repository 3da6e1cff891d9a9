// The table of saved values drives loading, the autosave, the reset, export and import and their
// range checks: a value added as one row is saved, loaded, checked and carried with no other
// edit; and every value of the game's table reads back as it was over its whole range.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "StoreFixture.h"
#include "engine/base/Log.h"
#include "persistence/DataManager.h"
#include "persistence/SavedGameFile.h"
#include "persistence/SavedGameRules.h"

namespace {

// A value of the fixture's own, outside the game state: a level from 0 to 50, 7 at first,
// written by the autosave and set to 5 by the reset.
int extraLevel = 0;
SavedSlot extraSlot(SavedGameState&, int) { return &extraLevel; }

SavedValueTable withExtraRow() {
  SavedValueTable table = savedGameRules();
  table.push_back(
      {"EXTRA_LV_KEY", 0, SavedKind::Int, 0, 50, "7", FloorsOf::None, SavedWhen::Autosave, extraSlot, "5"});
  return table;
}

std::string storedText(const std::string& key) { return DataManager::loadData(key.c_str(), "missing"); }

class SavedValueTableTest : public FreshStore {
 protected:
  void SetUp() override {
    FreshStore::SetUp();
    extraLevel = -1;
  }
  SavedGameState state;
  const SavedValueTable table = withExtraRow();
};

TEST_F(SavedValueTableTest, ANewRowIsLoadedSavedCheckedResetAndCarried) {
  // Absent: its default.
  loadSavedValues(state, 1800000000, table);
  EXPECT_EQ(extraLevel, 7);
  // The autosave writes it beside the coins; loading reads it back.
  extraLevel = 33;
  saveAutosavedValues(state, 1800000000, table);
  EXPECT_EQ(storedText("EXTRA_LV_KEY"), "33");
  extraLevel = 0;
  loadSavedValues(state, 1800000000, table);
  EXPECT_EQ(extraLevel, 33);
  // Held to its range when loaded, with a line naming it.
  DataManager::saveData("EXTRA_LV_KEY", 99);
  std::vector<std::string> lines;
  ke::setLogSink([&](const std::string& line) { lines.push_back(line); });
  loadSavedValues(state, 1800000000, table);
  ke::setLogSink(nullptr);
  EXPECT_EQ(extraLevel, 50);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("EXTRA_LV_KEY 99 is out of range; using 50"), std::string::npos) << lines[0];

  // Exported, and an import checks it against its range and requires it, as the autosave writes it.
  DataManager::saveData("EXTRA_LV_KEY", 21);
  std::string text, error, backup;
  ASSERT_TRUE(SavedGameFile::exportText(table, text, error)) << error;
  const size_t at = text.find("\"EXTRA_LV_KEY\": 21");
  ASSERT_NE(at, std::string::npos) << text;
  std::string tooHigh = text;
  tooHigh.replace(at, 18, "\"EXTRA_LV_KEY\": 51");
  EXPECT_FALSE(SavedGameFile::importText(table, tooHigh, error, backup));
  EXPECT_NE(error.find("EXTRA_LV_KEY must be a whole number in 0..50"), std::string::npos) << error;
  std::string lacking = text;
  lacking.replace(text.rfind(',', at), at + 18 - text.rfind(',', at), "");
  EXPECT_FALSE(SavedGameFile::importText(table, lacking, error, backup)) << lacking;
  EXPECT_NE(error.find("lacks EXTRA_LV_KEY"), std::string::npos) << error;
  std::string other = text;
  other.replace(at, 18, "\"EXTRA_LV_KEY\": 12");
  ASSERT_TRUE(SavedGameFile::importText(table, other, error, backup)) << error;
  EXPECT_EQ(storedText("EXTRA_LV_KEY"), "12");
  // The game's own table knows nothing of it.
  EXPECT_FALSE(SavedGameFile::importText(other, error));
  EXPECT_NE(error.find("EXTRA_LV_KEY is not a saved game value"), std::string::npos) << error;

  // The reset sets it and saves it with the rest.
  resetSavedValues(state, table);
  EXPECT_EQ(extraLevel, 5);
  EXPECT_EQ(storedText("EXTRA_LV_KEY"), "5");
}

TEST_F(SavedValueTableTest, EveryRowNamesAFieldOfItsKind) {
  for (const SavedValueRule& rule : savedGameRules()) {
    SCOPED_TRACE(rule.key);
    ASSERT_NE(rule.slot, nullptr);
    for (int i = 0; i < rule.elements(); ++i) {
      const SavedSlot slot = rule.slot(state, i);
      const size_t want = rule.kind == SavedKind::Bool                                       ? 0
                          : rule.kind == SavedKind::Int                                      ? 1
                          : rule.kind == SavedKind::Seconds || rule.kind == SavedKind::Count ? 2
                          : rule.kind == SavedKind::Timer                                    ? 3
                                                                                             : 4;
      EXPECT_EQ(slot.index(), want);
      // Two rows never share a field.
      for (const SavedValueRule& other : savedGameRules()) {
        for (int j = 0; j < other.elements(); ++j)
          if (&other != &rule || j != i) {
            EXPECT_NE(other.slot(state, j), slot) << other.key << "[" << j << "]";
          }
      }
    }
  }
}

// Each value at the ends of its range and inside it, saved as the game saves it and loaded back.
TEST_F(SavedValueTableTest, EveryValueReadsBackOverItsWholeRange) {
  const std::string digits(228, '9');
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    SavedGameState wrote;
    // Floors follow the tower, so the towers are set first: tower 4 has the most floors.
    wrote.currTower = 4;
    wrote.allRdTopTower = 4;
    for (const SavedValueRule& rule : savedGameRules()) {
      for (int i = 0; i < rule.elements(); ++i) {
        const int64_t highest = rule.highestFor(4, 4);
        const int64_t v = pass == 0   ? rule.lowest
                          : pass == 1 ? highest
                                      : rule.lowest + (highest - rule.lowest) / 3;
        const SavedSlot slot = rule.slot(wrote, i);
        if (rule.key == std::string(CURR_TOWER_KEY) || rule.key == std::string(ALL_RD_TOP_TOWER_KEY))
          continue;
        if (auto* b = std::get_if<bool*>(&slot)) **b = v != 0;
        if (auto* n = std::get_if<int*>(&slot)) **n = static_cast<int>(v);
        if (auto* n = std::get_if<int64_t*>(&slot)) **n = v;
        // Timers carry a fraction (half a second short of the top, where six digits would round).
        if (auto* f = std::get_if<float*>(&slot)) **f = pass == 1 ? static_cast<float>(v) - 0.5f : v + 0.75f;
        if (auto* t = std::get_if<TrillionNumber*>(&slot))
          **t = TrillionNumber(pass == 0   ? std::string("0")
                               : pass == 1 ? digits
                                           : std::string("1234567890123"));
      }
    }
    for (const SavedValueRule& rule : savedGameRules())
      for (int i = 0; i < rule.elements(); ++i) saveSavedValue(rule, i, wrote);

    SavedGameState read;
    loadSavedValues(read, 1, savedGameRules());
    for (const SavedValueRule& rule : savedGameRules()) {
      for (int i = 0; i < rule.elements(); ++i) {
        SCOPED_TRACE(std::string(rule.key) + "[" + std::to_string(i) + "]");
        const SavedSlot w = rule.slot(wrote, i), r = rule.slot(read, i);
        if (auto* b = std::get_if<bool*>(&w)) {
          EXPECT_EQ(**b, *std::get<bool*>(r));
        }
        if (auto* n = std::get_if<int*>(&w)) {
          EXPECT_EQ(**n, *std::get<int*>(r));
        }
        if (auto* n = std::get_if<int64_t*>(&w)) {
          EXPECT_EQ(**n, *std::get<int64_t*>(r));
        }
        if (auto* f = std::get_if<float*>(&w)) {
          EXPECT_EQ(std::trunc(**f), *std::get<float*>(r));
        }
        if (auto* t = std::get_if<TrillionNumber*>(&w)) {
          EXPECT_TRUE(**t == *std::get<TrillionNumber*>(r));
        }
      }
    }
  }
}

}  // namespace

// A saved game as a file: export, import, and the refusals of a file that breaks a rule.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QuotaVfs.h"
#include "StoreFixture.h"
#include "core/Game.h"
#include "persistence/DataManager.h"
#include "persistence/SavedGameFile.h"
#include "persistence/SavedGameRules.h"
#include "persistence/WallClock.h"

namespace {

class SavedGameFileTest : public FreshStore {
 protected:
  static TrillionNumber big(const char* digits) {
    TrillionNumber n;
    n = std::string(digits);
    return n;
  }
  std::string exported() {
    std::string text, error;
    EXPECT_TRUE(SavedGameFile::exportText(text, error)) << error;
    return text;
  }
  // The values every export writes (those of the autosave), as a file holds them, but for those
  // `entry` already gives.
  static std::string autosaved(const std::string& entry) {
    std::string text;
    for (const SavedValueRule& rule : savedGameRules()) {
      if (!rule.required() || entry.find(std::string("\"") + rule.key + "\"") != std::string::npos) continue;
      const std::string zero = rule.kind == SavedKind::BigNumber ? "\"0\"" : "0";
      std::string value = zero;
      if (rule.isArray()) {
        value = "[" + zero;
        for (int i = 1; i < rule.count; ++i) value += ", " + zero;
        value += "]";
      }
      text += std::string(", \"") + rule.key + "\": " + value;
    }
    return text;
  }
  // A valid file but for the value of `key`, which it lacks.
  static std::string fileWithout(const std::string& key) {
    std::string text = fileWith("");
    const size_t at = text.find(", \"" + key + "\"");
    const size_t end = text.find_first_of(",}", text.find(key[0] == 'S' ? ']' : ':', at + 2) + 1);
    return text.erase(at, end - at);
  }
  // A valid file with one value replaced (or added) by `entry` ("\"KEY\": value").
  static std::string fileWith(const std::string& entry) {
    return std::string("{\"format\": \"kestrune-saved-game\", \"version\": 1, \"values\": {") +
           "\"CURR_TOWER_KEY\": 1, \"HERO_LV_KEY\": 12" + (entry.empty() ? "" : ", " + entry) +
           autosaved(entry) + "}}";
  }
};

// Everything the game saves comes back through a file, into another store, value for value.
TEST_F(SavedGameFileTest, ExportThenImportGivesTheSameGame) {
  {
    Game g;
    g.readData();
    g.currCoin = big("123456789012345678901234567890");
    g.totalSummonHero = 4242;
    g.summonCooldown[2] = 599.98f;
    g.autoSave();
  }
  DataManager::saveData(CURR_TOWER_KEY, 2);
  DataManager::saveData(CURR_TOP_FLOOR_KEY, 77);
  DataManager::saveData(TU_FINISHED_KEY, true);
  DataManager::saveData(DataManager::indexedKey(SOLDIER_LV_KEY, 4).c_str(), 31);
  DataManager::saveData(DataManager::indexedKey(ITEM_LV_KEY, 23).c_str(), 3);
  const std::string text = exported();
  EXPECT_NE(text.find("\"CURR_COIN_KEY\": \"123456789012345678901234567890\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"SOLDIER_LV_KEY\": [0, 0, 0, 0, 31, 0, 0, 0, 0]"), std::string::npos) << text;
  EXPECT_NE(text.find("\"TU_FINISHED_KEY\": true"), std::string::npos) << text;

  Game before;
  before.readData();
  ke::reopenStore((dir_ / "other.sqlite").string());
  std::string error;
  ASSERT_TRUE(SavedGameFile::importText(text, error)) << error;
  Game after;
  after.readData();
  EXPECT_EQ(after.currCoin, before.currCoin);
  EXPECT_EQ(after.currTower, 2);
  EXPECT_EQ(after.currTopFloor, 77);
  EXPECT_TRUE(after.tuFinished);
  EXPECT_EQ(after.soldierLv[4], 31);
  EXPECT_EQ(after.itemLv[23], 3);
  EXPECT_EQ(after.totalSummonHero, 4242);
  EXPECT_EQ(after.summonCooldown[2], 599.0f);
  EXPECT_EQ(after.lastSaveTime, before.lastSaveTime);
  EXPECT_EQ(exported(), text);
}

// A file that breaks any rule is refused with a message naming the key, and the store keeps
// every value it had: nothing is half imported.
TEST_F(SavedGameFileTest, ABadFileIsRefusedByNameAndChangesNothing) {
  DataManager::saveData(HERO_LV_KEY, 55);
  DataManager::encryptAndSave(CURR_COIN_KEY, "999");
  struct Case {
    std::string text;
    const char* named;
  } cases[] = {
      {"not json", "not JSON: line 1, column 2"},
      {"[1, 2]", "not a JSON object"},
      {"{\"format\": \"other\", \"version\": 1, \"values\": {}}", "format"},
      {"{\"format\": \"kestrune-saved-game\", \"version\": 2, \"values\": {}}", "newer"},
      {fileWith("\"HERO_LV_KEY\": 0"), "HERO_LV_KEY"},
      {fileWith("\"SOLDIER_LV_KEY\": [1, 2, 3]"), "SOLDIER_LV_KEY must be an array of 9"},
      {fileWith("\"MAGIC_LV_KEY\": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2000000]"), "MAGIC_LV_KEY[12]"},
      {fileWith("\"CURR_COIN_KEY\": 43182"), "CURR_COIN_KEY must be a string"},
      {fileWith("\"CURR_COIN_KEY\": \"12ab\""), "CURR_COIN_KEY"},
      {fileWith("\"CURR_TOP_FLOOR_KEY\": 81"), "CURR_TOP_FLOOR_KEY must be a whole number in 1..80"},
      {fileWith("\"TU_FINISHED_KEY\": 1"), "TU_FINISHED_KEY must be true or false"},
      {fileWith("\"SUMMON_ACTIVE_KEY\": [0, 0, -1, 0, 0]"), "SUMMON_ACTIVE_KEY[2]"},
      {fileWith("\"CURR_COIN\": \"5\""), "CURR_COIN is not a saved game value"},
      // Taking a file without the values every export writes would wipe them.
      {"{\"format\": \"kestrune-saved-game\", \"version\": 1, \"values\": {}}", "lacks CURR_COIN_KEY"},
      {fileWithout("TOWER_TOTAL_COIN_KEY"), "lacks TOWER_TOTAL_COIN_KEY"},
      {fileWithout("SUMMON_ACTIVE_KEY"), "lacks SUMMON_ACTIVE_KEY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(SavedGameFile::importText(c.text, error));
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
    EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, 1), 55);
    EXPECT_EQ(DataManager::loadData(CURR_COIN_KEY, "0"), "999");
  }
  // A good file replaces everything: values it leaves out read as their defaults.
  std::string error;
  ASSERT_TRUE(SavedGameFile::importText(fileWith("\"CURR_TOP_FLOOR_KEY\": 80"), error)) << error;
  EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, 1), 12);
  EXPECT_EQ(DataManager::loadData(CURR_TOP_FLOOR_KEY, 1), 80);
  EXPECT_EQ(DataManager::loadData(CURR_COIN_KEY, "0"), "0");
}

// The file form on disk: written whole, read only when it is a regular file of bounded size.
TEST_F(SavedGameFileTest, FilesAreWrittenWholeAndReadWithinBounds) {
  DataManager::saveData(HERO_LV_KEY, 9);
  const std::string path = (dir_ / "save.json").string();
  std::string error;
  ASSERT_TRUE(SavedGameFile::exportToFile(path, error)) << error;
  DataManager::saveData(HERO_LV_KEY, 10);
  ASSERT_TRUE(SavedGameFile::importFromFile(path, error)) << error;
  EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, 1), 9);
  EXPECT_FALSE(SavedGameFile::importFromFile((dir_ / "absent.json").string(), error));
  EXPECT_FALSE(SavedGameFile::importFromFile(dir_.string(), error));
  {
    std::ofstream huge(dir_ / "huge.json");
    huge << std::string(SavedGameFile::kMaxFileBytes + 1, ' ');
  }
  EXPECT_FALSE(SavedGameFile::importFromFile((dir_ / "huge.json").string(), error));
  EXPECT_NE(error.find("larger"), std::string::npos);
  EXPECT_FALSE(SavedGameFile::exportToFile((dir_ / "no-such-folder" / "x.json").string(), error));
}

// Special files: an import opens the file once and reads no more than a saved game can be, and a
// read error is a refusal (not an abort); an export replaces only a regular file, writes through
// no symlink and turns no FIFO, folder or link into a file.
TEST_F(SavedGameFileTest, SpecialFilesAreNeitherReadWithoutBoundNorReplaced) {
  namespace fs = std::filesystem;
  DataManager::saveData(HERO_LV_KEY, 9);
  std::string error;
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct ImportCase {
    std::string path;
    const char* reason;
  } imports[] = {
      {"/proc/self/pagemap", ""},  // reports 0 bytes; reading it fails or runs far past the cap
      {"/dev/zero", "is not a file"},   {fifo, "is not a file"},
      {dir_.string(), "is not a file"}, {(dir_ / "absent.json").string(), "is not a file"},
  };
  for (const ImportCase& c : imports) {
    SCOPED_TRACE(c.path);
    error.clear();
    EXPECT_FALSE(SavedGameFile::importFromFile(c.path, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, 1), 9);

  const fs::path victim = dir_ / "victim.txt";
  std::ofstream(victim) << "keep me";
  fs::create_directory(dir_ / "folder");
  fs::create_symlink(victim, dir_ / "link.json");
  fs::create_symlink(dir_ / "absent-target", dir_ / "dangling.json");
  struct ExportCase {
    const char* name;
    fs::file_type stays;
  } refused[] = {
      {"fifo", fs::file_type::fifo},
      {"folder", fs::file_type::directory},
      {"link.json", fs::file_type::symlink},
      {"dangling.json", fs::file_type::symlink},
  };
  for (const ExportCase& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(SavedGameFile::exportToFile((dir_ / c.name).string(), error));
    EXPECT_EQ(fs::symlink_status(dir_ / c.name).type(), c.stays);
  }
  EXPECT_FALSE(fs::exists(dir_ / "absent-target"));
  // A link standing where the file is first written is not written through either.
  fs::create_symlink(victim, dir_ / "save.json.part");
  const std::string save = (dir_ / "save.json").string();
  ASSERT_TRUE(SavedGameFile::exportToFile(save, error)) << error;
  ASSERT_TRUE(SavedGameFile::exportToFile(save, error)) << error;  // a regular file is replaced
  EXPECT_EQ(fs::symlink_status(save).type(), fs::file_type::regular);
  std::ifstream back(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(back), {}), "keep me");
  DataManager::saveData(HERO_LV_KEY, 4);
  ASSERT_TRUE(SavedGameFile::importFromFile(save, error)) << error;
  EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, 1), 9);
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".part-"), std::string::npos) << e.path();
}

// An import on a full disk is refused for that reason (not as a read-only folder), changes
// nothing, and goes through once there is room.
TEST_F(SavedGameFileTest, AnImportOnAFullDiskSaysSoAndWorksOnceThereIsRoom) {
  DataManager::saveData(HERO_LV_KEY, 9);
  const std::string file = (dir_ / "save.json").string();
  std::string error;
  ASSERT_TRUE(SavedGameFile::exportToFile(file, error)) << error;
  DataManager::saveData(HERO_LV_KEY, 4);
  ke::context().drop<ke::SettingsStore>();  // closed, as between two runs of the game
  kst::QuotaVfs disk(static_cast<int64_t>(std::filesystem::file_size(storePath())) + 16 * 1024);
  ke::reopenStore(storePath());
  EXPECT_FALSE(SavedGameFile::importFromFile(file, error));
  EXPECT_NE(error.find("the disk is full"), std::string::npos) << error;
  EXPECT_EQ(error.find("read-only"), std::string::npos) << error;
  EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, 1), 4);
  disk.setQuota(8 << 20);
  ASSERT_TRUE(SavedGameFile::importFromFile(file, error)) << error;
  EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, 1), 9);
  ke::context().drop<ke::SettingsStore>();
}

// A reward the replaced game was offering does not come with the imported one.
TEST_F(SavedGameFileTest, AnImportBringsNoRewardOfTheGameItReplaces) {
  Game played;
  played.readData();
  played.heroLv = 5;
  played.autoSave();
  DataManager::saveData(HERO_LV_KEY, 5);
  const std::string file = exported();
  DataManager::encryptAndSave(SLEEP_COIN_KEY, "16800");
  std::string error;
  ASSERT_TRUE(SavedGameFile::importText(file, error)) << error;
  EXPECT_EQ(DataManager::loadData(SLEEP_COIN_KEY, "none"), "none");
  EXPECT_EQ(exported(), file);
}

// A file that is not JSON is refused at the line and column where it breaks.
TEST_F(SavedGameFileTest, BrokenJsonIsNamedByLineAndColumn) {
  struct Case {
    std::string text;
    const char* where;
  } cases[] = {
      {"{\n  \"format\": \"kestrune-saved-game\",\n  \"version\": 1,,\n}",
       "line 3, column 16: syntax error while parsing object key - unexpected ','"},
      {"{\"format\": \"kestrune-saved-game\",\n \"values\": {\"HERO_LV_KEY\": 3",
       "line 2, column 29: syntax error while parsing object - unexpected end of input"},
      {"\n\n   }", "line 3, column 4"},
      {std::string("{\"a\":\n\x01}"), "line 2, column 1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(SavedGameFile::importText(c.text, error));
    EXPECT_NE(error.find(std::string("not JSON: ") + c.where), std::string::npos) << error;
  }
}

// An import keeps the game it replaces beside the store; importing that backup brings the game
// back, and only the newest few stay.
TEST_F(SavedGameFileTest, AnImportKeepsTheReplacedGameAsABackup) {
  namespace fs = std::filesystem;
  int64_t now = 1800000000;
  setWallClock([&] { return now; });
  std::string error, backup;
  // Into an empty store: nothing to keep.
  ASSERT_TRUE(SavedGameFile::importText(fileWith("\"CURR_TOP_FLOOR_KEY\": 5"), error, backup)) << error;
  EXPECT_EQ(backup, "");
  EXPECT_TRUE(SavedGameFile::backups().empty());

  DataManager::saveData(HERO_LV_KEY, 77);
  DataManager::encryptAndSave(CURR_COIN_KEY, "4242");
  const std::string replaced = exported();
  ASSERT_TRUE(SavedGameFile::importText(fileWith(""), error, backup)) << error;
  EXPECT_EQ(backup, (dir_ / "saved-game-backup-20270115-080000.json").string());
  EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, 1), 12);
  // The backup is the replaced game, and brings it back (keeping the game it replaces in turn).
  std::ifstream in(backup);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), replaced);
  std::string second;
  ASSERT_TRUE(SavedGameFile::importFromFile(backup, error, second)) << error;
  EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, 1), 77);
  EXPECT_EQ(DataManager::loadData(CURR_COIN_KEY, "0"), "4242");
  EXPECT_EQ(second, (dir_ / "saved-game-backup-20270115-080000-2.json").string()) << "same second, both kept";

  // Many imports later only the newest three are there; a file of another name is left alone.
  std::ofstream(dir_ / "saved-game-backup-notes.txt") << "mine";
  for (int i = 0; i < 4; ++i) {
    now += 60;
    DataManager::saveData(HERO_LV_KEY, 100 + i);
    ASSERT_TRUE(SavedGameFile::importText(fileWith(""), error, backup)) << error;
  }
  const std::vector<std::string> kept = SavedGameFile::backups();
  ASSERT_EQ(kept.size(), SavedGameFile::kBackupsKept);
  EXPECT_EQ(kept.back(), backup);
  EXPECT_EQ(kept.front(), (dir_ / "saved-game-backup-20270115-080200.json").string());
  EXPECT_TRUE(fs::exists(dir_ / "saved-game-backup-notes.txt"));
  // A refused file replaces nothing and keeps no backup.
  EXPECT_FALSE(SavedGameFile::importText(fileWith("\"HERO_LV_KEY\": 0"), error, backup));
  EXPECT_EQ(backup, "");
  EXPECT_EQ(SavedGameFile::backups(), kept);
  setWallClock(nullptr);
}

}  // namespace

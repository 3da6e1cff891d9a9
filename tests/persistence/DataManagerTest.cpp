// Typed encrypted values in a real store: round trips, the sentinel, and whatever a damaged or
// hand-edited store can hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StoreFixture.h"
#include "engine/base/Log.h"
#include "engine/services/Config.h"
#include "persistence/Base64.h"
#include "persistence/DataEncryptor.h"
#include "persistence/DataManager.h"
#include "persistence/PersistenceConfig.h"
#include "persistence/Xxtea.h"

namespace {

using DataManagerTest = FreshStore;

// Every default passed to a load here differs from the value expected back, so a value that went
// missing cannot pass for one that was read.
TEST_F(DataManagerTest, RoundTripsEachKindAndReadsAcrossKinds) {
  DataManager::saveData("B", true);
  DataManager::saveData("F", false);
  DataManager::saveData("I", -1234);
  DataManager::saveData("T", 599.98f);
  DataManager::saveInt64("L", 4102444800LL);  // past 2038
  // Twenty digits are past the int64 limit of about 9.22e18, so this number can only travel as
  // text.
  DataManager::encryptAndSave("N", "12345678901234567890");

  EXPECT_TRUE(DataManager::loadData("B", false));
  EXPECT_EQ(DataManager::loadData("B", 7), 1);  // a bool read as int
  EXPECT_FALSE(DataManager::loadData("F", true));
  EXPECT_EQ(DataManager::loadData("I", 0), -1234);
  // The float nearest to 599.98 is about 599.97998, yet the stored text is the short decimal form.
  // The integer read of that text stops at the point and does not round up to 600.
  EXPECT_EQ(DataManager::loadAndDecrypt("T"), "599.98");
  EXPECT_EQ(DataManager::loadData("T", 0), 599);  // timers come back as whole seconds
  EXPECT_EQ(DataManager::loadInt64("L", 0), 4102444800LL);
  EXPECT_EQ(DataManager::loadData("L", "0"), "4102444800");
  EXPECT_EQ(DataManager::loadData("N", "0"), "12345678901234567890");
  EXPECT_FALSE(DataManager::loadData("I", true));  // only "1" is true
}

TEST_F(DataManagerTest, StoresCipherTextUnderTheKeyAndFlushes) {
  DataManager::saveData(HERO_LV_KEY, 42);
  const std::string stored = store().getString(HERO_LV_KEY, "");
  // At least one character must be something other than a digit, which a plain "42" would fail.
  // The decryption that follows shows that the text is the cipher of 42 under the store key.
  EXPECT_NE(stored.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(DataEncryptor::getInstance()->decrypt(stored, persistenceStoreKey()), "42");
  // Another connection sees it at once.
  ke::SettingsStore other(storePath());
  EXPECT_EQ(other.getString(HERO_LV_KEY, ""), stored);
}

TEST_F(DataManagerTest, AbsentKeysAndTheSentinelGiveTheDefault) {
  EXPECT_EQ(DataManager::loadData(TU_INDEX_KEY, -1), -1);
  EXPECT_EQ(DataManager::loadData(CURR_COIN_KEY, "0"), "0");
  EXPECT_TRUE(DataManager::loadData(OP_FINISHED_KEY, true));
  EXPECT_EQ(DataManager::loadInt64(LAST_SAVE_TIME_KEY, 99), 99);
  // loadAndDecrypt takes no default, so its caller has to test the returned text with isMissing.
  EXPECT_TRUE(DataManager::isMissing(DataManager::loadAndDecrypt(TU_INDEX_KEY)));

  DataManager::encryptAndSave(TU_INDEX_KEY, persistenceMissingSentinel());
  EXPECT_EQ(DataManager::loadData(TU_INDEX_KEY, -1), -1);
}

TEST_F(DataManagerTest, DamagedValuesLoadAsTheDefault) {
  const std::string& key = persistenceStoreKey();
  // The length is a multiple of four and 'A' is a Base64 digit, so this is well-formed Base64 of
  // 2,359,296 zero bytes, and its alphabet and padding give no reason to refuse it.
  const std::string bigText(3 * 1024 * 1024, 'A');
  // The entries fail at different stages. "42" is not whole Base64 quads, while the cut one
  // decodes but has a bad size: "7" encrypts to 8 bytes, or 12 characters, and dropping four
  // leaves 5 bytes, not whole words. The grown one has 16 bytes, still whole words, so its size
  // alone does not give it away.
  const std::vector<std::string> damaged = {
      "",
      "hello world",
      "42",
      "Zg==",                                                      // Base64 of one byte
      "AAAAAA==",                                                  // one zero word: empty text
      base64Encode(xxteaEncrypt("7", "another-key")),              // foreign key
      base64Encode(xxteaEncrypt("7", key)).substr(4),              // cut
      base64Encode(xxteaEncrypt("7", key) + std::string(8, 'x')),  // grown
      std::string("\xff\xfe\x00\x01garbage", 11),
      bigText,
  };
  for (const std::string& text : damaged) {
    store().setString(HERO_LV_KEY, text);
    // The default is 1 because text without digits parses as 0, so junk accepted as a number would
    // show up here.
    EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, 1), 1) << text.substr(0, 40);
    EXPECT_FALSE(DataManager::loadData(HERO_LV_KEY, false)) << text.substr(0, 40);
    EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, "dflt"), "dflt") << text.substr(0, 40);
  }
  // A value stored with another type by some other code reads as missing too.
  store().setInt(HERO_LV_KEY, 5);
  EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, 1), 1);
}

TEST_F(DataManagerTest, NumbersReadAsAtoiWouldWithoutOverflow) {
  const std::pair<const char*, int> cases[] = {
      {"17", 17},
      {"  -3x", -3},
      {"+8", 8},
      {"abc", 0},
      {"12.9", 12},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483648},
  };
  // The default -1 appears in no case: text that decrypts properly is present even when it is no
  // number, so "abc" gives 0, and values outside int stop at the nearest limit.
  for (auto [text, value] : cases) {
    DataManager::encryptAndSave(TU_INDEX_KEY, text);
    EXPECT_EQ(DataManager::loadData(TU_INDEX_KEY, -1), value) << text;
  }
  DataManager::encryptAndSave(LAST_SAVE_TIME_KEY, "99999999999999999999");
  EXPECT_EQ(DataManager::loadInt64(LAST_SAVE_TIME_KEY, 0), INT64_MAX);
}

TEST_F(DataManagerTest, ArraysUseOneKeyPerElement) {
  EXPECT_EQ(DataManager::indexedKey(SOLDIER_LV_KEY, 3), "SOLDIER_LV_KEY_[3]");
  EXPECT_EQ(DataManager::indexedKey(ITEM_LV_KEY, 23), "ITEM_LV_KEY_[23]");
  for (int i = 0; i < 9; ++i)
    DataManager::saveData(DataManager::indexedKey(SOLDIER_LV_KEY, i).c_str(), i * 10);
  // Reading starts only after all nine writes, so elements sharing one key would all come back as
  // 80, the last value written.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(DataManager::loadData(DataManager::indexedKey(SOLDIER_LV_KEY, i).c_str(), -1), i * 10);
  }
  EXPECT_TRUE(store().contains("SOLDIER_LV_KEY_[8]"));
}

TEST_F(DataManagerTest, SecretsNeverReachTheLog) {
  std::vector<std::string> lines;
  ke::setLogSink([&](const std::string& line) { lines.push_back(line); });
  // Seven characters cannot be Base64, so the next load meets a damaged value and has a reason to
  // log.
  store().setString(CURR_COIN_KEY, "garbage");
  DataManager::loadData(CURR_COIN_KEY, "0");
  setPersistenceSecrets("", "");
  // This key has 24 characters, while the cipher uses at most 16 bytes of a key.
  setPersistenceSecrets("far-too-long-to-be-a-key", "x");
  DataManager::saveData(HERO_LV_KEY, 3);
  EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, 1), 3);  // refused secrets changed nothing
  // The sink holds a reference to the local lines, so it is removed before the ASSERT below, which
  // can leave the test early.
  ke::setLogSink(nullptr);

  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find(persistenceStoreKey()), std::string::npos) << line;
    EXPECT_EQ(line.find(persistenceMissingSentinel()), std::string::npos) << line;
  }
}

TEST_F(DataManagerTest, SecretsComeFromTheConfiguration) {
  ke::Config& config = ke::context().config();
  config.setOverride("store.key", "Zx9Yw8Vu7Ts");
  config.setOverride("store.sentinel", "~~nothing~~");
  DataManager::saveData(HERO_LV_KEY, 8);
  // Decrypting with the literal key proves that the override was used; a save and load alone would
  // agree under any key.
  EXPECT_EQ(DataEncryptor::getInstance()->decrypt(store().getString(HERO_LV_KEY, ""), "Zx9Yw8Vu7Ts"), "8");
  EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, 1), 8);
  EXPECT_EQ(DataManager::loadData(TU_INDEX_KEY, -1), -1);
  DataManager::encryptAndSave(TU_INDEX_KEY, "~~nothing~~");
  // As ordinary text without digits this would read as 0, so -1 shows that the configured sentinel
  // was recognised.
  EXPECT_EQ(DataManager::loadData(TU_INDEX_KEY, -1), -1);

  config.setOverride("store.key", "");  // unusable: the built-in key is used instead
  EXPECT_FALSE(persistenceStoreKey().empty());
  config.clearOverrides();
  EXPECT_EQ(DataManager::loadData(HERO_LV_KEY, 1), 1);  // written under the other key
}

}  // namespace

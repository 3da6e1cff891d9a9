#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "QuotaVfs.h"
#include "TestSupport.h"
#include "engine/services/SettingsStore.h"

extern char** environ;

namespace {

using ke::SettingsStore;

TEST(SettingsStore, TypedValuesSurviveReopen) {
  kst::TempDir dir;
  const std::string path = dir.file("s.sqlite");
  const std::string japanese = "勇者「快点改名吧。」";
  const std::string withNul("a\0b", 3);
  {
    SettingsStore s(path);
    s.setString("text", japanese);
    s.setString("empty", "");
    s.setString("nul", withNul);
    s.setBool("yes", true);
    s.setBool("no", false);
    s.setInt64("big", INT64_MAX);
    s.setInt64("small", INT64_MIN);
    s.setInt("int", -42);
    s.setString("text", japanese);  // overwriting keeps one value
    s.flush();
  }
  SettingsStore s(path);
  EXPECT_EQ(s.getString("text", "x"), japanese);
  EXPECT_EQ(s.getString("empty", "x"), "");
  EXPECT_EQ(s.getString("nul"), withNul);
  EXPECT_TRUE(s.getBool("yes", false));
  EXPECT_FALSE(s.getBool("no", true));
  EXPECT_EQ(s.getInt64("big"), INT64_MAX);
  EXPECT_EQ(s.getInt64("small"), INT64_MIN);
  EXPECT_EQ(s.getInt("int"), -42);
}

TEST(SettingsStore, MissingAndMismatchedValuesReadAsDefaultsOrConversions) {
  kst::TempDir dir;
  SettingsStore s(dir.file("s.sqlite"));
  EXPECT_EQ(s.getString("absent", "dflt"), "dflt");
  EXPECT_TRUE(s.getBool("absent", true));
  EXPECT_EQ(s.getInt64("absent", 77), 77);
  EXPECT_FALSE(s.contains("absent"));

  s.setInt64("n", 1234);
  s.setString("digits", "  -56");
  s.setString("words", "abc");
  s.setString("t", "true");
  s.setString("mixed", "12abc");  // leading digits are not a number
  s.setString("hex", "0x1F");
  struct Case {
    const char* key;
    std::string asString;
    int64_t asInt;  // default 9 when not a number
    bool asBool;    // default true when not a boolean
  } cases[] = {
      {"n", "1234", 1234, true}, {"digits", "  -56", -56, true}, {"words", "abc", 9, true},
      {"t", "true", 9, true},    {"mixed", "12abc", 9, true},    {"hex", "0x1F", 9, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(s.getString(c.key, "?"), c.asString);
    EXPECT_EQ(s.getInt64(c.key, 9), c.asInt);
    EXPECT_EQ(s.getBool(c.key, true), c.asBool);
  }
  s.setString("f", "0");
  EXPECT_FALSE(s.getBool("f", true));
  // Garbage after digits is garbage as a flag too, not a non-zero number.
  EXPECT_FALSE(s.getBool("mixed", false));

  s.remove("n");
  EXPECT_FALSE(s.contains("n"));
  EXPECT_EQ(s.getInt64("n", 5), 5);
}

TEST(SettingsStore, KeysAreExactAndNotInterpreted) {
  kst::TempDir dir;
  SettingsStore s(dir.file("s.sqlite"));
  // Keys reach SQLite only as bound parameters; quotes and wildcards are ordinary characters.
  s.setString("a'; DROP TABLE settings; --", "1");
  s.setString("SOLDIER_LV_KEY_[3]", "3");
  s.setString("%", "pct");
  EXPECT_EQ(s.getString("a'; DROP TABLE settings; --"), "1");
  EXPECT_EQ(s.getString("SOLDIER_LV_KEY_[3]"), "3");
  EXPECT_EQ(s.getString("SOLDIER_LV_KEY_[4]", "none"), "none");
  EXPECT_EQ(s.getString("%"), "pct");
  EXPECT_EQ(s.getString("x", "none"), "none");
}

TEST(SettingsStore, CorruptFileIsMovedAsideAndAFreshStoreOpens) {
  kst::TempDir dir;
  const std::string path = dir.file("s.sqlite");
  const std::string garbage = "this is not a database, just some bytes the disk gave back\n";
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 200; ++i) out << garbage;
  }
  kst::LogCapture logs;
  {
    SettingsStore s(path);
    EXPECT_EQ(s.getInt64("k", -1), -1);
    s.setInt64("k", 5);
    s.flush();
    EXPECT_EQ(s.getInt64("k", -1), 5);
  }
  int storeLines = 0;
  for (const auto& l : logs.lines())
    if (l.find("SettingsStore") != std::string::npos) ++storeLines;
  EXPECT_EQ(storeLines, 1);

  // The damaged bytes are kept whole under a timestamped name beside the fresh store.
  int asideCount = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    std::string name = e.path().filename().string();
    if (name.rfind("s.sqlite.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      ++asideCount;
      std::ifstream in(e.path(), std::ios::binary);
      std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(content.size(), garbage.size() * 200);
      EXPECT_EQ(content.substr(0, garbage.size()), garbage);
    }
  }
  EXPECT_EQ(asideCount, 1);
  SettingsStore again(path);
  EXPECT_EQ(again.getInt64("k", -1), 5);
}

TEST(SettingsStore, DamagedPagesInAValidFileAreDetected) {
  kst::TempDir dir;
  const std::string path = dir.file("s.sqlite");
  {
    SettingsStore s(path);
    for (int i = 0; i < 400; ++i) s.setString("key" + std::to_string(i), std::string(100, 'v'));
  }  // closing folds the log into the main file
  {
    // Overwrite the middle of the file, leaving the header valid.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff{4096} * 2);
    std::string junk(size_t{4096} * 3, '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  kst::LogCapture logs;
  SettingsStore s(path);
  EXPECT_TRUE(logs.contains("moved aside"));
  s.setString("after", "ok");
  EXPECT_EQ(s.getString("after"), "ok");
}

TEST(SettingsStore, StoreInAFolderThatCannotBeCreatedStillAnswersDefaults) {
  kst::TempDir dir;
  {
    std::ofstream blocker(dir.file("blocker"));
    blocker << "x";
  }
  kst::LogCapture logs;
  SettingsStore s(dir.file("blocker/sub/s.sqlite"));
  s.setInt64("k", 1);
  s.flush();
  EXPECT_EQ(s.getInt64("k", 3), 3);
  EXPECT_FALSE(logs.lines().empty());
}

// A transaction holds its writes back until the outermost one ends: the file (read through a
// second store) has none of them before and all of them, typed as set, after; reads through the
// writing store see them at once.
TEST(SettingsStore, TransactionWritesEverythingAtItsEnd) {
  kst::TempDir dir;
  const std::string path = dir.file("t.sqlite");
  SettingsStore s(path);
  s.setString("gone", "soon");
  s.setString("kept", "old");
  SettingsStore other(path);
  {
    SettingsStore::Transaction outer(s);
    s.setString("kept", "first");
    s.setInt64("count", 7);
    s.remove("gone");
    {
      SettingsStore::Transaction inner(s);
      s.setString("kept", "new");
      s.setBool("flag", true);
      s.setStrings({{"batched", "b"}});
    }
    EXPECT_EQ(other.getString("kept"), "old") << "written before the outermost transaction ended";
    EXPECT_FALSE(other.contains("count"));
    EXPECT_EQ(s.getString("kept"), "new");
    EXPECT_EQ(s.getInt64("count"), 7);
    EXPECT_TRUE(s.getBool("flag"));
    EXPECT_FALSE(s.contains("gone"));
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"batched", "count", "flag", "kept"}));
  }
  for (SettingsStore* reader : {&s, &other}) {
    EXPECT_EQ(reader->getString("kept"), "new");
    EXPECT_EQ(reader->getInt64("count"), 7);
    EXPECT_TRUE(reader->getBool("flag"));
    EXPECT_EQ(reader->getString("batched"), "b");
    EXPECT_FALSE(reader->contains("gone"));
  }
  // Integers stay integers in the file, as a plain set stores them.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT typeof(value) FROM settings WHERE key='count'", -1, &st, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "integer");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

size_t threadsOfThisProcess() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// A store of a build without threads (the web's) starts none, copies its log back itself so that
// a long burst of saves leaves a short log, and keeps every value for a later store of either kind.
TEST(SettingsStore, InlineCheckpointsStartNoThreadAndKeepTheLogShort) {
  struct Case {
    SettingsStore::Checkpoints mode;
    size_t extraThreads;
  };
  for (const Case& c :
       {Case{SettingsStore::Checkpoints::OnThread, 1}, Case{SettingsStore::Checkpoints::Inline, 0}}) {
    SCOPED_TRACE(c.mode == SettingsStore::Checkpoints::Inline ? "inline" : "on a thread");
    kst::TempDir dir;
    const std::string path = dir.file("s.sqlite");
    const size_t before = threadsOfThisProcess();
    {
      SettingsStore s(path, c.mode);
      EXPECT_EQ(threadsOfThisProcess(), before + c.extraThreads);
      for (int i = 0; i < 600; ++i) {
        s.setInt64("count" + std::to_string(i % 40), i);
        s.setString("text", std::string(900, 'x') + std::to_string(i));
      }
      s.flush();
      EXPECT_EQ(s.health(), SettingsStore::Health::Ok);
      if (c.mode == SettingsStore::Checkpoints::Inline) {
        // Each save is a page or two of the log; without copying back it would pass 1000 pages.
        std::error_code ec;
        const auto logBytes = std::filesystem::file_size(path + "-wal", ec);
        EXPECT_LT(ec ? 0 : logBytes, 40u * 4120u);
      }
    }
    SettingsStore reread(path);
    EXPECT_EQ(reread.getInt64("count39"), 599);
    EXPECT_EQ(reread.getString("text"), std::string(900, 'x') + "599");
  }
}

// The player's store syncs the disk as the log is copied back (and when it closes), so a power cut
// loses at most the newest saves; a store for a folder that is thrown away never syncs, with either
// way of copying the log, and keeps every value for the next open just the same.
TEST(SettingsStore, OnlyAThrowawayStoreSkipsSyncingTheDisk) {
  using Durability = SettingsStore::Durability;
  using Checkpoints = SettingsStore::Checkpoints;
  struct Case {
    const char* name;
    Durability durability;
    Checkpoints checkpoints;
    bool syncs;
  } cases[] = {
      {"player's, on a thread", Durability::PowerCut, Checkpoints::OnThread, true},
      {"player's, inline", Durability::PowerCut, Checkpoints::Inline, true},
      {"throwaway, on a thread", Durability::ProcessKill, Checkpoints::OnThread, false},
      {"throwaway, inline", Durability::ProcessKill, Checkpoints::Inline, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kst::TempDir dir;
    const std::string path = dir.file("s.sqlite");
    int syncs = 0;
    {
      kst::QuotaVfs disk(int64_t{1} << 40);  // counts the syncs, never full
      {
        SettingsStore s(path, c.checkpoints, c.durability);
        for (int i = 0; i < 200; ++i) s.setString("text" + std::to_string(i % 10), std::string(900, 'x'));
        s.setInt64("last", 199);
        s.flush();
        EXPECT_EQ(s.health(), SettingsStore::Health::Ok);
      }
      syncs = disk.syncs();
    }
    if (c.syncs) {
      EXPECT_GT(syncs, 0);
    } else {
      EXPECT_EQ(syncs, 0);
    }
    SettingsStore reread(path);
    EXPECT_EQ(reread.getInt64("last"), 199);
    EXPECT_EQ(reread.getString("text9"), std::string(900, 'x'));
  }
}

TEST(SettingsStore, SharedStoreReopensAtAGivenPath) {
  kst::TempDir dir;
  ke::reopenStore(dir.file("a.sqlite"));
  ke::context().store().setString("where", "a");
  ke::reopenStore(dir.file("b.sqlite"));
  EXPECT_EQ(ke::context().store().getString("where", "none"), "none");
  EXPECT_EQ(ke::context().store().path(), dir.file("b.sqlite"));
  ke::reopenStore(dir.file("a.sqlite"));
  EXPECT_EQ(ke::context().store().getString("where"), "a");
}

// A writer process sets and flushes values in a loop and is killed at random moments; every
// value whose flush had returned must be there when the store is opened again.
TEST(SettingsStore, ValuesWhoseFlushReturnedSurviveSigkill) {
  kst::TempDir dir;
  const std::string path = dir.file("killed.sqlite");
  srand48(20261223);
  int64_t totalAcked = 0;
  for (int round = 0; round < 50; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string roundText = std::to_string(round);
    char* argv[] = {const_cast<char*>(SETTINGS_WRITER), const_cast<char*>(path.c_str()), roundText.data(),
                    nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, SETTINGS_WRITER, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);

    // Most rounds wait for the first acknowledged value (a slow start, as under a sanitizer, must
    // not turn every round into a kill before the store is open), then kill anywhere from there to
    // deep into the writing; every tenth round kills at once, before or while the store opens.
    std::string pending;
    char buf[4096];
    ssize_t got;
    if (round % 10 != 0) {
      while (pending.size() < sizeof(int64_t) &&
             (got = ::read(fds[0], buf, sizeof(int64_t) - pending.size())) > 0)
        pending.append(buf, static_cast<size_t>(got));
      ASSERT_EQ(pending.size(), sizeof(int64_t)) << "writer acknowledged nothing in round " << round;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(lrand48() % 20000));
    ::kill(pid, SIGKILL);
    int64_t last = -1, value = 0;
    while ((got = ::read(fds[0], buf, sizeof buf)) > 0) pending.append(buf, static_cast<size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself in round " << round;
    for (size_t off = 0; off + sizeof value <= pending.size(); off += sizeof value) {
      std::memcpy(&value, pending.data() + off, sizeof value);
      ASSERT_EQ(value, last + 1);
      last = value;
    }
    totalAcked += last + 1;

    kst::LogCapture logs;
    SettingsStore s(path);
    ASSERT_FALSE(logs.contains("moved aside")) << "store damaged in round " << round;
    if (last >= 0) {
      EXPECT_GE(s.getInt64("last_" + roundText, -1), last);
    }
    for (int64_t i = 0; i <= last; ++i) {
      ASSERT_EQ(s.getString("r" + roundText + "_" + std::to_string(i)), "value-" + std::to_string(i * 7919))
          << "round " << round << " value " << i << " of " << last;
    }
  }
  EXPECT_GT(totalAcked, 0);
}

// Files that are valid SQLite but not ours are kept aside and never written into; our own table
// without its key constraint (one row per write) is rebuilt with the newest value of each key.
TEST(SettingsStore, ForeignSchemasAreMovedAsideAndAnUnkeyedTableIsRebuilt) {
  struct Case {
    const char* name;
    const char* schema;
  };
  const Case foreign[] = {
      {"a view under our name",
       "CREATE TABLE t(a, b); CREATE VIEW settings AS SELECT a AS key, b AS value FROM t;"},
      {"our name with other columns", "CREATE TABLE settings(name TEXT, data BLOB, extra INT);"},
      {"another program's tables", "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT);"},
  };
  for (const Case& c : foreign) {
    SCOPED_TRACE(c.name);
    kst::TempDir dir;
    const std::string path = dir.file("s.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.schema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    kst::LogCapture logs;
    {
      SettingsStore s(path);
      EXPECT_EQ(s.health(), SettingsStore::Health::Ok);
      s.setString("k", "v");
      EXPECT_EQ(s.getString("k"), "v");
    }
    EXPECT_TRUE(logs.contains("another program's tables"));
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind("s.sqlite.corrupt-", 0) == 0 &&
          e.path().string().find("-wal") == std::string::npos &&
          e.path().string().find("-shm") == std::string::npos)
        ++aside;
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(SettingsStore(path).getString("k"), "v");
  }

  kst::TempDir dir;
  const std::string path = dir.file("s.sqlite");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE settings(key, value);"
                         "INSERT INTO settings VALUES('coins', 'old'), ('floor', '3'), ('coins', 'new');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  SettingsStore s(path);
  EXPECT_EQ(s.getString("coins"), "new");
  EXPECT_EQ(s.getString("floor"), "3");
  s.setString("coins", "newer");
  EXPECT_EQ(s.getString("coins"), "newer");
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"coins", "floor"}));
}

// On a small disk the log is kept short enough that saving goes on; a disk that fills up fails
// the write (the last value stays), says so once, and the store recovers when space returns.
TEST(SettingsStore, SmallDiskKeepsSavingAndAFullDiskRecovers) {
  kst::TempDir dir;
  kst::QuotaVfs disk(512 * 1024);
  const std::string path = dir.file("s.sqlite");
  kst::LogCapture logs;
  {
    SettingsStore s(path);
    for (int i = 0; i < 100; ++i) s.setString("KEY_" + std::to_string(i), std::string(24, 'A' + i % 26));
    for (int i = 0; i < 6000; ++i) {
      s.setString("CURR_COIN_KEY", "coins " + std::to_string(i));
      s.flush();
    }
    EXPECT_EQ(disk.refusals(), 0);
    EXPECT_EQ(s.getString("CURR_COIN_KEY"), "coins 5999");
    EXPECT_EQ(s.health(), SettingsStore::Health::Ok);

    // The disk fills up (another program writes to it) while the game's data grows.
    disk.setQuota(disk.used() + 64 * 1024);
    int lastGood = -1;
    for (int i = 0; i < 200 && s.health() == SettingsStore::Health::Ok; ++i) {
      s.setString("BIG_" + std::to_string(i), std::string(3000, 'x'));
      if (s.health() == SettingsStore::Health::Ok) lastGood = i;
    }
    ASSERT_EQ(s.health(), SettingsStore::Health::Full);
    EXPECT_FALSE(s.healthText().empty());
    EXPECT_TRUE(s.contains("BIG_" + std::to_string(lastGood)));
    EXPECT_FALSE(s.contains("BIG_" + std::to_string(lastGood + 1)));
    EXPECT_EQ(s.getString("CURR_COIN_KEY"), "coins 5999");
    SettingsStore::Batch batch = {{"a", std::string(40, 'a')}, {"b", std::string(300000, 'b')}};
    EXPECT_FALSE(s.setStrings(batch));
    EXPECT_FALSE(s.contains("a"));  // all or nothing

    disk.setQuota(512 * 1024);
    s.setString("CURR_COIN_KEY", "after");
    EXPECT_EQ(s.health(), SettingsStore::Health::Ok);
    EXPECT_TRUE(s.healthText().empty());
  }
  int fullLines = 0;
  for (const auto& l : logs.lines())
    if (l.find("disk is full") != std::string::npos) ++fullLines;
  EXPECT_EQ(fullLines, 1);
  EXPECT_EQ(SettingsStore(path).getString("CURR_COIN_KEY"), "after");
}

// A store this process may not write (a read-only folder, or the file of another user) is read
// as it is, refuses every write and says so; a folder that cannot hold a store says so too.
TEST(SettingsStore, ReadOnlyAndUnusableFoldersAreReportedAndKeepTheSave) {
  kst::TempDir dir;
  const std::string folder = dir.file("data");
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/s.sqlite";
  {
    SettingsStore s(path);
    s.setString("coins", "43182");
  }
  // As root permissions do not bind; the check runs in a child that drops to an unprivileged user
  // (for whom the root-owned folder is read-only) or, when not root, after taking write rights away.
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
  std::filesystem::permissions(folder, std::filesystem::perms(geteuid() == 0 ? 0755 : 0555));
  std::filesystem::permissions(path, std::filesystem::perms(geteuid() == 0 ? 0644 : 0444));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    SettingsStore s(path);
    int failed = 0;
    if (s.getString("coins") != "43182") failed |= 1;
    if (s.health() != SettingsStore::Health::ReadOnly) failed |= 2;
    s.setString("coins", "0");
    if (s.setStrings({{"coins", "1"}})) failed |= 4;
    if (s.getString("coins") != "43182") failed |= 8;
    if (s.healthText().find("read-only") == std::string::npos) failed |= 16;
    _exit(failed);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::filesystem::permissions(folder, std::filesystem::perms(0755));
  EXPECT_EQ(SettingsStore(path).getString("coins"), "43182");

  {
    std::ofstream notAFolder(dir.file("file"));
    notAFolder << "x";
  }
  SettingsStore none(dir.file("file/s.sqlite"));
  EXPECT_EQ(none.health(), SettingsStore::Health::Unavailable);
  EXPECT_NE(none.healthText().find("cannot be used"), std::string::npos);

  SettingsStore refused(dir.file("r.sqlite"));
  refused.setString("k", "1");
  refused.refuseWrites("the save was written under another store key");
  refused.setString("k", "2");
  EXPECT_EQ(refused.getString("k"), "1");
  EXPECT_EQ(refused.health(), SettingsStore::Health::ReadOnly);
  EXPECT_NE(refused.healthText().find("another store key"), std::string::npos);
}

// One writer per store file: a store of a second process finds the first one's lock, reads what
// it saves and writes nothing; stores of one process share the lock; the lock goes with the
// process that held it, however it ends.
TEST(SettingsStore, ASecondProcessReadsAStoreInUseAndWritesNothing) {
  kst::TempDir dir;
  const std::string path = dir.file("s.sqlite");
  {
    SettingsStore first(path);
    SettingsStore second(path);  // as a test's fixture and its engine may both open one
    first.setString("coins", "1");
    second.setString("coins", "2");
    EXPECT_EQ(first.health(), SettingsStore::Health::Ok);
    EXPECT_EQ(second.health(), SettingsStore::Health::Ok);
    EXPECT_FALSE(SettingsStore::heldByAnotherProcess(path).has_value());
  }
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  char round[] = "0";
  char* argv[] = {const_cast<char*>(SETTINGS_WRITER), const_cast<char*>(path.c_str()), round, nullptr};
  pid_t writer = 0;
  ASSERT_EQ(posix_spawn(&writer, SETTINGS_WRITER, &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  int64_t acked = -1;
  ASSERT_EQ(::read(fds[0], &acked, sizeof acked), static_cast<ssize_t>(sizeof acked));  // it writes now

  kst::LogCapture logs;
  {
    SettingsStore s(path);
    EXPECT_EQ(s.health(), SettingsStore::Health::InUse);
    EXPECT_EQ(s.holderPid(), writer);
    EXPECT_EQ(SettingsStore::heldByAnotherProcess(path).value_or(-1), writer);
    EXPECT_NE(s.healthText().find("another game"), std::string::npos);
    EXPECT_EQ(s.getString("coins"), "2");
    EXPECT_EQ(s.getString("r0_0"), "value-0");  // what the writer saved is read
    s.setString("coins", "3");
    s.setString("r0_0", "overwritten");
    EXPECT_FALSE(s.setStrings({{"coins", "4"}}));
    EXPECT_EQ(s.getString("r0_0"), "value-0");
  }
  EXPECT_TRUE(logs.contains("in use by another process"));
  ::kill(writer, SIGKILL);
  int status = 0;
  ::waitpid(writer, &status, 0);
  ::close(fds[0]);
  EXPECT_FALSE(SettingsStore::heldByAnotherProcess(path).has_value());
  SettingsStore after(path);
  EXPECT_EQ(after.health(), SettingsStore::Health::Ok);
  EXPECT_EQ(after.getString("coins"), "2");
  EXPECT_EQ(after.getString("r0_0"), "value-0");
  after.setString("coins", "5");
  EXPECT_EQ(after.getString("coins"), "5");
}

// A start with too little room beside the save for its index (32 KiB) is a full disk, not a
// read-only folder: the save is read, nothing is written meanwhile, and saving comes back once
// there is room, as it does when the disk fills up during play.
TEST(SettingsStore, AStartOnAFullDiskReadsTheSaveAndWritesOnceThereIsRoom) {
  for (const bool saved : {true, false}) {
    SCOPED_TRACE(saved ? "a saved game" : "a first start");
    kst::TempDir dir;
    const std::string path = dir.file("s.sqlite");
    if (saved) {
      SettingsStore s(path);
      s.setString("coins", "43182");
    }
    kst::LogCapture logs;
    {
      kst::QuotaVfs disk(saved ? static_cast<int64_t>(std::filesystem::file_size(path)) + 16 * 1024 : 2048);
      SettingsStore s(path);
      EXPECT_EQ(s.health(), SettingsStore::Health::Full);
      EXPECT_NE(s.healthText().find("disk is full"), std::string::npos) << s.healthText();
      EXPECT_EQ(s.getString("coins", "none"), saved ? "43182" : "none");
      s.setString("coins", "1");
      EXPECT_FALSE(s.setStrings({{"floor", "3"}}));
      EXPECT_EQ(s.getString("coins", "none"), saved ? "43182" : "none");
      EXPECT_EQ(s.health(), SettingsStore::Health::Full);

      disk.setQuota(4 << 20);
      s.setString("coins", "2");
      EXPECT_EQ(s.health(), SettingsStore::Health::Ok);
      EXPECT_TRUE(s.healthText().empty());
      EXPECT_TRUE(s.setStrings({{"floor", "3"}}));
      EXPECT_EQ(s.getString("coins"), "2");
    }
    EXPECT_FALSE(logs.contains("cannot be written")) << "told read-only";
    EXPECT_TRUE(logs.contains("written again"));
    SettingsStore after(path);
    EXPECT_EQ(after.getString("coins"), "2");
    EXPECT_EQ(after.getString("floor"), "3");
  }
}

}  // namespace

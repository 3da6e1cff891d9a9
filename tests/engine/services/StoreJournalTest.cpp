// The journal that keeps a store's commits where a write lasts at once (the web build's
// localStorage) while the store's own file reaches lasting storage later: what was committed comes
// back after the file is lost or is behind, in commit order and with its kinds, and a full or
// refusing storage is folded or reported, never silently dropped.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/StoreJournal.h"

namespace {

using ke::SettingsStore;
using ke::StoreJournal;
using Change = SettingsStore::Change;

}  // namespace

namespace ke {
// Failures name the change, not its bytes.
void PrintTo(const SettingsStore::Change& c, std::ostream* os);
void PrintTo(const SettingsStore::Change& c, std::ostream* os) {
  *os << c.key
      << (c.kind == SettingsStore::Change::Kind::Removed   ? " removed"
          : c.kind == SettingsStore::Change::Kind::Integer ? "=" + std::to_string(c.integer)
                                                           : "=\"" + c.text + "\"");
}
}  // namespace ke

namespace {

// localStorage as a map, with a quota on the bytes it holds.
class MapSlots : public ke::JournalSlots {
 public:
  size_t quota = SIZE_MAX;
  std::map<std::string, std::string> held;

  bool put(const std::string& name, const std::string& text) override {
    size_t bytes = text.size();
    for (const auto& [n, t] : held)
      if (n != name) bytes += t.size();
    if (bytes > quota) return false;
    held[name] = text;
    return true;
  }
  std::optional<std::string> get(const std::string& name) override {
    auto it = held.find(name);
    if (it == held.end()) return std::nullopt;
    return it->second;
  }
  void remove(const std::string& name) override { held.erase(name); }
  std::vector<std::string> names(const std::string& prefix) override {
    std::vector<std::string> out;
    for (const auto& [n, t] : held)
      if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
  }
};

// The store as the web shell wires it: every commit goes into the journal.
void listen(SettingsStore& store, StoreJournal& journal) {
  store.setCommitListener([&](const std::vector<Change>& changes) { return journal.append(changes, store); });
}

void play(SettingsStore& s) {
  s.setString("name", "勇者 a%b\nc");
  s.setInt64("coins", -42);
  s.setBool("sound", true);
  s.setString("gone", "soon");
  s.remove("gone");
  {
    SettingsStore::Transaction t(s);
    s.setInt64("floor", 7);
    s.setString("binary", std::string("\0\x01\xff", 3));
  }
  s.setStrings({{"batch", "b"}, {"name", std::string("final")}});
}

const std::vector<Change> kPlayed = {
    {"batch", Change::Kind::Text, "b", 0},
    {"binary", Change::Kind::Text, std::string("\0\x01\xff", 3), 0},
    {"coins", Change::Kind::Integer, "", -42},
    {"floor", Change::Kind::Integer, "", 7},
    {"name", Change::Kind::Text, "final", 0},
    {"sound", Change::Kind::Integer, "", 1},
};

TEST(StoreJournal, AStoreWhoseFileWasLostComesBackFromTheJournal) {
  kst::TempDir dir;
  MapSlots slots;
  {
    SettingsStore s(dir.file("played.sqlite"));
    StoreJournal journal(slots, "j.");
    listen(s, journal);
    play(s);
    EXPECT_EQ(s.contents(), kPlayed);
    EXPECT_EQ(journal.entries(), 7u);  // one per commit, a transaction's changes in one
  }
  // The copy of the file never got out (a tab closed at once): a fresh store, the same journal.
  SettingsStore fresh(dir.file("fresh.sqlite"));
  StoreJournal journal(slots, "j.");
  EXPECT_EQ(journal.replayInto(fresh), 7u);
  EXPECT_EQ(fresh.contents(), kPlayed);
  EXPECT_EQ(fresh.getInt64("coins"), -42);  // an integer stays an integer
}

TEST(StoreJournal, EntriesACopyHoldsGoAndTheRestReplaysOverThatCopy) {
  kst::TempDir dir;
  MapSlots slots;
  SettingsStore s(dir.file("s.sqlite"));
  StoreJournal journal(slots, "j.");
  listen(s, journal);
  s.setInt64("coins", 1);
  s.setInt64("floor", 1);
  const uint64_t copied = journal.newest();  // the copy into lasting storage holds these
  SettingsStore copy(dir.file("copy.sqlite"));
  copy.setInt64("coins", 1);
  copy.setInt64("floor", 1);
  s.setInt64("coins", 2);
  s.remove("floor");
  journal.dropThrough(copied);
  EXPECT_EQ(journal.entries(), 2u);
  StoreJournal reread(slots, "j.");
  EXPECT_EQ(reread.replayInto(copy), 2u);
  EXPECT_EQ(copy.contents(), s.contents());
  // Numbering goes on after the entries left, never reusing a number.
  EXPECT_EQ(reread.newest(), journal.newest());
}

TEST(StoreJournal, AFullStorageFoldsTheJournalIntoASnapshotOrTellsTheStore) {
  kst::TempDir dir;
  MapSlots slots;
  SettingsStore s(dir.file("s.sqlite"));
  StoreJournal journal(slots, "j.");
  listen(s, journal);
  for (int i = 0; i < 30; ++i)
    s.setString("key" + std::to_string(i % 3), std::string(100, 'x') + std::to_string(i));
  // Room for about one snapshot of the store and little more: the next entries are refused, and
  // the snapshot of everything takes the place of every entry.
  size_t used = 0;
  for (const auto& [n, t] : slots.held) used += t.size();
  slots.quota = used;
  s.setString("key0", "after");
  EXPECT_EQ(s.health(), SettingsStore::Health::Ok);
  EXPECT_EQ(journal.entries(), 1u);
  {
    SettingsStore fresh(dir.file("fresh.sqlite"));
    StoreJournal reread(slots, "j.");
    reread.replayInto(fresh);
    EXPECT_EQ(fresh.contents(), s.contents());
  }
  // No room even for a snapshot: the store is told, and says so to the player.
  slots.quota = 10;
  s.setString("key1", "lost on a crash");
  EXPECT_EQ(s.health(), SettingsStore::Health::NotKept);
  EXPECT_NE(s.healthText().find("Progress is not saved"), std::string::npos);
  EXPECT_EQ(s.getString("key1"), "lost on a crash");  // the game plays on with it
  slots.quota = SIZE_MAX;
  s.setString("key2", "kept again");
  EXPECT_EQ(s.health(), SettingsStore::Health::Ok);
  SettingsStore fresh(dir.file("fresh2.sqlite"));
  StoreJournal reread(slots, "j.");
  reread.replayInto(fresh);
  EXPECT_EQ(fresh.contents(), s.contents());  // the snapshot holds what the refused entry held
}

TEST(StoreJournal, AJournalTheCopyNeverCatchesUpStaysShort) {
  kst::TempDir dir;
  MapSlots slots;
  SettingsStore s(dir.file("s.sqlite"));
  StoreJournal journal(slots, "j.");
  listen(s, journal);
  for (int i = 0; i < 3 * static_cast<int>(StoreJournal::kMostEntries); ++i) s.setInt64("count", i);
  EXPECT_LE(journal.entries(), StoreJournal::kMostEntries);
  SettingsStore fresh(dir.file("fresh.sqlite"));
  fresh.setString("stale", "from an old copy");  // a snapshot replaces the whole store
  StoreJournal reread(slots, "j.");
  reread.replayInto(fresh);
  EXPECT_EQ(fresh.contents(), s.contents());
}

TEST(StoreJournal, DamagedEntriesAreLeftOutAndTheOthersApplied) {
  kst::TempDir dir;
  MapSlots slots;
  const std::string good = StoreJournal::encode({{"a", Change::Kind::Text, "1", 0}}, false);
  const std::string later = StoreJournal::encode({{"b", Change::Kind::Integer, "", 2}}, false);
  slots.held = {{"j.1", good},
                {"j.2", good.substr(0, good.size() - 4)},  // cut short: no end line
                {"j.3", "something else"},
                {"j.4", "kestrune-journal 1\nx a 1\nend\n"},
                {"j.5", "kestrune-journal 1\ni a 12z\nend\n"},
                {"j.6", "kestrune-journal 1\ns a %4\nend\n"},
                {"j.10", later},  // numbers, not names, give the order
                {"j.x", good},
                {"other", good}};
  SettingsStore s(dir.file("s.sqlite"));
  StoreJournal journal(slots, "j.");
  EXPECT_EQ(journal.replayInto(s), 2u);
  EXPECT_EQ(s.getString("a"), "1");
  EXPECT_EQ(s.getInt64("b"), 2);
  EXPECT_EQ(journal.newest(), 10u);
}

}  // namespace

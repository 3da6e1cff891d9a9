/*
 * Turns committed changes of a store into numbered plain-text entries in the slots, and plays them
 * back in number order. On the way in, append encodes the changes and puts them under the next
 * number, or has the whole store written as one snapshot entry; on the way out, replayInto lists
 * the numbers, decodes each text and sets or removes the keys. The slots are the only lasting
 * state: the newest number and the entry count are copies read from them at construction, so
 * numbering carries on after entries an earlier run left.
 */
#include "engine/services/StoreJournal.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

#include "engine/base/Log.h"

namespace ke {

namespace {

using Change = SettingsStore::Change;

// Bytes outside printable ASCII, '%' and space as %XX: an entry is plain ASCII lines, whatever the
// values hold (the browser keeps texts as UTF-16, which would not carry arbitrary bytes).
std::string escaped(const std::string& text) {
  // The loop takes bytes as unsigned: a signed 0xC3 would be negative and index before the digit
  // table. As 195 it gives digits 12 and 3, so "%C3". Escaping spaces and line breaks also keeps
  // them free to separate fields and entry lines.
  static const char* const hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c <= 0x20 || c >= 0x7f || c == '%') {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Takes upper case only, which is all that escaped writes; -1 makes unescaped give up on the whole
// text.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // An escape needs two more characters: "%41" passes with i at 0 and size 3, while a text
    // ending in "%4" is damaged.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

constexpr const char* kHeader = "kestrune-journal 1";
constexpr const char* kEnd = "end";

}  // namespace

StoreJournal::StoreJournal(JournalSlots& slots, std::string prefix)
    : slots_(slots), prefix_(std::move(prefix)) {
  std::vector<uint64_t> n = numbers();
  count_ = n.size();
  newest_ = n.empty() ? 0 : n.back();
}

std::string StoreJournal::nameOf(uint64_t entry) const { return prefix_ + std::to_string(entry); }

// Finds the entries by listing the slots, not from memory. A name whose rest is empty, not wholly
// digits or too large for 64 bits is passed over. The sort is by number, since as text 10 would
// come before 9 and replay would apply an older value last.
std::vector<uint64_t> StoreJournal::numbers() {
  std::vector<uint64_t> out;
  for (const std::string& name : slots_.names(prefix_)) {
    const char* first = name.data() + prefix_.size();
    const char* last = name.data() + name.size();
    uint64_t n = 0;
    auto [ptr, ec] = std::from_chars(first, last, n);
    if (ec == std::errc() && ptr == last && first != last) out.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

size_t StoreJournal::entries() { return numbers().size(); }

std::string StoreJournal::encode(const std::vector<Change>& changes, bool snapshot) {
  std::string out = std::string(kHeader) + (snapshot ? " snapshot" : "") + "\n";
  for (const Change& c : changes) {
    switch (c.kind) {
      case Change::Kind::Text:
        out += "s " + escaped(c.key) + " " + escaped(c.text) + "\n";
        break;
      case Change::Kind::Integer:
        out += "i " + escaped(c.key) + " " + std::to_string(c.integer) + "\n";
        break;
      case Change::Kind::Removed:
        out += "r " + escaped(c.key) + "\n";
        break;
    }
  }
  return out + kEnd + "\n";
}

// Strict on purpose: one bad line rejects the whole entry, so a commit is never replayed in part.
// `snapshot` is set from the first line and means something only when a value is returned.
std::optional<std::vector<Change>> StoreJournal::decode(const std::string& text, bool& snapshot) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  if (line == kHeader) {
    snapshot = false;
  } else if (line == std::string(kHeader) + " snapshot") {
    snapshot = true;
  } else {
    return std::nullopt;
  }
  std::vector<Change> out;
  bool ended = false;
  while (std::getline(in, line)) {
    if (ended) return std::nullopt;  // nothing follows the end
    if (line == kEnd) {
      ended = true;
      continue;
    }
    // The shortest change is a kind letter, a space and a one-byte key, as in "r k".
    if (line.size() < 3 || line[1] != ' ') return std::nullopt;
    const std::string rest = line.substr(2);
    const size_t space = rest.find(' ');
    // Without a second space the whole rest is the key, which only a removal may have. A text may
    // be empty: "s k " has its second space and nothing after it.
    const std::optional<std::string> key = unescaped(rest.substr(0, space));
    if (!key || key->empty()) return std::nullopt;
    Change c;
    c.key = *key;
    if (line[0] == 'r' && space == std::string::npos) {
      c.kind = Change::Kind::Removed;
    } else if (line[0] == 's' && space != std::string::npos) {
      std::optional<std::string> value = unescaped(rest.substr(space + 1));
      if (!value) return std::nullopt;
      c.kind = Change::Kind::Text;
      c.text = *value;
    } else if (line[0] == 'i' && space != std::string::npos) {
      const std::string digits = rest.substr(space + 1);
      auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), c.integer);
      // The number must fill the field and fit in 64 bits; "12x" is refused rather than read as
      // 12.
      if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty()) return std::nullopt;
      c.kind = Change::Kind::Integer;
    } else {
      return std::nullopt;
    }
    out.push_back(std::move(c));
  }
  // A cut can leave lines that still parse, "i coins 1500" becoming "i coins 15"; the missing end
  // line is what gives it away.
  if (!ended) return std::nullopt;  // cut short
  return out;
}

size_t StoreJournal::replayInto(SettingsStore& store) {
  size_t applied = 0;
  for (uint64_t n : numbers()) {
    const std::optional<std::string> text = slots_.get(nameOf(n));
    bool snapshot = false;
    const auto changes = text ? decode(*text, snapshot) : std::nullopt;
    if (!changes) {
      log("StoreJournal: entry %llu is damaged and left out", static_cast<unsigned long long>(n));
      continue;
    }
    // Lives for one loop pass, so each entry is written to the store as one transaction, as it was
    // committed.
    SettingsStore::Transaction all(store);
    if (snapshot) {
      // A snapshot lists only keys that exist, so the others must go: with a, b and c in the store
      // and a and c in the snapshot, b is removed.
      std::set<std::string> kept;
      for (const Change& c : *changes) kept.insert(c.key);
      for (const std::string& key : store.keys()) {
        if (!kept.count(key)) store.remove(key);
      }
    }
    for (const Change& c : *changes) {
      switch (c.kind) {
        case Change::Kind::Text:
          store.setString(c.key, c.text);
          break;
        case Change::Kind::Integer:
          store.setInt64(c.key, c.integer);
          break;
        case Change::Kind::Removed:
          store.remove(c.key);
          break;
      }
    }
    ++applied;
  }
  if (applied > 0) log("StoreJournal: %zu change(s) replayed into the store", applied);
  return applied;
}

bool StoreJournal::writeSnapshot(SettingsStore& store) {
  const std::vector<uint64_t> old = numbers();
  const uint64_t entry = newest_ + 1;
  const std::string text = encode(store.contents(), true);
  // Beside the entries first, so that a refusal loses nothing; when there is no room for that, in
  // their place: the snapshot holds all they hold, and the store itself holds it all meanwhile.
  bool put = slots_.put(nameOf(entry), text);
  if (!put && !old.empty()) {
    log("StoreJournal: no room for a snapshot beside %zu entries; writing it in their place", old.size());
    for (uint64_t n : old) slots_.remove(nameOf(n));
    put = slots_.put(nameOf(entry), text);
  }
  // The number is used up even after a refusal, so the next try gets a higher one.
  newest_ = entry;
  // Old entries go only after the snapshot is in; a stop in between leaves both, and replaying the
  // snapshot last gives the same store.
  if (put)
    for (uint64_t n : old) slots_.remove(nameOf(n));
  count_ = numbers().size();
  return put;
}

bool StoreJournal::append(const std::vector<Change>& changes, SettingsStore& store) {
  // A long journal means the lasting copy does not catch up: one snapshot holds the same. After
  // a refusal the entries lack what was refused, and only a snapshot makes them whole again.
  if (count_ >= kMostEntries || incomplete_) {
    // The changes are already committed when the listener runs, so the store's contents include
    // them. At 256 entries the next append leaves a single snapshot; while snapshots are refused,
    // every append tries one again.
    incomplete_ = !writeSnapshot(store);
    return !incomplete_;
  }
  const uint64_t entry = newest_ + 1;
  if (slots_.put(nameOf(entry), encode(changes, false))) {
    newest_ = entry;
    ++count_;
    return true;
  }
  // Refused (a full storage): the snapshot of the store takes the room of every entry.
  incomplete_ = !writeSnapshot(store);
  return !incomplete_;
}

// Leaves newest_ alone, so later entries still sort after those dropped. The ascending order is
// what allows the early break.
void StoreJournal::dropThrough(uint64_t entry) {
  for (uint64_t n : numbers()) {
    if (n > entry) break;
    slots_.remove(nameOf(n));
  }
  count_ = numbers().size();
}

}  // namespace ke

/*
 * Holds the numbers the balance formulas read, each described by a table row with its name,
 * default, range and meaning. A tuning starts from the defaults, and both code and JSON text
 * change it through set, which checks the row's limits. The tuning in use and a count of its
 * replacements are shared by the whole process: use overwrites the first and raises the second.
 * changes and toJson write only the values that differ from the defaults.
 */
#include "core/Tuning.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/services/Json.h"

namespace {

// The order of Tuning::Name. A rate is the growth per level below the switch level (0.03 is 3 %
// a level); "late" is the numerator of the rate from the switch level on (8 gives 8/i at level
// i); the every-100th and every-10th factors multiply that level's rate.
constexpr Tuning::Entry kEntries[Tuning::kNameCount] = {
    {"growth_switch_level", 1000, 11, 1000000, true,
     "the level from which every growth rate is late/level instead of the base rate"},
    {"hero_stat_rate", 0.03, 0, 10, false, "hero hit points and attack: growth a level below the switch"},
    {"hero_stat_late", 8, 0, 1e6, false,
     "hero hit points and attack: the rate is this / level from the switch"},
    {"hero_stat_every_100", 2, 0, 1000, false,
     "hero hit points and attack: rate times this every 100th level"},
    {"hero_stat_every_10", 1.2, 0, 1000, false,
     "hero hit points and attack: rate times this every other 10th level"},
    {"hero_price_rate", 0.04, 0, 10, false, "hero price: growth a level below the switch"},
    {"hero_price_late", 9, 0, 1e6, false, "hero price: the rate is this / level from the switch"},
    {"hero_price_every_100", 7, 0, 1000, false, "hero price: rate times this every 100th level"},
    {"hero_price_every_10", 3, 0, 1000, false, "hero price: rate times this every other 10th level"},
    {"companion_hp_rate", 0.05, 0, 10, false,
     "companion hit points: growth a level from 11 below the switch"},
    {"companion_hp_late", 7, 0, 1e6, false, "companion hit points: the rate is this / level from the switch"},
    {"companion_hp_every_100", 4, 0, 1000, false, "companion hit points: rate times this every 100th level"},
    {"companion_hp_every_10", 2, 0, 1000, false,
     "companion hit points: rate times this every other 10th level"},
    {"companion_attack_rate", 0.05, 0, 10, false,
     "companion attack: growth a level from 11 below the switch"},
    {"companion_attack_late", 6, 0, 1e6, false, "companion attack: the rate is this / level from the switch"},
    {"companion_attack_every_100", 6, 0, 1000, false, "companion attack: rate times this every 100th level"},
    {"companion_attack_every_10", 3, 0, 1000, false,
     "companion attack: rate times this every other 10th level"},
    {"companion_price_rate", 0.04, 0, 10, false, "companion price: growth a level from 11 below the switch"},
    {"companion_price_late", 8, 0, 1e6, false, "companion price: the rate is this / level from the switch"},
    {"companion_price_every_100", 7, 0, 1000, false, "companion price: rate times this every 100th level"},
    {"companion_price_every_10", 3, 0, 1000, false,
     "companion price: rate times this every other 10th level"},
    {"magic_price_factor", 3.7, 1, 100, false, "a magic's price times this a level (not the reset magic)"},
    {"summon_price_factor", 2.4, 1, 100, false, "a summon's price times this a level"},
    {"monster_floor_factor", 1.2, 1, 100, false,
     "monster hit points and attack times this a floor (global floors from 11)"},
    {"monster_every_5_factor", 1.4, 1, 100, false, "the same factor on every 5th floor that is not a 10th"},
    {"monster_every_10_factor", 2, 1, 100, false, "the same factor on every 10th floor"},
    {"monster_tower_top_factor", 4, 1, 100, false,
     "the same factor at the global floor equal to the tower's floors"},
    {"monster_coin_factor", 1.08, 1, 100, false,
     "a monster's coin drop times this a floor (global floors from 11)"},
    {"golden_coin_factor", 3, 0, 1e6, false, "a golden monster drops its coins times this"},
    {"video_prize_factor", 9, 0, 1e6, false,
     "the reward video's coin prize: the highest hired companion's next price times this"},
    {"video_prize_without_companion", 50, 0, 1e15, true,
     "the reward video's coin prize with no companion hired"},
};

// Built on the first call, so code that runs while other statics are still being initialised
// already finds the defaults here.
Tuning& inUse() {
  static Tuning t;
  return t;
}

uint64_t& generationCounter() {
  static uint64_t g = 0;
  return g;
}

std::string number(double v) {
  char t[64];
  // Whole values below 1e15 are written out in full, so a limit of 1000000 reads as 1000000 and
  // not as 1e+06.
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(t, sizeof t, "%.0f", v);
    return t;
  }
  // Filled before the search because NaN equals nothing, itself included: no digit count would
  // match, and this is the text that the error message of set then shows.
  std::snprintf(t, sizeof t, "%.17g", v);
  // The shortest text that reads back as the same double.
  for (int digits = 1; digits <= 17; ++digits) {
    char s[64];
    std::snprintf(s, sizeof s, "%.*g", digits, v);
    // With 1.2, one digit gives 1, which reads back as another double; two digits give 1.2 and the
    // loop ends. Seventeen digits are enough for every finite double.
    if (std::strtod(s, nullptr) == v) return s;
  }
  return t;
}

}  // namespace

// n indexes the table directly, so it must be a real name and not kNameCount.
const Tuning::Entry& Tuning::entry(Name n) { return kEntries[n]; }

Tuning::Tuning() {
  for (int k = 0; k < kNameCount; ++k) values_[k] = kEntries[k].defaultValue;
}

bool Tuning::set(Name n, double value, std::string& error) {
  const Entry& e = kEntries[n];
  // The finite test is needed for NaN, which compares false with both bounds and would otherwise
  // pass the range.
  if (!std::isfinite(value) || value < e.min || value > e.max) {
    error = std::string(e.name) + " is " + number(value) + "; it must be from " + number(e.min) + " to " +
            number(e.max);
    return false;
  }
  if (e.whole && value != std::floor(value)) {
    error = std::string(e.name) + " is " + number(value) + "; it must be a whole number";
    return false;
  }
  values_[n] = value;
  return true;
}

bool Tuning::fromJson(const std::string& text, Tuning& out, std::string& error) {
  ke::JsonDocument::ParseError where;
  const auto doc = ke::JsonDocument::parse(text, where);
  if (!doc) {
    error = "not JSON (line " + std::to_string(where.line) + ", column " + std::to_string(where.column) +
            ": " + where.reason + ")";
    return false;
  }
  const ke::JsonValue root = doc->root();
  if (!root.isObject()) {
    error = "a tuning is a JSON object of names and numbers, like {\"monster_floor_factor\": 1.1}";
    return false;
  }
  // Values are gathered in a fresh tuning, so names missing from the text get their defaults, not
  // the values `out` held before, and a failure halfway leaves `out` as it was.
  Tuning t;
  for (const std::string& name : root.memberNames()) {
    const ke::JsonValue v = root.member(name);
    if (name == "about") {
      if (!v.isString()) {
        error = "\"about\" must be a text";
        return false;
      }
      t.about_ = *v.asString();
      continue;
    }
    int found = -1;
    // A row's index is also its Name, which makes the cast in the set call below valid.
    for (int k = 0; k < kNameCount && found < 0; ++k)
      if (name == kEntries[k].name) found = k;
    if (found < 0) {
      error = "\"" + name + "\" is not a tuning name (balance --tuning-help lists them)";
      return false;
    }
    if (!v.isNumber()) {
      error = "\"" + name + "\" must be a number";
      return false;
    }
    if (!t.set(static_cast<Name>(found), *v.asDouble(), error)) return false;
  }
  out = t;
  return true;
}

std::string Tuning::changes() const {
  std::string s;
  for (int k = 0; k < kNameCount; ++k) {
    // Compared exactly: a value set to its default is not listed. isDefault rests on this text and
    // so ignores the about text.
    if (values_[k] == kEntries[k].defaultValue) continue;
    if (!s.empty()) s += ", ";
    s += std::string(kEntries[k].name) + "=" + number(values_[k]);
  }
  return s;
}

std::string Tuning::toJson() const {
  std::string s = "{";
  if (!about_.empty()) {
    s += "\"about\": \"";
    // Taken as unsigned so that the bytes of UTF-8 letters, 0x80 and up, do not count as below
    // 0x20 where char is signed; they pass through unescaped.
    for (unsigned char c : about_) {
      if (c == '"' || c == '\\') {
        s += '\\';
        s += static_cast<char>(c);
      } else if (c < 0x20) {
        char u[8];
        std::snprintf(u, sizeof u, "\\u%04x", c);
        s += u;
      } else {
        s += static_cast<char>(c);
      }
    }
    s += "\"";
  }
  for (int k = 0; k < kNameCount; ++k) {
    if (values_[k] == kEntries[k].defaultValue) continue;
    // s starts as the open brace alone, so more than one character means that the about text or a
    // value came before and a comma is due.
    if (s.size() > 1) s += ", ";
    s += "\"" + std::string(kEntries[k].name) + "\": " + number(values_[k]);
  }
  return s + "}\n";
}

std::string Tuning::helpText() {
  std::string s =
      "A tuning file is a JSON object of some of these names with numbers (the others keep their\n"
      "defaults, the game's own values), and an optional \"about\" text:\n"
      "  {\"about\": \"cheaper monsters\", \"monster_floor_factor\": 1.1}\n\n";
  for (const Entry& e : kEntries) {
    char line[512];
    std::snprintf(line, sizeof line, "  %-30s %-8s %s (%s..%s%s)\n", e.name, number(e.defaultValue).c_str(),
                  e.meaning, number(e.min).c_str(), number(e.max).c_str(), e.whole ? ", whole" : "");
    s += line;
  }
  return s;
}

const Tuning& Tuning::current() { return inUse(); }

// The counter rises on every call, even when t equals the tuning in use. A ScopedTuning therefore
// adds two, one going in and one coming out, so values cached inside the scope count as stale
// after it as well.
void Tuning::use(const Tuning& t) {
  inUse() = t;
  ++generationCounter();
}

uint64_t Tuning::generation() { return generationCounter(); }

/*
 * Keeps one table of flag rules for the whole process and reads command-line words against it. The
 * table starts with the shells' own flags and declareFlags adds to it, so a flag has to be
 * declared before the word naming it reaches takeExtra. That method looks the name up, lets the
 * rule judge the value and stores the accepted text; the getters turn the text into numbers later.
 * Both stages parse with the same strict helpers, and the rule's usage text heads the value errors
 * as well as the help.
 */
#include "NamedFlags.h"

#include <cstdio>
#include <cstring>

#include "StrictNumber.h"
#include "engine/base/Log.h"

namespace platform {

namespace {

// The flags the shells' modes and launchers read. A mode or launcher with a flag of its own adds
// it with declareFlags.
std::map<std::string, FlagRule> shellFlags() {
  using F = FlagRule;
  std::map<std::string, FlagRule> all;
  for (const FlagRule& f : std::vector<FlagRule>{
           {"tower", F::Int, 0, 4, "N"},
           {"floor", F::Int, 1, 170, "F"},
           {"hero-level", F::Int, 1, 1000000, "L"},
           {"companions", F::Int, 0, 1000000, "L"},
           {"summons", F::Int, 0, 1000000, "L"},
           {"coins", F::Digits, 0, 0, "DIGITS"},
           {"bot", F::Switch, 0, 0, ""},
           {"seed", F::Int, 0, 2147483647, "S"},
           {"clock", F::Int, 0, 2147483647, "S"},
           {"picture", F::Text, 0, 0, "PATH"},
           {"demo", F::Switch, 0, 0, ""},
           {"shell-check", F::Switch, 0, 0, ""},
           {"ads-demo", F::Switch, 0, 0, ""},
           F::number("max-days", 0, 3650, true, "DAYS"),
           {"until-clears", F::Int, 1, 1000, "N"},
           {"from-tower", F::Int, 0, 4, "T"},
       })
    all[f.name] = f;
  return all;
}

// Built on first use, so a declareFlags run by a static initialiser in another source file finds
// the shells' flags already in place, whatever order the files are initialised in.
std::map<std::string, FlagRule>& declared() {
  static std::map<std::string, FlagRule> all = shellFlags();
  return all;
}

// "3650", "0.5": a bound as a person writes it.
std::string boundText(double d) {
  char text[32];
  // %g keeps six significant digits: 3650 stays "3650", but a bound of 1234567 would read
  // 1.23457e+06.
  std::snprintf(text, sizeof text, "%g", d);
  return text;
}

}  // namespace

FlagRule FlagRule::number(std::string name, double lowest, double highest, bool aboveLowest,
                          std::string valueName) {
  FlagRule rule;
  rule.name = std::move(name);
  rule.kind = Number;
  rule.valueName = std::move(valueName);
  rule.lowestNumber = lowest;
  rule.highestNumber = highest;
  rule.aboveLowest = aboveLowest;
  return rule;
}

std::string FlagRule::usage() const {
  std::string u = "--" + name;
  if (kind == Switch) return u;
  u += " " + (valueName.empty() ? std::string("VALUE") : valueName);
  if (kind == Int) u += " (" + std::to_string(lowest) + "-" + std::to_string(highest) + ")";
  if (kind == Number)
    u += " (" + std::string(aboveLowest ? "more than " : "from ") + boundText(lowestNumber) + ", at most " +
         boundText(highestNumber) + ")";
  return u;
}

// `error` is written only on a refusal. The empty text is refused before the kinds are told apart,
// which is why Text needs no check of its own and ends in the default case.
bool FlagRule::accepts(const std::string& value, std::string& error) const {
  if (kind == Switch) return true;
  if (value.empty()) {
    error = usage() + ": the value is empty";
    return false;
  }
  int64_t whole = 0;
  double number = 0;
  switch (kind) {
    case Int:
      if (parseWholeNumber(value, lowest, highest, whole)) return true;
      error = usage() + ": \"" + value + "\" is not a whole number from " + std::to_string(lowest) + " to " +
              std::to_string(highest);
      return false;
    case Number:
      if (parseDecimalNumber(value, lowestNumber, highestNumber, aboveLowest, number)) return true;
      error = usage() + ": \"" + value + "\" is not a number " + (aboveLowest ? "more than " : "from ") +
              boundText(lowestNumber) + " and at most " + boundText(highestNumber);
      return false;
    case Digits:
      if (isDigits(value)) return true;
      error = usage() + ": \"" + value + "\" is not a whole number of decimal digits";
      return false;
    default:
      return true;
  }
}

bool declareFlags(const std::vector<FlagRule>& rules) {
  // The whole rule is replaced, not merged, so a redeclared flag loses its former range and value
  // name.
  for (const auto& s : rules) declared()[s.name] = s;
  return true;
}

// The pointer outlives later declarations, because a std::map does not move its entries; a
// redeclaration of the same name changes the rule it points at.
const FlagRule* declaredFlag(const std::string& name) {
  auto it = declared().find(name);
  return it == declared().end() ? nullptr : &it->second;
}

std::string flagHelpLine(const std::string& usage, const std::string& description) {
  std::string line = "  " + usage;
  // "  --bot" is 7 characters and gets 13 spaces; a usage of 18 characters or more has reached the
  // column and gets a single space, so the description never touches it.
  line += line.size() < 20 ? std::string(20 - line.size(), ' ') : std::string(" ");
  return line + description;
}

std::optional<std::string> NamedFlags::get(const std::string& name) const {
  auto it = extra.find(name);
  if (it == extra.end()) return std::nullopt;
  return it->second;
}

int NamedFlags::getInt(const std::string& name, int fallback) const {
  auto v = get(name);
  if (!v) return fallback;
  int64_t n = 0;
  // Only the limits of int are checked here, which keeps the cast below from losing digits; the
  // flag's own range was applied by takeExtra. A switch, stored as "1", reads as 1.
  if (!parseWholeNumber(*v, INT32_MIN, INT32_MAX, n)) {
    ke::log("%s: --%s wants a whole number, not \"%s\"; using %d", shellName_, name.c_str(), v->c_str(),
            fallback);
    return fallback;
  }
  return static_cast<int>(n);
}

double NamedFlags::getNumber(const std::string& name, double fallback) const {
  auto v = get(name);
  if (!v) return fallback;
  double d = 0;
  if (!parseDecimalNumber(*v, -1e300, 1e300, false, d)) {
    ke::log("%s: --%s wants a number, not \"%s\"; using %g", shellName_, name.c_str(), v->c_str(), fallback);
    return fallback;
  }
  return d;
}

// "--floor=20" is split at the first '=' into floor and 20 and leaves i alone; "--tower 3" moves i
// on to the 3, so the caller's loop still has to step past the last word used.
bool NamedFlags::takeExtra(int argc, char** argv, int& i, std::string& error) {
  const std::string a = argv[i];
  // A word without the dashes gets an empty name, which skips the lookup and makes the error quote
  // the word as it was typed.
  std::string name = a.rfind("--", 0) == 0 ? a.substr(2) : "";
  std::optional<std::string> value;
  if (size_t eq = name.find('='); eq != std::string::npos) {
    value = name.substr(eq + 1);
    name = name.substr(0, eq);
  }
  const FlagRule* rule = name.empty() ? nullptr : declaredFlag(name);
  if (!rule) {
    error = "unknown flag " + (name.empty() ? a : "--" + name);
    return false;
  }
  if (rule->kind == FlagRule::Switch) {
    if (value) {
      error = "--" + name + " takes no value";
      return false;
    }
    extra[name] = "1";
    return true;
  }
  // "--floor=" does carry a value, the empty one, so it passes here and is refused by accepts
  // instead.
  if (!value) {
    // A value that looks like the next flag is the next flag: "--tower --mute" lacks its number.
    if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
      error = rule->usage() + ": the value is missing";
      return false;
    }
    value = argv[++i];
  }
  if (!rule->accepts(*value, error)) return false;
  // Stored only after the rule has agreed, so a refused value leaves an earlier one in place; when
  // a flag is given twice the last accepted value wins.
  extra[name] = *value;
  return true;
}

}  // namespace platform

/*
 * Checks command-line flags against one table of rules for the whole process and keeps the
 * accepted values as text. takeExtra() finds the rule, checks the value and stores it in `extra`,
 * which get() and getInt() read later. The table starts with the shells' own flags and grows
 * through declareFlags(), so a flag has to be declared before its argument is taken.
 */
#include "NamedFlags.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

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
           {"coins", F::Text, 0, 0, "DIGITS"},
           {"bot", F::Switch, 0, 0, ""},
           {"seed", F::Int, 0, 2147483647, "S"},
           {"clock", F::Int, 0, 2147483647, "S"},
           {"data-dir", F::Text, 0, 0, "DIR"},
           {"picture", F::Text, 0, 0, "PATH"},
           {"demo", F::Switch, 0, 0, ""},
           {"shell-check", F::Switch, 0, 0, ""},
           {"ads-demo", F::Switch, 0, 0, ""},
           {"max-days", F::Text, 0, 0, "DAYS"},
           {"until-clears", F::Int, 1, 1000, "N"},
           {"from-tower", F::Int, 0, 4, "T"},
       })
    all[f.name] = f;
  return all;
}

// The table is built on the first call, so declareFlags() works from a static initialiser in any
// source file, whatever order those run in.
std::map<std::string, FlagRule>& declared() {
  static std::map<std::string, FlagRule> all = shellFlags();
  return all;
}

// The number must fill the text: "12x" stops early, and "", "+5", " 5" or a value beyond 64 bits
// is refused too.
bool parseWhole(const std::string& text, int64_t& out) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && ptr != begin;
}

}  // namespace

std::string FlagRule::usage() const {
  std::string u = "--" + name;
  if (kind == Switch) return u;
  u += " " + (valueName.empty() ? std::string("VALUE") : valueName);
  if (kind == Int) u += " (" + std::to_string(lowest) + "-" + std::to_string(highest) + ")";
  return u;
}

bool declareFlags(const std::vector<FlagRule>& rules) {
  for (const auto& s : rules) declared()[s.name] = s;
  return true;
}

const FlagRule* declaredFlag(const std::string& name) {
  auto it = declared().find(name);
  return it == declared().end() ? nullptr : &it->second;
}

std::string flagHelpLine(const std::string& usage, const std::string& description) {
  std::string line = "  " + usage;
  // "--tower N (0-4)" makes 17 characters with the indent and gets 3 spaces; a usage too long for
  // the column still gets one.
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
  // The text is parsed again because a Text flag or a direct write to `extra` has had no range
  // check: "3000000000" does not fit an int and gives the fallback.
  if (!parseWhole(*v, n) || n < INT32_MIN || n > INT32_MAX) {
    ke::log("%s: --%s wants a whole number, not \"%s\"; using %d", shellName_, name.c_str(), v->c_str(),
            fallback);
    return fallback;
  }
  return static_cast<int>(n);
}

bool NamedFlags::takeExtra(int argc, char** argv, int& i, std::string& error) {
  const std::string a = argv[i];
  std::string name = a.rfind("--", 0) == 0 ? a.substr(2) : "";
  std::optional<std::string> value;
  // Only the first '=' splits, so "--data-dir=a=b" keeps "a=b". "--floor=" has a value, an empty
  // one, which the Int check below refuses.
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
  if (!value) {
    // A value that looks like the next flag is the next flag: "--tower --mute" lacks its number.
    if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
      error = rule->usage() + ": the value is missing";
      return false;
    }
    // i stays on the value just used, not on the argument after it.
    value = argv[++i];
  }
  if (rule->kind == FlagRule::Int) {
    int64_t n = 0;
    if (!parseWhole(*value, n) || n < rule->lowest || n > rule->highest) {
      error = rule->usage() + ": \"" + *value + "\" is not a whole number from " +
              std::to_string(rule->lowest) + " to " + std::to_string(rule->highest);
      return false;
    }
  }
  // A flag given twice keeps its last value.
  extra[name] = *value;
  return true;
}

}  // namespace platform

#pragma once
// The flags a shell leaves to its modes and launchers ("--tower 3", "--floor=20", "--bot"), kept by
// name. Both shells' option structs derive from it. Every such flag is declared, with the kind and
// range of its value, by the mode or launcher that reads it:
//
//   static const bool flags = platform::declareFlags({{"tower", platform::FlagRule::Int, 0, 4, "N"},
//                                                     {"bot"}});
//
// A flag nobody declared, a missing or empty value, a number that is not one whole number of its
// kind, or one outside its range is a usage error (one line naming the flag and its range; the
// shell exits with status 2), never a silent default.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FlagRule {
  // Int: a whole number in lowest..highest. Number: a decimal number in lowestNumber..highestNumber
  // (above lowestNumber when aboveLowest). Digits: decimal digits only. Text: any text but "".
  enum Kind { Switch, Int, Text, Number, Digits };
  std::string name;  // without the dashes
  Kind kind = Switch;
  int64_t lowest = 0, highest = 0;  // Int: the allowed range
  std::string valueName;            // "N", "DIGITS", for messages and help
  double lowestNumber = 0, highestNumber = 0;
  bool aboveLowest = false;
  // "--days D (more than 0, at most 3650)".
  static FlagRule number(std::string name, double lowest, double highest, bool aboveLowest,
                         std::string valueName);
  // "--tower N (0-4)": how the flag is written, with its range.
  std::string usage() const;
  // Checks a value of the flag; false with `error` naming the flag and what it wants.
  bool accepts(const std::string& value, std::string& error) const;
};

// Adds flags (a second declaration of a name replaces the first). Returns true, for static use.
bool declareFlags(const std::vector<FlagRule>& rules);
const FlagRule* declaredFlag(const std::string& name);

struct NamedFlags {
  // Every declared "--name value", "--name=value" or bare "--name" (value "1") given.
  std::map<std::string, std::string> extra;

  std::optional<std::string> get(const std::string& name) const;
  // The flag's whole number (checked against its range when parsed), or `fallback` when absent.
  int getInt(const std::string& name, int fallback) const;
  // The flag's decimal number (checked when parsed), or `fallback` when absent.
  double getNumber(const std::string& name, double fallback) const;
  bool has(const std::string& name) const { return extra.count(name) > 0; }

  // Takes the declared flag at argv[i] (and its value), advancing i past what it used. False with
  // `error` set (one line: the flag and what it wants) when the flag is unknown or its value is
  // missing or out of range.
  bool takeExtra(int argc, char** argv, int& i, std::string& error);

 protected:
  // The name the log line starts with ("kestrune", "headless").
  explicit NamedFlags(const char* shellName) : shellName_(shellName) {}

 private:
  const char* shellName_;
};

// The help line of a declared flag, its description starting in column 20 like the shells' own.
std::string flagHelpLine(const std::string& usage, const std::string& description);

}  // namespace platform

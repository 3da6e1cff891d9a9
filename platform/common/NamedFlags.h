#pragma once
// The flags a shell leaves to its modes and launchers ("--tower 3", "--floor=20", "--bot"), kept by
// name. Both shells' option structs derive from it. Every such flag is declared, with the kind and
// range of its value, by the mode or launcher that reads it:
//
//   static const bool flags = platform::declareFlags({{"tower", platform::FlagRule::Int, 0, 4, "N"},
//                                                     {"bot"}});
//
// A flag nobody declared, a missing value or a value outside its range is a usage error (one line
// naming the flag and its range; the shell exits with status 2), never a silent default.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FlagRule {
  enum Kind { Switch, Int, Text };
  std::string name;  // without the dashes
  Kind kind = Switch;
  int64_t lowest = 0, highest = 0;  // Int: the allowed range
  std::string valueName;            // "N", "DIGITS", for messages and help
  // "--tower N (0-4)": how the flag is written, with its range.
  std::string usage() const;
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

#pragma once
// The flags a shell leaves to its modes and launchers ("--tower 3", "--floor=20", "--bot"), kept by
// name. Both shells' option structs derive from it.
#include <map>
#include <optional>
#include <string>

namespace platform {

struct NamedFlags {
  // Every "--name value", "--name=value" or bare "--name" (value "1") the shell does not know.
  std::map<std::string, std::string> extra;

  std::optional<std::string> get(const std::string& name) const;
  // A whole number, or `fallback` (with a log line naming the shell) when absent or not a number.
  int getInt(const std::string& name, int fallback) const;
  bool has(const std::string& name) const { return extra.count(name) > 0; }

 protected:
  // The name the log line starts with ("kestrune", "headless").
  explicit NamedFlags(const char* shellName) : shellName_(shellName) {}

 private:
  const char* shellName_;
};

}  // namespace platform

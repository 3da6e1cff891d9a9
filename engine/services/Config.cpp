/*
 * Answers configuration lookups from four layers: overrides, environment, settings file, defaults.
 * One mutex guards the three maps, while the environment is read afresh on each lookup. Values
 * stay text until getInt or getBool interprets them, and text they cannot interpret gives the
 * caller's fallback. Loading a file parses it completely before the new values replace the old
 * ones in one step.
 */
#include "engine/services/Config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace ke {

namespace {
std::string trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}
}  // namespace

void Config::define(const std::string& key, const std::string& defaultValue) {
  std::lock_guard<std::mutex> lock(mutex_);
  defaults_[key] = defaultValue;
}

bool Config::isDefined(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return defaults_.count(key) != 0;
}

// Lists defined keys only, in sorted order; a key known just from the file or an override is not
// included.
std::vector<std::string> Config::keys() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [k, v] : defaults_) out.push_back(k);
  return out;
}

// Keys that differ only in case or punctuation share one variable: "a.b" and "A-b" both give
// KESTRUNE_A_B.
std::string Config::environmentName(const std::string& key) {
  std::string name = "KESTRUNE_";
  for (char c : key) {
    auto u = static_cast<unsigned char>(c);
    name += std::isalnum(u) ? static_cast<char>(std::toupper(u)) : '_';
  }
  return name;
}

std::string Config::get(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
  // A variable that is set but empty still counts and hides the file and the default.
  if (const char* env = std::getenv(environmentName(key).c_str())) return env;
  if (auto it = fromFile_.find(key); it != fromFile_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return "";
}

int64_t Config::getInt(const std::string& key, int64_t fallback) const {
  std::string v = trim(get(key));
  int64_t out = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // The whole text must be used up: "42" gives 42, while "42x", "+42", empty text and numbers too
  // large for 64 bits give the fallback.
  return (ec == std::errc() && p == v.data() + v.size() && !v.empty()) ? out : fallback;
}

bool Config::getBool(const std::string& key, bool fallback) const {
  std::string v = trim(get(key));
  for (auto& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off") return false;
  return fallback;
}

namespace {

// A settings file is a few lines. Anything that is not a regular file (a pipe would block the
// start, a device could be endless) or is larger than this is refused unread.
constexpr off_t kMaxConfigBytes = 64 * 1024;

// The file's text, or nothing (with a log line) when it is missing, not a regular file or too big.
std::optional<std::string> readBoundedFile(const std::string& path) {
  // Non-blocking, so that opening a pipe does not wait for a writer; checked on the open file.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  // A file that cannot be opened ends here without a log line.
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> text;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    log("Config: %s is not a regular file; not read", path.c_str());
  } else if (st.st_size > kMaxConfigBytes) {
    log("Config: %s is larger than %d bytes; not read", path.c_str(), static_cast<int>(kMaxConfigBytes));
  } else {
    std::string data;
    char buf[4096];
    ssize_t n = 0;
    // The size from fstat can be outdated by the time of reading, so the loop has its own limit.
    // It goes on at exactly 65536 bytes, so one more successful read takes the data past the limit
    // and the check below refuses it.
    while ((n = ::read(fd, buf, sizeof buf)) > 0 && data.size() <= static_cast<size_t>(kMaxConfigBytes))
      data.append(buf, static_cast<size_t>(n));
    if (data.size() > static_cast<size_t>(kMaxConfigBytes))
      log("Config: %s grew past %d bytes while read; not read", path.c_str(),
          static_cast<int>(kMaxConfigBytes));
    else
      text = std::move(data);
  }
  ::close(fd);
  return text;
}

}  // namespace

// Reading and parsing run without the lock, so lookups are not held up by the disk. A file that is
// missing or refused leaves the map empty, which clears what an earlier file gave.
void Config::loadFile(const std::string& path) {
  std::map<std::string, std::string> values;
  std::optional<std::string> text = readBoundedFile(path);
  if (text) {
    std::istringstream in(*text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string t = trim(line);
      if (t.empty() || t[0] == '#') continue;
      // Splits at the first '=', so "a = b=c" gives key "a" and value "b=c". Without any '=' the
      // key is empty and the line is skipped before eq + 1 is used.
      size_t eq = t.find('=');
      std::string key = eq == std::string::npos ? "" : trim(t.substr(0, eq));
      if (key.empty()) {
        log("Config: %s line %d is not key=value; skipped", path.c_str(), number);
        continue;
      }
      // The last line for a key wins. A '#' after the value is part of it, since only whole lines
      // are comments.
      values[key] = trim(t.substr(eq + 1));
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  fromFile_ = std::move(values);
}

void Config::loadDefaultFile() { loadFile(ke::context().files().writableDir() + "/kestrune.conf"); }

void Config::setOverride(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  overrides_[key] = value;
}

void Config::clearOverrides() {
  std::lock_guard<std::mutex> lock(mutex_);
  overrides_.clear();
}

}  // namespace ke

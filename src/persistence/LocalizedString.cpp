/*
 * Parses the text table and answers lookups from it. The first lookup loads the whole file,
 * parseLocalizedText cuts it into lines, and parseLocalizedLine reduces each to a bare key and
 * value. A lookup that finds nothing hands back the caller's own pointer.
 */
#include "persistence/LocalizedString.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

void dropLeading(std::string_view& s, char c) {
  while (!s.empty() && s.front() == c) s.remove_prefix(1);
}

void dropTrailing(std::string_view& s, char c) {
  while (!s.empty() && s.back() == c) s.remove_suffix(1);
}

std::string unescapeLineBreaks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Only a backslash followed by "n" is special; other backslashes, including one at the end,
    // are copied unchanged.
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

bool parseLocalizedLine(std::string_view line, std::string& key, std::string& value) {
  if (line.find("/*") != std::string_view::npos || line.find("//") != std::string_view::npos ||
      line.find("*/") != std::string_view::npos) {
    return false;
  }
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;

  // The character just before "=" is the space of " = " (or, written without spaces, the key's
  // closing quote) and is dropped either way.
  std::string_view k = line.substr(0, eq == 0 ? 0 : eq - 1);
  // For the line "A" = "x"; with its quotes, the cut leaves "A" and the steps below leave A.
  k = trimBlanks(k);
  dropLeading(k, '"');
  dropTrailing(k, '"');

  std::string_view v = trimBlanks(line.substr(eq + 1));
  dropLeading(v, '"');
  // Semicolons go before quotes, because the closing quote is hidden behind them.
  dropTrailing(v, ';');
  dropTrailing(v, '"');

  key.assign(k);
  value = unescapeLineBreaks(v);
  return true;
}

void parseLocalizedText(std::string_view text, std::map<std::string, std::string>& table) {
  std::string key, value;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line break consumes the rest, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (parseLocalizedLine(line, key, value)) table.emplace(key, value);
  }
}

const char* LocalizedStringTable::lookup(const char* key) {
  if (key == nullptr) return key;
  if (table_.empty()) {
    if (std::optional<std::string> text = loader_ ? loader_() : std::nullopt) {
      parseLocalizedText(*text, table_);
    }
    // Still empty after a failed load, so the next lookup tries the loader again.
    if (table_.empty()) return key;
  }
  auto it = table_.find(key);
  // The returned pointer stays valid because the table is filled only while empty and its entries
  // are never changed or removed here.
  return it == table_.end() ? key : it->second.c_str();
}

#pragma once
// The per-language text table: "Localized_ja" on a Japanese device, "Localized_en" otherwise, read
// whole from the resources on first use. One entry per line:
//   "APP_NAME" = "Kestrune";
// Lines holding "/*", "//" or "*/" anywhere, and lines without "=", are skipped; the first
// definition of a key wins; "\n" in a value becomes a line break.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The text for `key`, or `key` itself (the same pointer) when the table has none. The returned
// text stays valid for the life of the process. `comment` is for translators and is not used.
const char* localizedString(const char* key, const char* comment);

// One line of the file (without its line end). False when the line is skipped.
bool parseLocalizedLine(std::string_view line, std::string& key, std::string& value);
// Every entry of a whole file into `table`; keys already there keep their value. Lines end at
// "\n"; a "\r" before it is part of the line end.
void parseLocalizedText(std::string_view text, std::map<std::string, std::string>& table);

// A table that loads itself on first use and, while it is empty, on every later use.
class LocalizedStringTable {
 public:
  // Returns the whole file, or nullopt when it cannot be read.
  using Loader = std::function<std::optional<std::string>()>;
  explicit LocalizedStringTable(Loader loader) : loader_(std::move(loader)) {}
  const char* lookup(const char* key);
  size_t size() const { return table_.size(); }

 private:
  Loader loader_;
  std::map<std::string, std::string> table_;
};

// How the process-wide table learns the device language; asked at each load until one finds
// entries, then never again. Without one, the application object's language is used (not
// Japanese while there is no application object).
void setLocalizedLanguageQuery(std::function<bool()> isJapanese);

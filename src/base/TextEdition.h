#pragma once
// The editions of the game's texts: every text the game shows comes in each edition, the Chinese
// one the default. The edition is the engine's setting (ke::Files::edition), so the lettered
// pictures follow the same choice; a shell sets it once at start from `--edition` or the config
// key `text.edition`.
#include <optional>
#include <string>
#include <string_view>

enum class TextEdition { Zh, En };

// The edition the engine is set to; Chinese when there is no engine or its setting is not "en".
TextEdition textEdition();
// Sets the engine's edition (the current context's).
void setTextEdition(TextEdition edition);

// "zh" or "en".
const char* editionName(TextEdition edition);
// "zh" or "en" (exactly); anything else is no edition.
std::optional<TextEdition> parseEdition(std::string_view text);
// The edition a browser's language asks for when no edition is configured: Chinese for a Chinese
// or Japanese language ("zh", "zh-TW", "ja-JP"), and for an empty one; English for any other.
TextEdition editionForBrowserLanguage(std::string_view language);

// The edition a shell starts with: `flag` (a checked --edition value) when given, else the
// configured `text.edition`, else the browser's language (the web shell; no language is Chinese).
// A configured value other than "zh" and "en" is logged and read as Chinese.
TextEdition chooseEdition(std::string_view flag, std::string_view configured,
                          std::string_view browserLanguage = {});

// A table of texts with one entry list per edition, indexed like a plain array. Both lists have
// `count` entries.
class TextList {
 public:
  constexpr TextList(const std::string* zh, const std::string* en, int count)
      : zh_(zh), en_(en), count_(count) {}
  // Entry i of the current edition.
  const std::string& operator[](int i) const { return entries()[i]; }
  const std::string& at(TextEdition edition, int i) const { return entries(edition)[i]; }
  constexpr int size() const { return count_; }
  const std::string* begin() const { return entries(); }
  const std::string* end() const { return entries() + count_; }
  const std::string* entries() const { return entries(textEdition()); }
  constexpr const std::string* entries(TextEdition edition) const {
    return edition == TextEdition::En ? en_ : zh_;
  }

 private:
  const std::string* zh_;
  const std::string* en_;
  int count_;
};

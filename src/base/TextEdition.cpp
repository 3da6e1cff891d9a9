/*
 * Keeps the engine's edition string as the one stored setting and converts it to and from the enum
 * on each call, caching nothing. The choosing functions only return a value, which takes effect
 * once it is passed to setTextEdition. Edition names must match exactly, whereas a browser
 * language is matched by its primary subtag in either case.
 */
#include "base/TextEdition.h"

#include "engine/base/EngineContext.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/OutsideText.h"

TextEdition textEdition() {
  ke::EngineContext* context = ke::EngineContext::find();
  if (!context) return TextEdition::Zh;
  return context->files().edition() == "en" ? TextEdition::En : TextEdition::Zh;
}

void setTextEdition(TextEdition edition) { ke::context().files().setEdition(editionName(edition)); }

const char* editionName(TextEdition edition) { return edition == TextEdition::En ? "en" : "zh"; }

std::optional<TextEdition> parseEdition(std::string_view text) {
  if (text == "zh") return TextEdition::Zh;
  if (text == "en") return TextEdition::En;
  return std::nullopt;
}

TextEdition editionForBrowserLanguage(std::string_view language) {
  // The primary subtag decides: "zh-Hant-TW" is Chinese, "jam" (Jamaican) is not Japanese.
  const std::string_view primary = language.substr(0, language.find_first_of("-_"));
  std::string lower;
  for (char c : primary) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  // Also reached by a tag that starts with its separator, such as "-TW".
  if (lower.empty() || lower == "zh" || lower == "ja") return TextEdition::Zh;
  return TextEdition::En;
}

TextEdition chooseEdition(std::string_view flag, std::string_view configured,
                          std::string_view browserLanguage) {
  if (std::optional<TextEdition> e = parseEdition(flag)) return *e;
  // The browser language counts only when nothing is configured: "EN" is logged and gives Chinese
  // even in an English browser.
  if (configured.empty()) return editionForBrowserLanguage(browserLanguage);
  if (std::optional<TextEdition> e = parseEdition(configured)) return *e;
  ke::log("text.edition: %s is not zh or en; the texts are shown in the Chinese edition",
          ke::quoted(std::string(configured)).c_str());
  return TextEdition::Zh;
}

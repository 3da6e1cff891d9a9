// The process-wide table behind localizedString: the file of the device language, found through
// the resource search paths.
#include "engine/app/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "persistence/LocalizedString.h"

namespace {

std::function<bool()>& languageQuery() {
  static std::function<bool()> query;
  return query;
}

bool deviceIsJapanese() {
  const ke::Application* app = ke::Application::instance();
  return app != nullptr && app->isJapanese();
}

}  // namespace

void setLocalizedLanguageQuery(std::function<bool()> isJapanese) { languageQuery() = std::move(isJapanese); }

const char* localizedString(const char* key, const char* /*comment*/) {
  // The language is fixed by the first load that finds entries: once the table holds them the
  // loader is never called again.
  static LocalizedStringTable table([]() -> std::optional<std::string> {
    const bool japanese = languageQuery() ? languageQuery()() : deviceIsJapanese();
    const char* file = japanese ? "Localized_ja" : "Localized_en";
    std::optional<std::string> text = ke::context().files().readText(file);
    static bool told = false;
    if (!text && !told) {
      told = true;
      ke::log("localizedString: %s cannot be read; keys stand for their texts", file);
    }
    return text;
  });
  return table.lookup(key);
}

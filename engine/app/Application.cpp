/*
 * Keeps the process-wide pointer to the newest application object and reduces a device locale to
 * its lower-case language part.
 */
#include "engine/app/Application.h"

#include <cctype>

#include "engine/base/Log.h"

namespace ke {
namespace {
Application* g_instance = nullptr;
}

Application::Application() {
  if (g_instance) log("Application: a second application object replaces the first");
  g_instance = this;
}

Application::~Application() {
  // An object that was already replaced must not clear its successor's pointer.
  if (g_instance == this) g_instance = nullptr;
}

Application* Application::instance() { return g_instance; }

void Application::setDeviceLanguage(const std::string& code) {
  // "ja_JP.UTF-8", "ja-JP" and "JA" all mean Japanese; keep the two-letter language part.
  std::string lang;
  for (char c : code) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  // Empty input, or input starting with a separator, gives "en".
  language_ = lang.empty() ? "en" : lang;
}

}  // namespace ke

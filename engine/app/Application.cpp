#include "engine/app/Application.h"

#include <cctype>

#include "engine/base/Assert.h"
#include "engine/base/EngineContext.h"
#include "engine/base/Log.h"

namespace ke {
namespace {
// The engine context's application object: each context (a shell's, a test's) has its own.
struct CurrentApplication {
  Application* app = nullptr;
};
}  // namespace

Application::Application() {
  EngineContext* context = EngineContext::find();
  if (!KE_ASSERT(context != nullptr, "Application: made with no engine context")) return;
  Application*& current = context->object<CurrentApplication>().app;
  if (current) log("Application: a second application object replaces the first");
  current = this;
}

Application::~Application() {
  // The context may have gone first (a shell that keeps its application until exit).
  EngineContext* context = EngineContext::find();
  CurrentApplication* current = context ? context->findObject<CurrentApplication>() : nullptr;
  if (current && current->app == this) current->app = nullptr;
}

Application* Application::instance() {
  EngineContext* context = EngineContext::find();
  CurrentApplication* current = context ? context->findObject<CurrentApplication>() : nullptr;
  return current ? current->app : nullptr;
}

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

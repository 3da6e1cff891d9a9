#pragma once
// The application object: one per engine context, made by the shell (or a test) once its engine
// exists; the context knows it until it is destroyed. The game subclasses it and fills in the hooks; the
// shell calls them (launch once after it has set up the scene runner, the background and foreground hooks
// when the app is hidden and shown again).
#include <string>

namespace ke {

class Application {
 public:
  Application();  // becomes the instance of the current engine context
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The current engine context's application object, or null before the shell made it.
  static Application* instance();

  // The engine has started: build the first scene. False ends the shell with an error.
  virtual bool onLaunch() = 0;
  virtual void onEnterBackground() {}
  virtual void onEnterForeground() {}

  // The device language as an ISO 639-1 code ("ja", "en"); set by the shell from the platform
  // ("en" until then).
  const std::string& deviceLanguage() const { return language_; }
  void setDeviceLanguage(const std::string& code);
  bool isJapanese() const { return language_ == "ja"; }

 private:
  std::string language_ = "en";
};

}  // namespace ke

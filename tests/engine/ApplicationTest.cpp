/*
 * Checks that the application registers itself as the single instance for as long as it lives, and
 * that locale strings in different spellings reduce to a lower-case language code.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"

namespace {

struct TestApp : ke::Application {
  bool onLaunch() override { return true; }
};

TEST(ApplicationTest, OneInstanceAndTheDeviceLanguageFromAnyLocaleSpelling) {
  EXPECT_EQ(ke::Application::instance(), nullptr);
  {
    TestApp app;
    EXPECT_EQ(ke::Application::instance(), &app);
    EXPECT_EQ(app.deviceLanguage(), "en");
    struct Case {
      const char* given;
      const char* code;
      bool japanese;
    };
    // Region, encoding and letter case are dropped: "JA-jp" gives "ja". An empty string falls back
    // to "en", while "C" is kept as "c".
    const Case cases[] = {{"ja", "ja", true},           {"ja_JP.UTF-8", "ja", true}, {"JA-jp", "ja", true},
                          {"en_US.UTF-8", "en", false}, {"", "en", false},           {"C", "c", false}};
    for (const auto& c : cases) {
      app.setDeviceLanguage(c.given);
      EXPECT_EQ(app.deviceLanguage(), c.code) << c.given;
      EXPECT_EQ(app.isJapanese(), c.japanese) << c.given;
    }
  }
  EXPECT_EQ(ke::Application::instance(), nullptr);
}

}  // namespace

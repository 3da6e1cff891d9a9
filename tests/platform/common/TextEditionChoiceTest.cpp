#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "ShellCore.h"
#include "ShellOptions.h"
#include "TestSupport.h"
#include "base/DataTables.h"
#include "base/GameTexts.h"
#include "base/TextEdition.h"
#include "engine/base/Files.h"
#include "engine/services/Config.h"

namespace {

struct Options : platform::ShellOptions {
  Options() : ShellOptions("test") {}
};

}  // namespace

// The shell sets the edition from --edition, else from text.edition in the data folder's file or
// the environment, else Chinese; a configured value it does not know is logged and read as
// Chinese. What it sets is what every table shows from then on.
TEST(TextEditionChoice, TheFlagThenTheConfigurationThenChinese) {
  struct Case {
    const char* flag;
    const char* fileValue;  // nullptr: no such line in kestrune.conf
    const char* envValue;   // nullptr: not in the environment
    TextEdition shown;
    bool logged;
  } cases[] = {
      {"", nullptr, nullptr, TextEdition::Zh, false},     {"en", nullptr, nullptr, TextEdition::En, false},
      {"zh", "en", nullptr, TextEdition::Zh, false},      {"", "en", nullptr, TextEdition::En, false},
      {"", "zh", "en", TextEdition::En, false},           {"", nullptr, "en", TextEdition::En, false},
      {"", "klingon", nullptr, TextEdition::Zh, true},    {"", "EN", nullptr, TextEdition::Zh, true},
      {"en", "klingon", nullptr, TextEdition::En, false},
  };
  kst::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + " / " + (c.fileValue ? c.fileValue : "-") + " / " +
                 (c.envValue ? c.envValue : "-"));
    {
      std::ofstream conf(dir.path() + "/kestrune.conf");
      if (c.fileValue) conf << "text.edition = " << c.fileValue << "\n";
    }
    ke::context().config().loadFile(dir.path() + "/kestrune.conf");
    if (c.envValue)
      setenv("KESTRUNE_TEXT_EDITION", c.envValue, 1);
    else
      unsetenv("KESTRUNE_TEXT_EDITION");
    setTextEdition(c.shown == TextEdition::Zh ? TextEdition::En : TextEdition::Zh);  // the other one first

    Options o;
    o.edition = c.flag;
    kst::LogCapture log;
    platform::applyTextEdition(o);
    EXPECT_EQ(textEdition(), c.shown);
    EXPECT_EQ(ke::context().files().edition(), editionName(c.shown));
    EXPECT_EQ(HERO_NAME[0], HERO_NAME.at(c.shown, 0));
    EXPECT_STREQ(gameTexts().exitTitle, gameTexts(c.shown).exitTitle);
    EXPECT_EQ(log.contains("text.edition"), c.logged);
  }
  unsetenv("KESTRUNE_TEXT_EDITION");
}

// The web shell's choice: the browser's language decides only when nothing is configured.
TEST(TextEditionChoice, TheBrowsersLanguageWhenNothingIsConfigured) {
  EXPECT_EQ(chooseEdition("", "", "en-US"), TextEdition::En);
  EXPECT_EQ(chooseEdition("", "", "ja-JP"), TextEdition::Zh);
  EXPECT_EQ(chooseEdition("", "", "zh-TW"), TextEdition::Zh);
  EXPECT_EQ(chooseEdition("", "zh", "en-US"), TextEdition::Zh);
  EXPECT_EQ(chooseEdition("", "en", "zh-CN"), TextEdition::En);
  EXPECT_EQ(chooseEdition("zh", "", "en-GB"), TextEdition::Zh);
  EXPECT_EQ(chooseEdition("", "bad", "en-GB"), TextEdition::Zh);
}

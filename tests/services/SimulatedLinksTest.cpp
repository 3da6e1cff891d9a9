// Links the game opens (house, icon and dialog ads): only http and https addresses reach the
// desktop's browser, never anything a shell or another program would act on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimulatedPlatform.h"
#include "TestSupport.h"
#include "engine/services/PlatformBridge.h"

namespace {

using platform::SimulatedPlatform;

TEST(SimulatedLinks, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* link;
    const char* opened;  // "" = refused
  };
  const Case cases[] = {
      {"http://kestrune.example/quest2", "http://kestrune.example/quest2"},
      {"HTTPS://kestrune.example/a?b=c", "HTTPS://kestrune.example/a?b=c"},
      {"kestrune.example/quest2", "http://kestrune.example/quest2"},
      {"127.0.0.1:8080/page", "http://127.0.0.1:8080/page"},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"intent://scan#Intent;end", ""},
      {"http:///no-host", ""},
      {"http://a.example/x y", ""},
      {"http://a.example/\n--help", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SimulatedPlatform::webAddress(c.link), c.opened) << c.link;

  std::vector<std::string> opened;
  kst::TempDir dir;
  platform::SimulatedPlatformOptions o;
  o.dataDir = dir.path();
  o.urlOpener = [&](const std::string& url) { opened.push_back(url); };
  platform::registerSimulatedPlatform(o);
  auto open = [](const std::string& url) {
    ke::context().bridge().call(platform::kCommonFunctionClass, "openUrl", "(Ljava/lang/String;Z)V",
                                {url, false});
  };
  open("http://kestrune.example/golem");
  open("http://javascript:alert(1)");  // an http address with an odd host: the browser copes
  open("file:///etc/passwd");
  open("http://x.example/a;touch /tmp/x");
  SimulatedPlatform::current().uninstall();
  EXPECT_EQ(opened,
            (std::vector<std::string>{"http://kestrune.example/golem", "http://javascript:alert(1)"}));
}

}  // namespace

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

// The rule is tested twice: first as a plain function from link to address, then through the
// bridge, with a recorder in place of the browser.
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
  // The opener holds a reference to the local list, which is why the platform is uninstalled
  // before the test ends.
  o.urlOpener = [&](const std::string& url) { opened.push_back(url); };
  platform::registerSimulatedPlatform(o);
  auto open = [](const std::string& url) {
    BridgeMethods::call(ke::context().bridge(), "openUrl", {url, false});
  };
  open("http://kestrune.example/golem");
  open("http://javascript:alert(1)");  // an http address with an odd host: the browser copes
  open("file:///etc/passwd");
  open("http://x.example/a;touch /tmp/x");
  SimulatedPlatform::current().uninstall();
  // Two of the four links arrive, in the order of the calls. The file address and the one with a
  // blank never get to the opener.
  EXPECT_EQ(opened,
            (std::vector<std::string>{"http://kestrune.example/golem", "http://javascript:alert(1)"}));
}

}  // namespace

namespace {

// Registers the platform anew for each test and records opened links in opened_. The opener keeps
// a pointer to the fixture, so TearDown has to uninstall it while the fixture still lives.
class SimulatedDialogAd : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SimulatedPlatformOptions o;
    o.dataDir = dir_.path();
    o.urlOpener = [this](const std::string& url) { opened_.push_back(url); };
    platform::registerSimulatedPlatform(o);
    SimulatedPlatform::current().setVisibleArea({0, 0}, {640, 1136});
  }
  void TearDown() override { SimulatedPlatform::current().uninstall(); }
  // The texts go in the order title, message, cancel label, install label, link. The link has no
  // scheme, so the address opened later shows that it passed through webAddress.
  static void show() {
    BridgeMethods::call(
        ke::context().bridge(), "showDialogAds",
        {std::string("お知らせ"), std::string("Kestrune Quest II is out"), std::string("キャンセル"),
         std::string("インストール"), std::string("kestrune.example/quest2")});
  }
  // Keeps the panel list in a static, so the returned pointer outlives the call. The next call
  // replaces the list, and pointers from earlier calls must not be used after it.
  static const platform::Panel* dialog() {
    static std::vector<platform::Panel> last;
    last = SimulatedPlatform::current().panels();
    for (const auto& p : last)
      if (p.id == "dialog") return &p;
    return nullptr;
  }
  kst::TempDir dir_;
  std::vector<std::string> opened_;
};

TEST_F(SimulatedDialogAd, CancelClosesInstallOpensTheLinkAndElsewhereNothingHappens) {
  show();
  const platform::Panel* d = dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->title, "お知らせ");
  EXPECT_EQ(d->detail, "Kestrune Quest II is out");
  ASSERT_EQ(d->buttons.size(), 2u);
  EXPECT_EQ(d->buttons[0].label, "キャンセル");
  EXPECT_EQ(d->buttons[1].label, "インストール");
  // Copied out because d goes stale with the next dialog(). The same rectangles serve for the
  // second dialog, which is laid out in the same place.
  const ke::Rect cancel = d->buttonRect(d->buttons[0]), install = d->buttonRect(d->buttons[1]);
  EXPECT_LT(cancel.maxX(), install.minX()) << "cancel on the left, install on the right";

  // This point is inside the 640 x 1136 area but on neither button: the tap counts as taken, yet
  // the dialog stays.
  EXPECT_TRUE(SimulatedPlatform::current().handleTap({320, 900})) << "the dialog is modal";
  ASSERT_NE(dialog(), nullptr);
  EXPECT_TRUE(SimulatedPlatform::current().handleTap({cancel.midX(), cancel.midY()}));
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_TRUE(opened_.empty());

  show();
  EXPECT_TRUE(SimulatedPlatform::current().handleTap({install.midX(), install.midY()}));
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(opened_, (std::vector<std::string>{"http://kestrune.example/quest2"}));

  show();
  EXPECT_TRUE(SimulatedPlatform::current().handleBackKey()) << "the back key cancels it";
  EXPECT_EQ(dialog(), nullptr);
  // Still the one link from the install tap, so the back key opened nothing.
  EXPECT_EQ(opened_.size(), 1u);
}

}  // namespace

/*
 * Checks that the overlay node hangs on whichever scene runs and holds one child for each panel of
 * the simulated platform. A bridge call or an ad plugin creates a panel in the simulator, follow()
 * then brings the overlay up to date, and the runner's frame draws it. Runner, simulator and
 * overlay are shared by the whole process, so each test starts with a reset and a fresh
 * registration and ends with detach, uninstall and reset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PanelOverlay.h"
#include "SimulatedPlatform.h"
#include "engine/app/SceneRunner.h"
#include "engine/scene/Scene.h"
#include "engine/services/PlatformBridge.h"
#include "engine/widgets/Label.h"

namespace {

TEST(PanelOverlay, FollowsTheRunningSceneAndShowsEveryPanel) {
  auto& runner = ke::context().runner();
  runner.reset();
  platform::SimulatedPlatformOptions o;
  o.dataDir = testing::TempDir();
  platform::registerSimulatedPlatform(o);
  auto& sim = platform::SimulatedPlatform::current();
  auto& overlay = platform::PanelOverlay::current();

  ke::Scene* first = ke::Scene::create();
  runner.runFirstScene(first);
  overlay.follow();
  EXPECT_EQ(overlay.parent(), first);
  EXPECT_EQ(overlay.childCount(), 0u);

  // Two panels from two sources, a banner through its plugin and an interstitial through the
  // bridge, must land in the same overlay.
  ke::AdsPlugin* admob = ke::context().ads().load("AdsAdmob");
  ASSERT_NE(admob, nullptr);
  admob->showAds({}, ke::AdsPosition::Bottom);
  BridgeMethods::call(ke::context().bridge(), "showNendInterstitial");
  overlay.follow();
  EXPECT_EQ(overlay.panelCount(), 2);
  EXPECT_EQ(overlay.childCount(), 2u);
  runner.frame(1.0f / 60);  // draws with the panels in place

  ke::Scene* second = ke::Scene::create();
  // The transition takes 0.3 s, 18 frames at 1/60 s; the 30 frames below run 0.5 s, so it is over
  // when the parent is checked.
  runner.replaceScene(second, 0.3f);
  for (int i = 0; i < 30; ++i) {
    overlay.follow();
    runner.frame(1.0f / 60);
  }
  overlay.follow();
  EXPECT_EQ(runner.runningScene(), second);
  EXPECT_EQ(overlay.parent(), second);
  EXPECT_EQ(overlay.childCount(), 2u);

  // Only the interstitial goes; the banner at the bottom stays and is the one child left.
  EXPECT_TRUE(sim.handleTap({10, 500}));  // closes the interstitial
  overlay.follow();
  EXPECT_EQ(overlay.childCount(), 1u);

  overlay.detach();
  sim.uninstall();
  runner.reset();
}

// A full-screen interstitial's title keeps a tenth of the screen free on either side, however long
// the network's name makes it.
TEST(PanelOverlay, AnInterstitialsTitleKeepsClearOfTheScreensEdges) {
  auto& runner = ke::context().runner();
  runner.reset();
  platform::SimulatedPlatformOptions o;
  o.dataDir = testing::TempDir();
  platform::registerSimulatedPlatform(o);
  auto& sim = platform::SimulatedPlatform::current();
  sim.setVisibleArea({0, 0}, {640, 960});
  auto& overlay = platform::PanelOverlay::current();
  runner.runFirstScene(ke::Scene::create());
  BridgeMethods::call(ke::context().bridge(), "showPlayHaven",
                      {std::string("token"), std::string("secret"), std::string("kestruneads")});
  overlay.follow();
  ASSERT_EQ(overlay.panelCount(), 1);
  const ke::Label* title = nullptr;
  // A std::function and not a plain lambda, because the search calls itself by name. It walks the
  // whole tree, and a later match replaces an earlier one.
  std::function<void(const ke::Node*)> find = [&](const ke::Node* n) {
    if (const auto* label = dynamic_cast<const ke::Label*>(n);
        label && label->string().find("interstitial") != std::string::npos)
      title = label;
    for (const ke::Node* c : n->children()) find(c);
  };
  find(&overlay);
  ASSERT_NE(title, nullptr);
  // Both ends are taken to world space, so scaling or offsets of the parents count. A tenth of 640
  // is 64, which leaves 64 to 576; the half unit allows for rounding.
  const ke::Vec2 left = title->convertToWorldSpace({0, 0});
  const ke::Vec2 right = title->convertToWorldSpace({title->contentSize().width, 0});
  EXPECT_GE(left.x, 64 - 0.5f) << title->string();
  EXPECT_LE(right.x, 576 + 0.5f) << title->string();
  overlay.detach();
  sim.uninstall();
  runner.reset();
}

}  // namespace

#include <gtest/gtest.h>

#include "PanelOverlay.h"
#include "SimulatedPlatform.h"
#include "engine/app/SceneRunner.h"
#include "engine/scene/Scene.h"
#include "engine/services/PlatformBridge.h"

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

  ke::AdsPlugin* admob = ke::context().ads().load("AdsAdmob");
  ASSERT_NE(admob, nullptr);
  admob->showAds({}, ke::AdsPosition::Bottom);
  BridgeMethods::call(ke::context().bridge(), "showNendInterstitial");
  overlay.follow();
  EXPECT_EQ(overlay.panelCount(), 2);
  EXPECT_EQ(overlay.childCount(), 2u);
  runner.frame(1.0f / 60);  // draws with the panels in place

  ke::Scene* second = ke::Scene::create();
  runner.replaceScene(second, 0.3f);
  for (int i = 0; i < 30; ++i) {
    overlay.follow();
    runner.frame(1.0f / 60);
  }
  overlay.follow();
  EXPECT_EQ(runner.runningScene(), second);
  EXPECT_EQ(overlay.parent(), second);
  EXPECT_EQ(overlay.childCount(), 2u);

  EXPECT_TRUE(sim.handleTap({10, 500}));  // closes the interstitial
  overlay.follow();
  EXPECT_EQ(overlay.childCount(), 1u);

  overlay.detach();
  sim.uninstall();
  runner.reset();
}

}  // namespace

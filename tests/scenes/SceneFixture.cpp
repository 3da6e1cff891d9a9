/*
 * Collects the engine's log lines in logLines for each test, over a fresh first-launch state, and
 * lets tests search them. The sink goes in before startFresh, so that call's lines count too.
 */
#include "SceneFixture.h"

#include "engine/base/Log.h"

void SceneTest::SetUp() {
  GameFixture::SetUp();
  ke::setLogSink([this](const std::string& line) { logLines.push_back(line); });
  startFresh();
  Game& g = game();
  g.launchInterstitialShown = false;
  g.fromLaunch = true;
}

void SceneTest::TearDown() {
  GameFixture::TearDown();
  ke::setLogSink(nullptr);
}

bool SceneTest::logged(const std::string& part) const {
  for (const std::string& line : logLines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

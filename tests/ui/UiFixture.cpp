/*
 * Builds UI tests on the game fixture, choosing the shot renderer before startFresh() runs.
 */
#include "UiFixture.h"

#include "Shots.h"
#include "engine/services/SettingsStore.h"

void UiTest::SetUp() {
  GameFixture::SetUp();
  shots::useRenderer();
  startFresh();
}

void UiTest::freshInstall() {
  // Static, so the number keeps rising across tests and no call reuses a store name.
  static int generation = 0;
  ke::reopenStore(dataDir + "/settings-" + std::to_string(++generation) + ".sqlite");
  startFresh();
}

void UiTest::shot(const std::string& name) { shots::shot(name); }

#pragma once
// The game's side of the web page (page/page.js, reached as Module.kestrunePage): what a phone's
// platform side does, done by the browser.
//
//   - sharing: the browser's share sheet with the screenshot where it can share files, else the
//     picture is downloaded (the simulated share panel only when there is no page);
//   - reminders: the browser's notifications when the player allowed them, else only logged;
//   - the saved game to a file (a JSON download) and from a file: a file chosen on the page is
//     kept by the page, the page starts again, and the game, not yet running, takes it in
//     (applyPendingImport) - the same import as the desktop's --import-save, with its checks and
//     its backup of the game it replaces;
//   - the first drawn frame, which ends the page's loading screen;
//   - the running scene's node tree as JSON (the scene inspector), for engineers and tests.
#include <string>

#include "SimulatedPlatform.h"

namespace platform::web {

// Sharing and reminders through the page, for GameSession::installPlatform.
PlatformServices pageServices();

// Before the game's launch, with the data folder's store open: a saved game chosen on the page
// replaces the store's (or is refused, the store unchanged); the page is told which.
void applyPendingImport();

// After the first frame is drawn: the page's loading screen goes.
void firstFrameDrawn();
// The game cannot start in this browser: the loading screen stays and says why.
void cannotStart(const std::string& why);

}  // namespace platform::web

// Called by the page (its menu): the running game's save as a file download.
extern "C" void kestrune_page_export();
// Called by the page: the running scene's node tree as JSON, handed to the page (scene()).
extern "C" void kestrune_page_scene_dump();

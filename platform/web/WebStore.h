#pragma once
// The web shell's store: the same SQLite store as the desktop's, on the page's file system, whose
// folder (/kestrune) emscripten copies into IndexedDB - asynchronously, after the set returned. So
// that a set is kept once it returned, every commit is also written at once to a journal in the
// browser's localStorage (ke::StoreJournal), replayed into the store at the next start; a copy into
// IndexedDB that holds a journal entry lets it go. A browser that refuses both (private mode, a
// full quota) is told to the player by the health banner: "progress is not saved". A second tab of
// the game plays without saving (the banner says so), so that it never undoes the first tab's saves.
namespace platform::web {

// After the data folder's store is open and before the game loads: replays the journal and
// listens to the store's commits.
void startWebStore();
// Asks for a copy into IndexedDB now (the page is being hidden) instead of a little later.
void persistNow();

}  // namespace platform::web

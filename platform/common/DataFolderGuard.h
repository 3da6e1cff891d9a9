#pragma once
// What the shells check about a data folder before a game plays in it or a mode empties it.
#include <memory>
#include <string>

#include "engine/services/SettingsStore.h"

namespace platform {

// True when the context's store is this process's to write. False, after one line on standard
// error starting with `shell`, when another game holds its folder: the second game is told so
// and does not start (the first one's saves are never undone).
//
// Also false when the store holds a game played under another tuning of the formulas than the
// one in use (Tuning::kStoreMark): the game never loads a save of the balance lab, and a tuned
// game never plays on a save of the game. A fresh store is marked with the tuning in use.
bool storeIsOurs(const char* shell);

// Whether the store's tuning mark is the tuning in use; false with `why` (one sentence naming
// `dir`) when not.
bool tuningMatches(ke::SettingsStore& store, const std::string& dir, std::string& why);

// Makes `dir` a folder for a first start, as the modes that start from nothing want it: a missing
// folder is made; a folder that holds nothing but a saved game (the store and what the game
// writes beside it) is emptied of exactly those files. Anything else there - another file, a
// folder, a backup, a damaged store kept aside - refuses the folder untouched, as does a game
// playing in it. False with `error` (one sentence naming the folder) when refused. On success
// `claim` holds the folder's lock; keep it until the store there is open, so no game starts in
// the folder in between.
bool prepareFreshDataFolder(const std::string& dir, std::unique_ptr<ke::SettingsStore::Claim>& claim,
                            std::string& error);

// Whether a file of that name in a data folder is one the game writes and may write again.
bool isGameWrittenFile(const std::string& name);

}  // namespace platform

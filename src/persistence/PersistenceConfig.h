#pragma once
// The two secrets of the value store: the cipher key K and the missing-value sentinel S. Both are
// configuration values (never literals at the call sites, never logged). Each is up to 16 ASCII
// characters; the shipped defaults have 11.
#include <string>

// The key every stored game value is encrypted with.
const std::string& persistenceStoreKey();
// The text that marks "no value": an absent key decrypts to it, and any value equal to it is
// read as missing. It must differ from every value the game stores (they are all numbers).
const std::string& persistenceMissingSentinel();

// Both come from ke::Config ("store.key", "store.sentinel"), read at each use. This replaces them
// for the rest of the process (tests, a shell). A value that is empty, longer than
// 16 bytes or not printable ASCII is refused: the current value stays and one line is logged.
void setPersistenceSecrets(const std::string& storeKey, const std::string& missingSentinel);

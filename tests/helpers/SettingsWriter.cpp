// Writes numbered values into a settings store as fast as it can and reports each one whose
// flush returned by writing its number (8 bytes) to standard output. Runs until killed.
// Usage: settings_writer STORE_PATH ROUND
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/services/SettingsStore.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  ke::SettingsStore store(argv[1]);
  const std::string round = argv[2];
  for (int64_t i = 0;; ++i) {
    const std::string key = "r" + round + "_" + std::to_string(i);
    store.setString(key, "value-" + std::to_string(i * 7919));
    store.setInt64("last_" + round, i);
    store.flush();
    if (::write(STDOUT_FILENO, &i, sizeof i) != sizeof i) return 3;
  }
}

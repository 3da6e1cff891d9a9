// The localized text file as the game reads it: any bytes, any length, any line ends.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "persistence/LocalizedString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> table;
  parseLocalizedText(text, table);
  for (const auto& [key, value] : table) {
    // Keys never span lines, and no entry ever comes from a commented line.
    if (key.find('\n') != std::string::npos) std::abort();
    if (value.find("//") != std::string::npos || key.find("//") != std::string::npos) std::abort();
  }

  LocalizedStringTable lookup([&]() -> std::optional<std::string> { return text; });
  const char* probe = "APP_NAME";
  const char* got = lookup.lookup(probe);
  auto it = table.find(probe);
  // Values are handed out as C texts, so a NUL byte inside one ends it there.
  if (it == table.end() ? got != probe : std::strcmp(it->second.c_str(), got) != 0) std::abort();
  if (!table.empty() && table.begin()->first.find('\0') == std::string::npos) {
    const char* first = lookup.lookup(table.begin()->first.c_str());
    if (std::strcmp(table.begin()->second.c_str(), first) != 0) std::abort();
  }
  return 0;
}

// Writes the committed anchors of the growth chains (src/core/GrowthTable.cpp): every chain of
// the hero and the companions walked from its base to the top level, its value kept at every
// anchor level. Run it after a change to a growth factor or a base value:
//
//   kestrune-growth-table src/core/GrowthTable.cpp
//
// (the build's target growth-table does that and formats the file). The core tests walk the
// chains again and refuse a table that differs in any digit.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/GrowthCache.h"

namespace {

const char* chainName(int c) {
  static const char* const kHero[3] = {"hero hit points", "hero attack", "hero price"};
  static const char* const kSoldier[3] = {"hit points", "attack", "price"};
  static std::string name;
  if (c < 3) return kHero[c];
  const int j = (c - 3) % JOB_COUNT;
  name = "companion " + std::to_string(j) + " " + kSoldier[(c - 3) / JOB_COUNT];
  return name.c_str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrune-growth-table OUTPUT.cpp\n");
    return 2;
  }
  TrillionNumber::init();
  const std::vector<GrowthChainStart> starts = growth_table::chains();
  std::string out =
      "// The values of the hero's and the companions' growth chains at every 10 000th level, walked\n"
      "// from their bases by tools/growthtable (do not edit; regenerate with the build's target\n"
      "// growth-table). A core test walks them again.\n"
      "#include \"core/GrowthCache.h\"\n\n"
      "// NOLINTBEGIN\n"
      "const char* const growth_table::kDigits[growth_table::kChains][growth_table::kAnchors] = {\n";
  for (int c = 0; c < growth_table::kChains; ++c) {
    const GrowthChainStart& chain = starts[static_cast<size_t>(c)];
    out += "    {\n        // ";
    out += chainName(c);
    out += "\n";
    TrillionNumber v = chain.start;
    int level = chain.startLevel;
    for (int k = 1; k <= growth_table::kAnchors; ++k) {
      v = growPlain(v, level, k * growth_table::kAnchorEvery, chain.kind);
      level = k * growth_table::kAnchorEvery;
      out += "        \"" + v.toNumString() + "\",\n";
    }
    out += "    },\n";
  }
  out += "};\n// NOLINTEND\n";
  char print[64];
  std::snprintf(print, sizeof print, "0x%016llxull",
                static_cast<unsigned long long>(growth_table::factorPrint()));
  out += "\nconst uint64_t growth_table::kFactorPrint = " + std::string(print) + ";\n";
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << out;
  if (!file.good()) {
    std::fprintf(stderr, "kestrune-growth-table: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

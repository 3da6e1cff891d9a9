// The window's command line as its program answers it (the parser itself is the shells' one, tested
// with platform/common).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// What `kestrune ARGS` prints on its standard output.
std::string output(const std::string& args) {
  std::string text;
  if (FILE* p = popen(("'" KESTRUNE_DESKTOP "' " + args + " 2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
    pclose(p);
  }
  return text;
}

// The help text is the installed manual page too: it names nothing an install lacks (the source
// tree's scripts), and it lists the flags of the launchers with their ranges.
TEST(DesktopOptions, TheHelpNamesNoScriptOfTheSourceTree) {
  const std::string usage = output("--help");
  EXPECT_NE(usage.find("--ads-demo"), std::string::npos) << usage;
  EXPECT_NE(usage.find("--tower N (0-4)"), std::string::npos) << usage;
  EXPECT_EQ(usage.find("./run"), std::string::npos) << usage;
  EXPECT_EQ(usage.find("./test"), std::string::npos) << usage;
}

}  // namespace

// The web shell's flags come from the page address's query: the same words, read by the same
// parser as any command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QueryArgs.h"
#include "ShellOptions.h"

namespace {

using Args = std::vector<std::string>;

TEST(QueryArgs, QueryPairsBecomeFlagsAndValues) {
  struct Case {
    const char* query;
    Args args;
  } cases[] = {
      {"", {}},
      {"?", {}},
      {"?tower=4&lang=ja", {"--tower", "4", "--lang", "ja"}},
      {"tablet&mute", {"--tablet", "--mute"}},          // a name alone is a switch
      {"coins=", {"--coins", ""}},                      // an empty value stays empty (the parser refuses it)
      {"a=1&&=2&b=x%3Dy", {"--a", "1", "--b", "x=y"}},  // empty pairs and names are left out
      {"data-dir=%2Fkestrune%2Fa+b", {"--data-dir", "/kestrune/a b"}},
      {"name=%E5%8B%87%E8%80%85", {"--name", "勇者"}},  // UTF-8 escapes
      {"x=%zz&y=%4", {"--x", "%zz", "--y", "%4"}},      // broken escapes stay as written
      {"tower=1#frame=3", {"--tower", "1"}},            // the fragment is not part of the query
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(platform::queryToArgs(c.query), c.args);
  }
}

struct WebLikeOptions : platform::ShellOptions {
  WebLikeOptions() : ShellOptions("test") {}
};

bool parseQuery(const std::string& query, WebLikeOptions& o, std::string& error) {
  Args words = platform::queryToArgs(query);
  std::vector<char*> argv{const_cast<char*>("shell")};
  for (auto& w : words) argv.push_back(w.data());
  return platform::parseShellArgs(static_cast<int>(argv.size()), argv.data(), o, {}, nullptr, error);
}

TEST(QueryArgs, TheShellParserReadsAndRefusesThemAsFromACommandLine) {
  WebLikeOptions o;
  std::string error;
  ASSERT_TRUE(parseQuery("?tower=4&lang=ja&tablet&seed=3&clock=1700000000", o, error)) << error;
  EXPECT_EQ(o.getInt("tower", -1), 4);
  EXPECT_EQ(o.language, "ja");
  EXPECT_TRUE(o.tablet);
  EXPECT_EQ(o.getInt("clock", 0), 1700000000);
  for (const char* bad : {"tower=5", "tower=", "lang=fr", "nonsense=1", "size=10x10"}) {
    WebLikeOptions refused;
    EXPECT_FALSE(parseQuery(bad, refused, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

}  // namespace

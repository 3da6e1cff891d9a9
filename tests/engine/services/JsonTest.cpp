#include <gtest/gtest.h>

#include <string>

#include "engine/services/Json.h"

namespace {

using ke::JsonDocument;

TEST(Json, ReadsMembersByNameWithTypeChecks) {
  auto doc = JsonDocument::parse(R"({
    "USERID": 42, "name": "勇者", "ratio": "50", "neg": -7, "f": 1.5, "flag": true, "nil": null,
    "HOUSEAD": {"URL_SCHEME": "kestrune2://", "FREQUENCY": 30},
    "list": [1, "two"], "huge": 18446744073709551615
  })");
  ASSERT_TRUE(doc.has_value());
  ke::JsonValue root = doc->root();
  EXPECT_EQ(root.getInt("USERID"), 42);
  EXPECT_EQ(root.getInt("neg"), -7);
  EXPECT_EQ(root.getString("name"), "勇者");
  EXPECT_EQ(root.getBool("flag"), true);

  // Wrong types read as absent, never converted.
  struct Case {
    const char* name;
    bool hasString, hasInt;
  } cases[] = {
      {"USERID", false, true}, {"name", true, false},     {"ratio", true, false},    {"f", false, false},
      {"flag", false, false},  {"nil", false, false},     {"HOUSEAD", false, false}, {"list", false, false},
      {"huge", false, false},  {"missing", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(root.getString(c.name).has_value(), c.hasString);
    EXPECT_EQ(root.getInt(c.name).has_value(), c.hasInt);
  }

  ke::JsonValue house = root.member("HOUSEAD");
  EXPECT_TRUE(house.isObject());
  EXPECT_EQ(house.getString("URL_SCHEME"), "kestrune2://");
  EXPECT_EQ(house.getInt("FREQUENCY"), 30);
  EXPECT_FALSE(root.member("missing").member("deeper").getInt("x").has_value());
  EXPECT_FALSE(root.member("name").hasMember("x"));
  EXPECT_EQ(root.member("list").size(), 2u);
  EXPECT_EQ(root.member("list").at(1).asString(), "two");
  EXPECT_FALSE(root.member("list").at(2).isPresent());
}

TEST(Json, MalformedOrHostileTextGivesNoDocument) {
  const std::string deep(100000, '[');
  const std::string deepClosed = std::string(300, '[') + std::string(300, ']');
  std::string within = std::string(200, '[') + std::string(200, ']');
  const char* bad[] = {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\":1} trailing", "\xff\xfe{}", "{'a':1}"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(JsonDocument::parse(text).has_value());
  }
  EXPECT_FALSE(JsonDocument::parse(deep).has_value());
  EXPECT_FALSE(JsonDocument::parse(deepClosed).has_value());
  EXPECT_TRUE(JsonDocument::parse(within).has_value());
  // Brackets inside strings do not count as nesting.
  EXPECT_TRUE(JsonDocument::parse("{\"s\":\"" + deep + "\"}").has_value());
  // Embedded zero bytes end nothing early: the text is malformed as a whole.
  EXPECT_FALSE(JsonDocument::parse(std::string("{\"a\":1}\0{", 9)).has_value());
}

TEST(Json, NonObjectRootsAnswerAbsentForMembers) {
  for (const char* text : {"[1,2]", "\"text\"", "12", "null"}) {
    SCOPED_TRACE(text);
    auto doc = JsonDocument::parse(text);
    ASSERT_TRUE(doc.has_value());
    EXPECT_FALSE(doc->root().hasMember("USERID"));
    EXPECT_FALSE(doc->root().getInt("USERID").has_value());
  }
}

}  // namespace

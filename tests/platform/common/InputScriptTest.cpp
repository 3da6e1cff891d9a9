/*
 * Feeds the input-script parser good and bad texts and checks that it yields either a list of
 * events in file order or nothing plus a message that names the place. The first two tests hand
 * the text straight to the parser, with "in.txt" as the name its messages carry. The last one goes
 * through the disk, where a missing file or a folder must fail in the same manner. On success the
 * result tests true and is dereferenced; on failure the reason stands in the error string passed
 * in.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "InputScript.h"
#include "TestSupport.h"

namespace {

using platform::InputEvent;
using Kind = platform::InputEvent::Kind;

TEST(InputScript, EventsComeInTheirOrderWithTheirFramesAndPoints) {
  const std::string text =
      "# a hold, a drag that ends in a cancel, and the back key\n"
      "\n"
      "30 down 560,180\r\n"
      "150 up 560.5,180\n"
      "  200   down  320,300  \n"
      "200 move 320,-12.25\n"
      "230 cancel\n"
      "230 back\n";
  std::string error;
  const auto events = platform::parseInputScript(text, "in.txt", error);
  ASSERT_TRUE(events) << error;
  // A cancel names no point in the text but is expected at the last one, 320,-12.25 from the move
  // before it; back carries 0,0.
  struct Want {
    int frame;
    Kind kind;
    float x, y;
    int line;
  } want[] = {{30, Kind::Down, 560, 180, 3},        {150, Kind::Up, 560.5f, 180, 4},
              {200, Kind::Down, 320, 300, 5},       {200, Kind::Move, 320, -12.25f, 6},
              {230, Kind::Cancel, 320, -12.25f, 7}, {230, Kind::Back, 0, 0, 8}};
  // Stops the test here on a wrong count, since the loop indexes want by the events' own size.
  ASSERT_EQ(events->size(), std::size(want));
  for (size_t i = 0; i < events->size(); ++i) {
    const InputEvent& e = (*events)[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(e.frame, want[i].frame);
    EXPECT_EQ(e.kind, want[i].kind);
    EXPECT_FLOAT_EQ(e.at.x, want[i].x);
    EXPECT_FLOAT_EQ(e.at.y, want[i].y);
    EXPECT_EQ(e.line, want[i].line);
  }
}

TEST(InputScript, ABadLineRefusesTheFileAndIsNamed) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"10 down 1,2\nx up 1,2\n", "in.txt:2: \"x\" is no frame number"},
      {"0 back\n", "in.txt:1: \"0\" is no frame number"},
      {"-5 back\n", "in.txt:1: \"-5\" is no frame number"},
      {"100000001 back\n", "in.txt:1: \"100000001\" is no frame number"},
      {"10\n", "in.txt:1: an event follows the frame"},
      {"10 press 1,2\n", "in.txt:1: \"press\" is no event"},
      {"10 down\n", "in.txt:1: down wants one design point X,Y"},
      {"10 down 1;2\n", "in.txt:1: down wants one design point X,Y"},
      {"10 down 1,2,3\n", "in.txt:1: down wants one design point X,Y"},
      {"10 down nan,2\n", "in.txt:1: down wants one design point X,Y"},
      {"10 down 1,2 extra\n", "in.txt:1: down wants one design point X,Y"},
      {"10 back 1,2\n", "in.txt:1: back takes no point"},
      {"# only a comment\n10 move 1,2\n", "in.txt:2: move without a finger down"},
      {"10 down 1,2\n11 up 1,2\n12 up 1,2\n", "in.txt:3: up without a finger down"},
      {"10 cancel\n", "in.txt:1: cancel without a finger down"},
      {"10 down 1,2\n20 down 3,4\n", "in.txt:2: down while the finger is still down"},
      {"20 back\n10 back\n", "in.txt:2: frame 10 comes after frame 20"},
      {"", "in.txt: no events"},
      {"# nothing\n\n", "in.txt: no events"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(platform::parseInputScript(c.text, "in.txt", error));
    // rfind from position 0 can match only at the start, so this compares a prefix and the message
    // may go on after it.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

TEST(InputScript, AFileThatCannotBeReadIsAnError) {
  kst::TempDir dir;
  std::string error;
  EXPECT_FALSE(platform::readInputScript(dir.file("missing.txt"), error));
  EXPECT_EQ(error, dir.file("missing.txt") + ": no such file");
  EXPECT_FALSE(platform::readInputScript(dir.path(), error)) << "a folder";
  // The unnamed stream is destroyed at the end of this statement, which writes the line out and
  // closes the file before it is read.
  std::ofstream(dir.file("ok.txt")) << "5 back\n";
  const auto events = platform::readInputScript(dir.file("ok.txt"), error);
  ASSERT_TRUE(events) << error;
  EXPECT_EQ(events->size(), 1u);
}

}  // namespace

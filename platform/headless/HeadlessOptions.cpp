// The headless shell's command line: the mode, the common flags of every shell, its own flags, and
// the declared flags of the modes and launchers, all read by the shells' one parser.
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "HeadlessMode.h"
#include "StrictNumber.h"

namespace headless {

namespace {

// Fits an int with room to spare, so the casts below and a later frame + 1 cannot overflow.
constexpr int64_t kMostFrames = 100000000;

// "1,30,60": frame numbers from 0 to kMostFrames.
bool parseFrameList(const std::string& text, std::vector<int>& out) {
  // Collected apart and appended only once the whole text has parsed: a bad item leaves the
  // caller's list as it was, and a repeated flag adds to the earlier one.
  std::vector<int> frames;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view part =
        std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int64_t n = 0;
    if (!platform::parseWholeNumber(part, 0, kMostFrames, n)) return false;
    frames.push_back(static_cast<int>(n));
    // The last item has no comma after it. For "1,30" the parts are "1" (start 0, comma 1) and
    // "30" (start 2, no comma).
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  out.insert(out.end(), frames.begin(), frames.end());
  return true;
}

// A design coordinate: a finite number of the size of a big screen at most.
bool parseCoordinate(std::string_view text, float& out) {
  double d = 0;
  if (!platform::parseDecimalNumber(text, -100000, 100000, false, d)) return false;
  out = static_cast<float>(d);
  return true;
}

// "F:X,Y;F:X,Y": taps at design points, frame F from 1.
bool parseTaps(const std::string& text, std::vector<Options::Tap>& out) {
  std::vector<Options::Tap> taps;
  size_t start = 0;
  // A closing semicolon is accepted, since start then equals the size and the loop ends; empty
  // text gets no tap and is refused below.
  while (start < text.size()) {
    const size_t end = text.find(';', start);
    const std::string_view part =
        std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t colon = part.find(':');
    const size_t comma = part.find(',');
    // The colon has to come before the comma, or the length comma - colon - 1 would wrap round. In
    // "12:30.5,40" they stand at 2 and 7, which gives frame 12, X "30.5" and Y "40".
    if (colon == std::string::npos || comma == std::string::npos || comma < colon) return false;
    int64_t frame = 0;
    Options::Tap tap;
    if (!platform::parseWholeNumber(part.substr(0, colon), 1, kMostFrames, frame) ||
        !parseCoordinate(part.substr(colon + 1, comma - colon - 1), tap.at.x) ||
        !parseCoordinate(part.substr(comma + 1), tap.at.y))
      return false;
    tap.frame = static_cast<int>(frame);
    taps.push_back(tap);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (taps.empty()) return false;
  out.insert(out.end(), taps.begin(), taps.end());
  return true;
}

}  // namespace

// A folder given with --data-dir wins and `name` is then ignored; otherwise an --out of "shots"
// gives "shots/data" by default.
std::string Options::dataFolder(const std::string& name) const {
  return dataDir.empty() ? (std::filesystem::path(outDir) / name).string() : dataDir;
}

int parseHeadlessArgs(int argc, char** argv, Options& o) {
  const std::vector<platform::OwnFlag> own = {
      {"out", true,
       [&o](const std::string& v, std::string&) {
         o.outDir = v;
         return true;
       }},
      {"frames", true,
       [&o](const std::string& v, std::string& error) {
         int64_t n = 0;
         if (platform::parseWholeNumber(v, 0, kMostFrames, n)) {
           o.frames = static_cast<int>(n);
           return true;
         }
         error = "--frames N (0-100000000): a whole number of frames, not \"" + v + "\"";
         return false;
       }},
      {"shots", true,
       [&o](const std::string& v, std::string& error) {
         if (parseFrameList(v, o.shots)) return true;
         error = "--shots wants frame numbers from 0 to 100000000 like 1,30,60, not \"" + v + "\"";
         return false;
       }},
      {"dump-scene", true,
       [&o](const std::string& v, std::string& error) {
         if (parseFrameList(v, o.dumpScene)) return true;
         error = "--dump-scene wants frame numbers from 0 to 100000000 like 1,30,60, not \"" + v + "\"";
         return false;
       }},
      {"draw-every-frame", false, [&o](const std::string&, std::string&) { return o.drawEveryFrame = true; }},
      {"taps", true,
       [&o](const std::string& v, std::string& error) {
         if (parseTaps(v, o.taps)) return true;
         error = "--taps wants FRAME:X,Y;FRAME:X,Y (design points, frames from 1), not \"" + v + "\"";
         return false;
       }},
      {"input", true,
       [&o](const std::string& v, std::string& error) {
         // The script is read while the flags are parsed, so a bad one ends as a usage error
         // before a mode runs. A second --input replaces the first, whereas --taps and --shots add
         // up.
         auto events = platform::readInputScript(v, error);
         if (!events) {
           error = "--input " + error;
           return false;
         }
         o.inputFile = v;
         o.input = std::move(*events);
         return true;
       }},
      {"strict-resources", false,
       [&o](const std::string&, std::string&) { return o.strictResources = true; }},
  };
  // Gets the words that are not flags. The first names the mode; later ones are accepted only if
  // --merge is already known when they arrive, so in "balance --merge A B C" A is the flag's value
  // and B and C become operands.
  auto mode = [&o](const std::string& word, std::string& error) {
    // "--merge DIR..." takes every folder that follows it.
    if (!o.mode.empty() && o.has("merge")) {
      o.operands.push_back(word);
      return true;
    }
    if (!o.mode.empty()) {
      error = "unexpected argument " + word;
      return false;
    }
    o.mode = word;
    return true;
  };
  std::string error;
  if (platform::parseShellArgs(argc, argv, o, own, mode, error)) return 0;
  std::fprintf(stderr, "kestrune-headless: %s (see --help)\n", error.c_str());
  return 2;
}

}  // namespace headless

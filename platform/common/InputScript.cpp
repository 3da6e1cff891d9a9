/*
 * Turns the text of an input script into a list of events, or refuses it whole with one message.
 * readInputScript loads a file under a size cap and passes the text to parseInputScript, which
 * splits each line into words, checks their form with the small parsers, and then checks the event
 * against the lines before it. What it remembers between lines is the last frame, whether a finger
 * is down and where that finger was.
 */
#include "InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

constexpr size_t kMaxScriptBytes = 16u * 1024u * 1024u;
constexpr long kMaxFrame = 100000000;  // as --frames
constexpr float kMaxCoordinate = 100000.0f;

bool parseFrame(const std::string& word, int& frame) {
  // Digits only, because strtol by itself would also take leading spaces, a sign or trailing text.
  if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  const long n = std::strtol(word.c_str(), nullptr, 10);
  if (errno != 0 || n < 1 || n > kMaxFrame) return false;
  frame = static_cast<int>(n);
  return true;
}

bool parseNumber(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  // strtof stops at the first character it cannot use, so "12px" leaves end on the p and is
  // refused. It does accept "nan" and "inf", which the finite test turns away.
  if (*end != '\0' || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
  out = v;
  return true;
}

bool parsePoint(const std::string& word, ke::Vec2& at) {
  const size_t comma = word.find(',');
  if (comma == std::string::npos) return false;
  // A second comma ends up in the y text, so "1,2,3" fails on "2,3"; a missing side is an empty
  // string and fails too.
  return parseNumber(word.substr(0, comma), at.x) && parseNumber(word.substr(comma + 1), at.y);
}

std::optional<InputEvent::Kind> kindNamed(const std::string& word) {
  using K = InputEvent::Kind;
  for (K k : {K::Down, K::Move, K::Up, K::Cancel, K::Back})
    if (word == InputEvent::kindName(k)) return k;
  return std::nullopt;
}

}  // namespace

const char* InputEvent::kindName(Kind kind) {
  switch (kind) {
    case Kind::Down:
      return "down";
    case Kind::Move:
      return "move";
    case Kind::Up:
      return "up";
    case Kind::Cancel:
      return "cancel";
    case Kind::Back:
      return "back";
  }
  return "?";
}

std::optional<std::vector<InputEvent>> parseInputScript(const std::string& text, const std::string& name,
                                                        std::string& error) {
  std::vector<InputEvent> events;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0, lastFrame = 1;
  bool fingerDown = false;
  ke::Vec2 finger;
  auto fail = [&](const std::string& why) {
    error = name + ":" + std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // A # counts as a comment only at the start of the first word; after an event it is an extra
    // word and the line is refused.
    if (w.empty() || w[0][0] == '#') continue;

    InputEvent e;
    e.line = lineNo;
    if (!parseFrame(w[0], e.frame)) return fail("\"" + w[0] + "\" is no frame number (1-100000000)");
    if (w.size() < 2) return fail("an event follows the frame: down, move, up, cancel or back");
    const auto kind = kindNamed(w[1]);
    if (!kind) return fail("\"" + w[1] + "\" is no event: down, move, up, cancel or back");
    e.kind = *kind;
    const bool point = e.kind == InputEvent::Kind::Down || e.kind == InputEvent::Kind::Move ||
                       e.kind == InputEvent::Kind::Up;
    if (point) {
      if (w.size() != 3 || !parsePoint(w[2], e.at))
        return fail(std::string(w[1]) + " wants one design point X,Y");
    } else if (w.size() != 2) {
      return fail(std::string(w[1]) + " takes no point");
    }
    // Equal frames pass, so several events can go in before the same frame, in the order of their
    // lines.
    if (e.frame < lastFrame)
      return fail("frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(lastFrame));
    lastFrame = e.frame;

    switch (e.kind) {
      case InputEvent::Kind::Down:
        if (fingerDown) return fail("down while the finger is still down");
        fingerDown = true;
        break;
      case InputEvent::Kind::Move:
      case InputEvent::Kind::Up:
      case InputEvent::Kind::Cancel:
        if (!fingerDown) return fail(std::string(w[1]) + " without a finger down");
        // A cancel line carries no point, so it takes the last one: after "201 move 320,400" it
        // lands at 320,400.
        if (e.kind == InputEvent::Kind::Cancel) e.at = finger;
        fingerDown = e.kind == InputEvent::Kind::Move;
        break;
      case InputEvent::Kind::Back:
        break;
    }
    if (point) finger = e.at;
    events.push_back(e);
  }
  // A script may end with the finger still down, but one of only blank lines and comments is
  // refused.
  if (events.empty()) {
    error = name + ": no events";
    return std::nullopt;
  }
  return events;
}

std::optional<std::vector<InputEvent>> readInputScript(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = path + ": no such file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::string text;
  char buf[65536];
  // The last block is usually short: read() then reports failure while gcount() still holds its
  // bytes, so both are tested.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
      error = path + ": larger than an input script can be (16 MB)";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  return parseInputScript(text, path, error);
}

}  // namespace platform

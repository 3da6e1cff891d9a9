#include "engine/base/OutsideText.h"

#include <cstdio>

namespace ke {
namespace {

// Length of the UTF-8 character starting at text[i] (1 for a byte that starts none).
size_t charLength(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 1;
  if (i + n > text.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return 1;
  return n;
}

// Appends the character text[i, i + n) escaped; `quotes` also escapes '"' and '\\'.
void appendEscaped(std::string& out, std::string_view text, size_t i, size_t n, bool quotes) {
  char buf[8];
  const auto c = static_cast<unsigned char>(text[i]);
  if (n == 1) {
    if (quotes && (c == '"' || c == '\\')) {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f || c >= 0x80) {
      // Controls, and bytes that start no character: never raw on a terminal.
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
    return;
  }
  const auto second = static_cast<unsigned char>(text[i + 1]);
  if (n == 2 && c == 0xc2 && second < 0xa0) {
    // U+0080..U+009F: the C1 controls (0x9b starts an escape sequence on many terminals).
    std::snprintf(buf, sizeof buf, "\\u%04x", second);
    out += buf;
    return;
  }
  out.append(text.substr(i, n));
}

}  // namespace

std::string cutText(std::string_view text, size_t maxChars) {
  size_t i = 0, chars = 0;
  while (i < text.size() && chars < maxChars) {
    i += charLength(text, i);
    ++chars;
  }
  if (i >= text.size()) return std::string(text);
  return std::string(text.substr(0, i)) + "...";
}

std::string quoted(std::string_view text, size_t maxChars) {
  std::string out = "\"";
  size_t i = 0, chars = 0;
  while (i < text.size() && chars < maxChars) {
    const size_t n = charLength(text, i);
    appendEscaped(out, text, i, n, true);
    i += n;
    ++chars;
  }
  out += '"';
  if (i < text.size()) out += "...";
  return out;
}

std::string escapeControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = charLength(text, i);
    const auto c = static_cast<unsigned char>(text[i]);
    if (n == 1 && c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      appendEscaped(out, text, i, n, false);
    }
    i += n;
  }
  return out;
}

}  // namespace ke

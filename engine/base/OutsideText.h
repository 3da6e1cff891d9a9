#pragma once
// Text that comes from outside the program (a server's answer, a link, a file) on its way into a
// log line or onto the screen.
#include <cstddef>
#include <string>
#include <string_view>

namespace ke {

// At most `maxChars` characters of UTF-8 text, cut at a character boundary, with "..." after a
// cut. A byte that starts no valid character counts as one character.
std::string cutText(std::string_view text, size_t maxChars);

// The text in double quotes, fit for one log line: quotes and backslashes escaped, line breaks
// and tabs as \n \r \t, every other control character (C0, DEL and the C1 range, which terminals
// read as escape sequences) as \xNN or \u00NN, and at most `maxChars` characters before "...".
std::string quoted(std::string_view text, size_t maxChars = 300);

// The same escapes without the quotes and without a cut: what the log applies to a whole line.
std::string escapeControls(std::string_view text);

}  // namespace ke

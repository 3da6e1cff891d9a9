#pragma once
// The platform log: single formatted lines at one level, to standard error on the desktop.
#include <functional>
#include <string>

namespace ke {

// printf-style; appends the newline itself. Control characters inside the line are escaped (see
// OutsideText.h); put outside text in with quoted() so a reader also sees where it ends.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Tests capture log lines through a sink; null restores standard error.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace ke

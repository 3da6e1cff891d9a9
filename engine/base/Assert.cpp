/*
 * Formats a failed check, logs it, and aborts when the fatal flag is set; otherwise control
 * returns to the caller.
 */
#include "engine/base/Assert.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"

namespace ke {
namespace {
#ifdef NDEBUG
bool g_fatal = false;
#else
bool g_fatal = true;
#endif
}  // namespace

bool assertionsFatal() { return g_fatal; }
void setAssertionsFatal(bool fatal) { g_fatal = fatal; }

void assertionFailed(const char* file, int line, const char* format, ...) {
  // Longer messages are cut to 511 characters and the terminator.
  char message[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  log("check failed: %s (%s:%d)", message, file, line);
  if (g_fatal) {
    std::fprintf(stderr, "check failed: %s (%s:%d)\n", message, file, line);
    std::abort();
  }
}

}  // namespace ke

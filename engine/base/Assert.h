#pragma once
// Checks of programming errors (a null child, a release too many, a call of an unlisted bridge
// method). A failed check always writes one log line; it then stops the process in debug builds
// and wherever checks were made fatal (the tests do this), so the mistake is seen where it is made.
// In a release build the caller goes on with its documented fallback. Bad input from outside (a
// damaged save, a missing picture) is never a failed check: it is logged and refused in every build.

namespace ke {

// True in debug builds; tests turn it on for every build.
bool assertionsFatal();
void setAssertionsFatal(bool fatal);

// Logs "check failed: <message> (<file>:<line>)" and stops when assertions are fatal.
void assertionFailed(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace ke

// KE_ASSERT(condition, "printf format", args...): true when the condition holds, so a caller can
// write `if (!KE_ASSERT(child, "addChild: no child")) return;` and go on in release builds.
#define KE_ASSERT(condition, ...) \
  (static_cast<bool>(condition) ? true : (::ke::assertionFailed(__FILE__, __LINE__, __VA_ARGS__), false))

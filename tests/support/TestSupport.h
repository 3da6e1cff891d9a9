#pragma once
// Small helpers shared by the service tests: a fresh folder per test and a log capture.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"

namespace kst {

// A new empty folder under the system temp folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Collects ke::log lines while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> lines() const;
  bool contains(const std::string& fragment) const;

 private:
  struct State;
  State* state_;
};

// Failed checks of programming errors only log while alive, as in a release build, so a test can
// check the fallback a release build takes (the tests' main makes them fatal otherwise).
class ReleaseBuildChecks {
 public:
  ReleaseBuildChecks() : was_(ke::assertionsFatal()) { ke::setAssertionsFatal(false); }
  ~ReleaseBuildChecks() { ke::setAssertionsFatal(was_); }
  ReleaseBuildChecks(const ReleaseBuildChecks&) = delete;
  ReleaseBuildChecks& operator=(const ReleaseBuildChecks&) = delete;

 private:
  bool was_;
};

}  // namespace kst

/*
 * Backs the two helpers with a mkdtemp folder and with a log sink that appends to a heap-allocated
 * State under its mutex.
 */
#include "TestSupport.h"

#include <stdlib.h>

#include <memory>
#include <mutex>

namespace kst {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kestrune-test-XXXXXX").string();
  // mkdtemp replaces the six X's in the string's own buffer and returns null on failure.
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

struct LogCapture::State {
  std::mutex mutex;
  std::vector<std::string> lines;
};

LogCapture::LogCapture() : state_(new State) {
  State* s = state_;
  ke::setLogSink([s](const std::string& line) {
    std::lock_guard<std::mutex> lock(s->mutex);
    s->lines.push_back(line);
  });
}

LogCapture::~LogCapture() {
  // The sink writes through a plain pointer to the state, so it is taken down before the state is
  // freed.
  ke::setLogSink(nullptr);
  delete state_;
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->lines;
}

bool LogCapture::contains(const std::string& fragment) const {
  // lines() returns a copy, so the search itself runs without holding the lock.
  for (const auto& l : lines())
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

}  // namespace kst

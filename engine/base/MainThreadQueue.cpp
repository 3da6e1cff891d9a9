/*
 * Producers append under a mutex, and drain() takes the whole list in one swap.
 */
#include "engine/base/MainThreadQueue.h"

namespace ke {

void MainThreadQueue::post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(fn));
}

void MainThreadQueue::drain() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    work.swap(queue_);
  }
  // The lock is already released, so a callback can post again without deadlock.
  for (auto& fn : work) fn();
}

size_t MainThreadQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size();
}

}  // namespace ke

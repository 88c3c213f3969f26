/*
 * Collects actions under a lock and runs them in posting order when runQueued is called.
 */
#include "adsdk/MainThreadExecutor.h"

#include <exception>

namespace adsdk {

void MainThreadExecutor::post(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

void MainThreadExecutor::runQueued(const std::function<void(const std::string&)>& failed) {
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    // Taken out so that actions run without the lock: one that posts another does not deadlock,
    // and the new one waits for the next call.
    running_.swap(queue_);
  }
  for (std::function<void()>& action : running_) {
    try {
      action();
    } catch (const std::exception& e) {
      if (failed) failed(e.what());
    }
  }
  running_.clear();
}

std::size_t MainThreadExecutor::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace adsdk

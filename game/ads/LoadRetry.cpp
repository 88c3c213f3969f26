/*
 * Turns a count of failures in a row into a due time that the owner polls.
 */
#include "ads/LoadRetry.h"

#include <algorithm>

namespace torvane {

bool LoadRetry::failed(double now) {
  ++failuresInRow_;
  if (failuresInRow_ == 1) return true;
  double wait = kFirstWait;
  // Failure 2 skips the loop and waits 2 s, failure 3 waits 4, and failure 6 reaches 32.
  for (int i = 2; i < failuresInRow_ && wait < kLongestWait; ++i) wait *= 2;
  waiting_ = true;
  dueAt_ = now + std::min(wait, kLongestWait);
  return false;
}

void LoadRetry::filled() {
  failuresInRow_ = 0;
  waiting_ = false;
}

bool LoadRetry::due(double now) {
  if (!waiting_ || now < dueAt_) return false;
  waiting_ = false;
  return true;
}

}  // namespace torvane

/*
 * Feeds one worker thread from a heap guarded by a single mutex. submit() adds entries from
 * whichever thread calls it, and run() takes the earliest due one and calls it with the mutex
 * released, so a job can submit more work. On the engine's clock, advanceTo() grants the worker a
 * turn and blocks until run() finds nothing more due and takes the grant back. In real time the
 * worker sleeps until the front entry's time instead.
 */
#include "AdNetwork.h"

#include <algorithm>
#include <exception>

namespace adsdk::detail {

AdNetwork::AdNetwork(std::uint64_t seed, std::function<void(const std::string&)> failed)
    : random_(seed), failed_(std::move(failed)) {
  thread_ = std::thread([this] { run(); });
}

AdNetwork::~AdNetwork() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // A job already running finishes first; those still queued are dropped without being run.
  thread_.join();
}

void AdNetwork::setRealTime(bool realTime) {
  {
    std::lock_guard lock(mutex_);
    realTime_ = realTime;
  }
  wake_.notify_all();
}

bool AdNetwork::realTime() const {
  std::lock_guard lock(mutex_);
  return realTime_;
}

double AdNetwork::wallClock() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void AdNetwork::submit(double due, Job job) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({due, nextSeq_++, std::move(job)});
    // Ordering by later() puts the earliest entry at the front, and the lower seq among equal
    // times.
    std::push_heap(jobs_.begin(), jobs_.end(), later);
    wake = realTime_;
  }
  // Engine-driven, the thread waits for advanceTo; in real time it may have to wake sooner.
  if (wake) wake_.notify_one();
}

void AdNetwork::advanceTo(double time) {
  std::unique_lock lock(mutex_);
  horizon_ = time;
  if (realTime_ || !dueLocked()) return;  // most frames: nothing is due, no hand-over
  granted_ = true;
  wake_.notify_one();
  caughtUp_.wait(lock, [this] { return !granted_ || stopping_; });
}

std::size_t AdNetwork::pendingJobs() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

bool AdNetwork::dueLocked() const {
  if (jobs_.empty()) return false;
  const double now = realTime_ ? wallClock() : horizon_;
  return jobs_.front().due <= now;
}

void AdNetwork::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if ((realTime_ || granted_) && dueLocked()) {
      std::pop_heap(jobs_.begin(), jobs_.end(), later);
      Entry entry = std::move(jobs_.back());
      jobs_.pop_back();
      lock.unlock();
      // The job is told its due time, not the moment it runs, so delays add up exactly: due at
      // 2.0, after(0.5) gives 2.5 even if the frame came at 2.1.
      Context context(*this, entry.due);
      try {
        entry.job(context);
      } catch (const std::exception& e) {
        if (failed_) failed_(e.what());
      }
      entry.job = nullptr;  // what it holds goes here, not under the lock
      lock.lock();
      continue;
    }
    // Reached only when nothing due is left, including work that this turn's jobs added within the
    // horizon.
    if (granted_) {
      granted_ = false;
      caughtUp_.notify_all();
    }
    if (realTime_ && !jobs_.empty())
      wake_.wait_until(lock, start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(jobs_.front().due)));
    else
      wake_.wait(lock);
  }
}

}  // namespace adsdk::detail

#pragma once
// The SDK's own thread and its queue of work: loads that answer after a latency, and the notices
// of shown ads. Each job runs at its own time on the SDK's clock, in order of time and then of
// submission, and may schedule more work for later.
//
// Two clocks. Engine-driven (the default, and every headless run): the main thread gives the
// time with advanceTo() once a frame, and when work is due it waits while the thread does it, so
// that a run is the same for the same seed and inputs. Real time (the desktop): the thread does
// each job when the wall clock reaches it, whatever the game is doing.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Random.h"

namespace adsdk::detail {

class AdNetwork {
 public:
  class Context;
  using Job = std::function<void(Context&)>;

  // What a job sees: its time, the SDK's generator, and a way to schedule more work.
  class Context {
   public:
    double now() const { return now_; }
    engine::Random& random() { return network_.random_; }
    void after(double seconds, Job job) { network_.submit(now_ + seconds, std::move(job)); }

   private:
    friend class AdNetwork;
    Context(AdNetwork& network, double now) : network_(network), now_(now) {}
    AdNetwork& network_;
    double now_;
  };

  // `failed` hears of a job that threw (on the SDK's thread).
  AdNetwork(std::uint64_t seed, std::function<void(const std::string&)> failed);
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  void setRealTime(bool realTime);
  bool realTime() const;
  // Seconds of wall-clock time since the network was made.
  double wallClock() const;

  // Any thread.
  void submit(double due, Job job);
  // Engine-driven clock: the time is now `time`; runs what is due, and returns when it is done.
  void advanceTo(double time);
  std::size_t pendingJobs() const;

 private:
  struct Entry {
    double due;
    std::uint64_t seq;
    Job job;
  };
  static bool later(const Entry& a, const Entry& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
  void run();
  bool dueLocked() const;

  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  engine::Random random_;  // used only by jobs, on the SDK's thread
  std::function<void(const std::string&)> failed_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;      // the thread: work, time or stop
  std::condition_variable caughtUp_;  // the main thread: what was due is done
  std::vector<Entry> jobs_;           // a heap, earliest first
  std::uint64_t nextSeq_ = 1;
  double horizon_ = 0;     // engine-driven: the latest time given
  bool granted_ = false;   // engine-driven: the thread may run what is due
  bool realTime_ = false;
  bool stopping_ = false;
  std::thread thread_;     // last: started once the rest is made
};

}  // namespace adsdk::detail

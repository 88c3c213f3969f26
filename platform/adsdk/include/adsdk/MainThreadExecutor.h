#pragma once
// Hands work from the SDK's thread (or any other) to the game's main thread: actions queued here
// run during the next frame, at the start of its per-frame phase, in the order they were queued.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace adsdk {

class MainThreadExecutor {
 public:
  MainThreadExecutor() : mainThread_(std::this_thread::get_id()) {}

  // Queues an action; safe from any thread.
  void post(std::function<void()> action);
  // Runs the actions queued before this call; what they queue waits for the next frame. A failing
  // action is reported to `failed` and the rest still run. The SDK calls this once a frame.
  void runQueued(const std::function<void(const std::string&)>& failed);
  std::size_t pending() const;
  // The thread the executor was made on: the game's main thread.
  bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;  // kept between frames: no allocation per frame
  std::thread::id mainThread_;
};

}  // namespace adsdk

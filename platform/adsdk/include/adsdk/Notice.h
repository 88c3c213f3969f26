#pragma once
// One notice of an ad object (loaded, failed to load, closed…): any number of handlers, called in
// the order they subscribed. The SDK raises its notices on a thread of its own, never the game's
// main thread, so a handler hands whatever it does to the game over to the main thread (the SDK's
// MainThreadExecutor). Subscribing is safe from any thread.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace adsdk {

template <class... Args>
class Notice {
 public:
  using Handler = std::function<void(Args...)>;

  void subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    handlers_.push_back(std::move(handler));
  }
  std::size_t handlerCount() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
  }
  // Calls every handler with the notice's arguments; the SDK's own.
  void raise(Args... args) const {
    std::vector<Handler> handlers;
    {
      std::lock_guard lock(mutex_);
      handlers = handlers_;  // a handler may subscribe another
    }
    for (const Handler& handler : handlers) handler(args...);
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Handler> handlers_;
};

}  // namespace adsdk

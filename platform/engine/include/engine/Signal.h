#pragma once
// Signals: what a kit announces (a shot fired, a character died), heard by any number of
// components. Each connection belongs to its subscriber component and is dropped when the
// subscriber is disabled or destroyed; a component that is enabled again is not connected again by
// itself, so the pattern is to connect in onEnable:
//
//   void KillStreak::onEnable() {
//     shooter::Hooks::of(engine()).characterDied.connect(*this, [this](engine::GameObject& who, bool head) {
//       count(who, head);
//     });
//   }
//
// Handlers run in the order they were connected. One that throws is logged as its subscriber's
// error, the way a callback's would be, and the others still run.
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/Component.h"

namespace engine {

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  void connect(Component& subscriber, Handler handler) {
    auto flag = std::make_shared<ConnectionFlag>();
    subscriber.holdConnection(flag);
    slots_.push_back({&subscriber, std::move(flag), std::move(handler)});
  }

  // Calls every connection made before this call. A handler may connect or drop others meanwhile.
  void emit(Args... args) {
    const std::size_t count = slots_.size();
    ++emitting_;
    for (std::size_t i = 0; i < count; ++i) {
      if (!slots_[i].flag->connected) continue;
      try {
        slots_[i].handler(args...);
      } catch (const std::exception& e) {
        if (slots_[i].flag->connected) reportHandlerFailure(*slots_[i].subscriber, e);
      }
    }
    if (--emitting_ == 0) std::erase_if(slots_, [](const Slot& s) { return !s.flag->connected; });
  }

  std::size_t connectionCount() const {
    std::size_t n = 0;
    for (const Slot& s : slots_) n += s.flag->connected ? 1 : 0;
    return n;
  }

 private:
  struct Slot {
    Component* subscriber;
    std::shared_ptr<ConnectionFlag> flag;  // cleared by the subscriber when it is disabled or goes
    Handler handler;
  };
  std::deque<Slot> slots_;  // a deque: a handler that connects another leaves the running one in place
  int emitting_ = 0;
};

}  // namespace engine

#pragma once
// Paces the loads that follow failed loads of one kind of ad. The first failure in a row is
// answered with a new load at once; each further failure in a row waits twice as long as the one
// before, from 2 s up to 32 s. A network that never fills is then asked a couple of times a
// minute instead of several times a second, and a network that comes back is used within 32 s.
// A load that fills starts the count again.
namespace torvane {

class LoadRetry {
 public:
  static constexpr double kFirstWait = 2, kLongestWait = 32;

  // A load failed at `now` (seconds): true when the next load is to start at once; otherwise it
  // is waiting, and due() says when its time has come.
  bool failed(double now);
  // A load filled: the next failure is again answered at once.
  void filled();
  // A load was started some other way: a waiting one is no longer needed.
  void cancel() { waiting_ = false; }
  // A waiting load whose time has come at `now`; it is then no longer waiting.
  bool due(double now);

  bool waiting() const { return waiting_; }
  double dueAt() const { return dueAt_; }
  int failuresInRow() const { return failuresInRow_; }

 private:
  int failuresInRow_ = 0;
  bool waiting_ = false;
  double dueAt_ = 0;
};

}  // namespace torvane

// Signals: every connection is called, in order, for as long as its subscriber is enabled and alive.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Signal.h"

using ::testing::ElementsAre;

namespace {

// Hears a signal of its source while it is enabled: it connects in onEnable, the usual pattern.
class Hearer : public engine::Behaviour {
  TORVANE_COMPONENT(Hearer, engine::Behaviour)
 public:
  engine::Signal<int>* source = nullptr;
  std::vector<std::string>* heard = nullptr;
  void onEnable() override {
    if (source) source->connect(*this, [this](int n) { heard->push_back(name() + std::to_string(n)); });
  }
};
TORVANE_DEFINE_TYPE(Hearer)

struct Signals : ::testing::Test {
  Hearer& hearer(const std::string& name, bool connects = true) {
    auto& o = e.createObject(name);
    o.setActive(false);
    auto* h = o.addComponent<Hearer>();
    h->source = connects ? &signal : nullptr;
    h->heard = &heard;
    o.setActive(true);
    return *h;
  }
  std::vector<std::string> emit(int n) {
    heard.clear();
    signal.emit(n);
    return heard;
  }
  engine::Engine e;
  engine::Signal<int> signal;
  std::vector<std::string> heard;
};

}  // namespace

TEST_F(Signals, EverySubscriberIsCalledUntilItIsDisabledOrDestroyed) {
  Hearer& a = hearer("A");
  Hearer& b = hearer("B");
  Hearer& c = hearer("C");
  EXPECT_THAT(emit(1), ElementsAre("A1", "B1", "C1"));

  b.setEnabled(false);
  EXPECT_THAT(emit(2), ElementsAre("A2", "C2"));
  b.setEnabled(true);  // connects again in onEnable, now after the others
  EXPECT_THAT(emit(3), ElementsAre("A3", "C3", "B3"));

  c.gameObject().setActive(false);  // switching the object off disables it too
  EXPECT_THAT(emit(4), ElementsAre("A4", "B4"));
  c.gameObject().setActive(true);

  e.destroy(b.gameObject());
  EXPECT_THAT(emit(5), ElementsAre("A5", "B5", "C5")) << "a destroy takes effect at the end of the frame";
  e.tick(1.0 / 60);
  EXPECT_THAT(emit(6), ElementsAre("A6", "C6"));
  EXPECT_EQ(signal.connectionCount(), 2u);
  e.destroy(a);  // the component alone
  e.tick(1.0 / 60);
  EXPECT_THAT(emit(7), ElementsAre("C7"));
}

TEST_F(Signals, AFailingHandlerIsLoggedAndTheRestStillRunAndNewConnectionsWaitForTheNextEmit) {
  Hearer& a = hearer("A", false);  // connected by hand
  signal.connect(a, [](int) { throw engine::NullReference("the HUD is gone"); });
  signal.connect(a, [this, &a](int n) {
    heard.push_back("A" + std::to_string(n));
    if (n == 1) signal.connect(a, [this](int m) { heard.push_back("late" + std::to_string(m)); });
  });
  hearer("B");
  EXPECT_THAT(emit(1), ElementsAre("A1", "B1"));
  EXPECT_TRUE(e.log().contains("Hearer on 'A': the HUD is gone", engine::LogLevel::Error));
  EXPECT_THAT(emit(2), ElementsAre("A2", "B2", "late2"));
}

TEST_F(Signals, ASignalThatGoesFirstLeavesItsSubscribersUnharmed) {
  Hearer& a = hearer("A");
  {
    engine::Signal<int> shortLived;
    shortLived.connect(a, [](int) {});
  }
  a.setEnabled(false);
  a.setEnabled(true);
  e.destroy(a.gameObject());
  e.tick(1.0 / 60);
  EXPECT_THAT(emit(1), ElementsAre());
}

/*
 * Implements two behaviours that write what happens to them into one journal shared by the whole
 * process, so a test can compare the order of callbacks across objects. Their reflect() functions
 * give fields and operations the names by which files and delayed calls reach them.
 * registerTypes() puts these types, the engine's and those of other test files into the single
 * type registry.
 */
#include "TestComponents.h"

#include "engine/EngineTypes.h"

namespace enginetest {

std::vector<std::string>& journal() {
  // Built on first use and kept until the process ends, so entries pile up across tests unless a
  // test clears them.
  static std::vector<std::string> entries;
  return entries;
}

void Recorder::note(const std::string& what) {
  // Only the per-frame entries are dropped; "awake" or "Tick" is still written when quiet is set.
  if (quiet && (what == "update" || what == "fixed" || what == "late")) return;
  journal().push_back(gameObject().name() + ":" + what);
}

void Recorder::reflect(engine::TypeBuilder<Recorder>& t) {
  t.field("label", &Recorder::label);
  // Registered as runtime state, unlike the fields around it, which a scene can set.
  t.state("heard", &Recorder::heard);
  t.field("tally", &Recorder::tally);
  t.field("counter", &Recorder::counter);
  t.field("speed", &Recorder::speed);
  t.field("target", &Recorder::target);
  t.field("partner", &Recorder::partner);
  t.field("quiet", &Recorder::quiet);
  t.field("onSignal", &Recorder::onSignal);
  t.op("Signal", &Recorder::Signal);
  t.op("Tick", &Recorder::Tick);
  t.op("Add", &Recorder::Add);
  t.op("Say", &Recorder::Say);
  t.op("Hide", &Recorder::Hide);
  t.op("Counter", &Recorder::Counter);
  t.op("PokePartner", &Recorder::PokePartner);
  t.op("RemindPartner", &Recorder::RemindPartner);
}

// These write straight to the journal in the form Recorder uses, as in "Door:awake" for an object
// named Door.
void Quiet::awake() { journal().push_back(gameObject().name() + ":awake"); }
void Quiet::onEnable() { journal().push_back(gameObject().name() + ":enable"); }
void Quiet::start() { journal().push_back(gameObject().name() + ":start"); }
void Quiet::onDisable() { journal().push_back(gameObject().name() + ":disable"); }
void Quiet::onDestroy() { journal().push_back(gameObject().name() + ":destroy"); }
void Quiet::Ping() { journal().push_back(gameObject().name() + ":Ping"); }
void Quiet::reflect(engine::TypeBuilder<Quiet>& t) { t.op("Ping", &Quiet::Ping); }

}  // namespace enginetest

namespace enginetest {
TORVANE_DEFINE_TYPE(Recorder)
TORVANE_DEFINE_TYPE(Quiet)
}  // namespace enginetest

namespace torvanetest {
void registerTypes() {
  engine::registerEngineTypes(engine::TypeRegistry::instance());
  engine::registerWorldTypes(engine::TypeRegistry::instance());
  engine::TypeRegistry::instance().add<enginetest::Recorder>();
  engine::TypeRegistry::instance().add<enginetest::Quiet>();
  enginetest::registerAnimatorTestTypes();
  enginetest::registerAnimationTrackTestTypes();
  enginetest::registerUiTestTypes();
  enginetest::registerContentCheckTestTypes();
}
}  // namespace torvanetest

/*
 * Runs a controller's layers of states on one object and writes the sampled values into its
 * hierarchy. Binding copies the parameters, builds the behaviours and enters each layer's entry
 * state. Each late update then moves the clocks, fires events and picks transitions for the
 * layers, writes the tracks, and runs the inverse kinematics callbacks last. Behaviours, events
 * and property writes can call back in and switch a state or rebind, so each entry gets a new
 * serial from one counter. Code that has called out compares serials, or looks the layer up again,
 * before it goes on.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/Engine.h"
#include "SceneBuilder.h"
#include "TrackValues.h"
#include "engine/FieldCodec.h"

namespace engine {

TORVANE_DEFINE_TYPE(Animator)

namespace {

bool isOnOff(AnimatorParameterType type) {
  return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
}

// Scene objects are never resolved here: the controller checked the fields against this already.
class NoSceneContext : public EngineReadContext {
 public:
  using EngineReadContext::EngineReadContext;
  GameObject* resolveObject(const Json&) override {
    throw FieldError("a state behaviour cannot refer to scene objects");
  }
};

}  // namespace

bool AnimatorStateInfo::isName(std::string_view stateName) const {
  // An empty name stands for no state and matches nothing.
  if (name.empty()) return false;
  if (stateName == name) return true;
  // Accepts "Layer.State" without building a string: for layer "Base" and state "Open" the text
  // must be 9 long, start with "Base", have a dot at index 4 and end with "Open".
  return stateName.size() == layerName.size() + 1 + name.size() && stateName.substr(0, layerName.size()) == layerName &&
         stateName[layerName.size()] == '.' && stateName.substr(layerName.size() + 1) == name;
}

void Animator::reflect(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller)
      .field("speed", &Animator::speed)
      .field("updateMode", &Animator::updateMode)
      .field("keepStateOnDisable", &Animator::keepStateOnDisable);
  t.op("Play", &Animator::playOp)
      .op("SetTrigger", &Animator::setTriggerOp)
      .op("ResetTrigger", &Animator::resetTriggerOp)
      .op("Rebind", &Animator::Rebind);
}

// ---- life -----------------------------------------------------------------------------------

void Animator::onEnable() {
  // Starts over on the first enable, after a controller change made while off, or when the state
  // was not to be kept. Otherwise the clocks go on from where they stopped.
  if (!bound_ || restartPending_) bind();
}

// The state stays readable while switched off; it is reset when the animator comes back.
void Animator::onDisable() { restartPending_ = !keepStateOnDisable; }

// A component earlier on the same object may drive the animator before its enable callback.
bool Animator::ensureRunning() {
  // While switched off nothing is bound, so Play() and CrossFade() do nothing then. After a true
  // result the layers match the present controller.
  if (!isActiveAndEnabled()) return false;
  if (!bound_ || restartPending_) bind();
  return true;
}

void Animator::bind() {
  // Both flags are set before any state is entered. Entering calls behaviours, and one that calls
  // Play() would otherwise come back through ensureRunning() and bind again without end.
  bound_ = true;
  restartPending_ = false;
  // Values set from code are lost here and return to the controller's defaults. Behaviours added
  // from code are kept.
  parameters_.clear();
  layers_.clear();
  fileBehaviours_.clear();
  ik_ = {};
  // The counter is raised and not reset, so a serial noted before the rebind cannot match an entry
  // made after it.
  ++entries_;
  // Without a controller the animator still counts as bound, with no layers; parameters can still
  // be set from code and inverse kinematics still runs.
  if (!controller) return;
  for (const AnimatorParameter& p : controller->parameters) parameters_[p.name] = {p.type, p.defaultValue};
  NoSceneContext ctx(engine());
  for (const AnimatorLayer& layer : controller->layers) {
    // Indexed by layer, then by state. A state without behaviours gets an empty list too, so that
    // notify() can use the state's index directly.
    auto& perState = fileBehaviours_.emplace_back();
    for (const AnimatorState& state : layer.states) {
      auto& list = perState.emplace_back();
      // Each behaviour is made in a call of its own and joins the list only once it is complete.
      for (const StateBehaviourDesc& desc : state.behaviours)
        engine().safeCall(*this, [&] { list.push_back(desc.make(ctx)); });
    }
  }
  // The layers are sized before the first entry, because a behaviour told of it may ask about a
  // higher layer.
  layers_.resize(controller->layers.size());
  for (std::size_t i = 0; i < layers_.size(); ++i) enterState(static_cast<int>(i), controller->layers[i].entry, 0);
}

void Animator::setController(std::shared_ptr<const AnimatorController> newController) {
  controller = std::move(newController);
  // Forces a fresh bind: at once when active, else at the next enable. Until then the queries
  // report no state, so old clocks are not read against the new controller.
  bound_ = false;
  ensureRunning();
}

void Animator::Rebind() {
  bound_ = false;
  ensureRunning();
}

// ---- parameters -----------------------------------------------------------------------------

void Animator::setParameter(const std::string& name, AnimatorParameterType type, float value) {
  auto it = parameters_.find(name);
  // A name the controller does not declare is added with the type of this call, and lasts until
  // the next bind.
  if (it == parameters_.end()) {
    parameters_[name] = {type, value};
    return;
  }
  // A declared parameter keeps its type: a float set on an int parameter is cut to a whole number.
  Parameter& p = it->second;
  if (p.type == AnimatorParameterType::Int) p.value = std::trunc(value);
  else if (isOnOff(p.type)) p.value = value != 0 ? 1.0f : 0.0f;
  else p.value = value;
}

// Parameters of any type share one float store, and an unknown name reads as 0.
float Animator::parameterValue(const std::string& name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? 0.0f : it->second.value;
}

void Animator::SetFloat(const std::string& name, float value) {
  setParameter(name, AnimatorParameterType::Float, value);
}
float Animator::GetFloat(const std::string& name) const { return parameterValue(name); }
void Animator::SetInteger(const std::string& name, int value) {
  // Stored as a float, so whole numbers are exact up to 16777216.
  setParameter(name, AnimatorParameterType::Int, static_cast<float>(value));
}
// Drops the fraction of a float parameter: 2.7 reads as 2.
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(parameterValue(name)); }
void Animator::SetBool(const std::string& name, bool value) {
  setParameter(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(const std::string& name) const { return parameterValue(name) != 0; }
// Stays set until a transition that tests it is taken or it is reset, so a trigger set too early
// waits.
void Animator::SetTrigger(const std::string& name) { setParameter(name, AnimatorParameterType::Trigger, 1); }
void Animator::ResetTrigger(const std::string& name) { setParameter(name, AnimatorParameterType::Trigger, 0); }
bool Animator::hasParameter(const std::string& name) const { return parameters_.count(name) != 0; }

// ---- states ---------------------------------------------------------------------------------

const AnimatorLayer* Animator::layerDef(int layer) const {
  // Null for a missing controller or a layer out of range; callers use that as their range check.
  if (!controller || layer < 0 || layer >= static_cast<int>(controller->layers.size())) return nullptr;
  return &controller->layers[static_cast<std::size_t>(layer)];
}

const AnimatorState* Animator::stateDef(int layer, const Clock& clock) const {
  const AnimatorLayer* def = layerDef(layer);
  // A negative state index means the clock runs no state.
  if (!def || clock.state < 0) return nullptr;
  return &def->states[static_cast<std::size_t>(clock.state)];
}

int Animator::layerCount() const { return controller ? static_cast<int>(controller->layers.size()) : 0; }

AnimatorStateInfo Animator::infoOf(int layer, const Clock& clock) const {
  AnimatorStateInfo info;
  info.layer = layer;
  const AnimatorState* state = stateDef(layer, clock);
  if (!state) return info;
  info.name = state->name;
  info.layerName = layerDef(layer)->name;
  info.length = static_cast<float>(state->length);
  info.loop = state->loop;
  info.speed = state->speed;
  // Whole passes are kept: a state of length 2 at time 5 reports 2.5, the third pass at its half.
  // A state without length counts as played through.
  info.normalizedTime = state->length > 0 ? static_cast<float>(clock.time / state->length) : 1.0f;
  if (state->clip) info.clip = state->clip->name();
  return info;
}

AnimatorStateInfo Animator::currentState(int layer) const {
  // Before a bind the clocks may not fit the controller, so an empty clock stands in and the
  // result has no name.
  if (!bound_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return infoOf(layer, Clock{});
  return infoOf(layer, layers_[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::nextState(int layer) const {
  if (!bound_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return infoOf(layer, Clock{});
  return infoOf(layer, layers_[static_cast<std::size_t>(layer)].next);
}

// Rests on infoOf() leaving the name empty when there is no next state.
bool Animator::isInTransition(int layer) const { return !nextState(layer).name.empty(); }

AnimatorTransitionInfo Animator::transitionInfo(int layer) const {
  AnimatorTransitionInfo info;
  info.from = currentState(layer);
  info.to = nextState(layer);
  if (!info.active()) return info;
  const LayerState& s = layers_[static_cast<std::size_t>(layer)];
  info.duration = static_cast<float>(s.blendDuration);
  info.elapsed = static_cast<float>(s.blendTime);
  // The division relies on a blend having a duration above 0, which both callers of startBlend()
  // check first.
  info.weight = static_cast<float>(std::clamp(s.blendTime / s.blendDuration, 0.0, 1.0));
  return info;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (!ensureRunning()) return;
  const AnimatorLayer* def = layerDef(layer);
  const int index = def ? def->find(state) : -1;
  if (index < 0) {
    engine().log().error("Animator on '" + gameObject().name() + "': no state '" + state + "' on layer " +
                         std::to_string(layer));
    return;
  }
  const LayerState& s = layers_[static_cast<std::size_t>(layer)];
  // Minus infinity asks for no particular start: a layer already in the state, with no blend under
  // way, is left running, and otherwise the state starts at 0. A finite time restarts even the
  // state that is playing.
  const bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
  if (keep && s.next.state < 0 && s.current.state == index) return;
  const double length = def->states[static_cast<std::size_t>(index)].length;
  // The start is given as a share of the length: 0.5 of a 4 second state starts at 2 seconds.
  // Minus infinity must not reach the product.
  enterState(layer, index, keep ? 0.0 : normalizedTime * length);
}

void Animator::CrossFade(const std::string& state, float duration, int layer) {
  // Written as a negation so that NaN also takes the path of an immediate switch.
  if (!(duration > 0)) return Play(state, layer, 0);
  if (!ensureRunning()) return;
  const AnimatorLayer* def = layerDef(layer);
  const int index = def ? def->find(state) : -1;
  if (index < 0) return Play(state, layer);  // logs the unknown state
  const LayerState& s = layers_[static_cast<std::size_t>(layer)];
  // Already there or on the way, so repeated calls do not restart the blend.
  if (s.next.state == index || (s.next.state < 0 && s.current.state == index)) return;
  // A layer blends two states at most. A running blend is completed at once and the new one starts
  // from its target, unless a behaviour told of the exit has switched the layer.
  if (s.next.state >= 0 && !finishBlend(layer)) return;
  if (layers_[static_cast<std::size_t>(layer)].current.state == index) return;
  startBlend(layer, index, 0, duration);
}

void Animator::addStateBehaviour(const std::string& state, std::shared_ptr<StateMachineBehaviour> behaviour) {
  // Filed under the bare state name, so states with that name on different layers share it. A null
  // behaviour is ignored.
  if (behaviour) codeBehaviours_[state].push_back(std::move(behaviour));
}

// Whether the layer is still in the entry `serial` names: a callback may have switched its state,
// rebound the animator or switched it off.
bool Animator::stillOn(int layer, std::uint64_t serial) const {
  return bound_ && !restartPending_ && isActiveAndEnabled() && layer < static_cast<int>(layers_.size()) &&
         layers_[static_cast<std::size_t>(layer)].serial == serial;
}

Animator::Clock Animator::startClock(int layer, int state, double seconds) {
  Clock clock;
  clock.state = state;
  clock.time = seconds;
  // Makes the first advance() include events at time 0.
  clock.fresh = true;
  // Targets are looked up once per entry, not per frame. An object added later under a track's
  // path is found when the state is next entered.
  clock.targets = resolveTargets(layerDef(layer)->states[static_cast<std::size_t>(state)]);
  return clock;
}

// A switch at once: a blend under way is dropped (its next state left first), the current state
// is left, the new one entered.
void Animator::enterState(int layer, int state, double seconds) {
  const std::uint64_t before = layers_[static_cast<std::size_t>(layer)].serial;
  // A behaviour told of an exit may have switched the layer itself (or rebound the animator).
  auto unchanged = [&] {
    // Unlike stillOn(), this does not ask whether the animator is active: one switched off with
    // its state kept still completes the switch.
    return bound_ && !restartPending_ && layer < static_cast<int>(layers_.size()) &&
           layers_[static_cast<std::size_t>(layer)].serial == before;
  };
  if (LayerState& s = layers_[static_cast<std::size_t>(layer)]; s.next.state >= 0) {
    // The next state is cleared before its exit is told, so a behaviour that calls Play() from
    // there does not leave it a second time.
    const Clock dropped = std::exchange(s.next, Clock{});
    s.restValues.clear();
    notify(layer, dropped, false);
    if (!unchanged()) return;
  }
  // A copy, because the callback may refill the layers and take the original away.
  if (const Clock left = layers_[static_cast<std::size_t>(layer)].current; left.state >= 0) {
    notify(layer, left, false);
    if (!unchanged()) return;
  }
  // Looked up anew, since the callbacks above may have changed the layers.
  LayerState& now = layers_[static_cast<std::size_t>(layer)];
  now.current = startClock(layer, state, seconds);
  // Numbered before the callback, so that a switch made inside onStateEnter gets a later serial
  // and callers notice it.
  now.serial = ++entries_;
  notify(layer, now.current, true);
}

void Animator::startBlend(int layer, int state, double seconds, double duration) {
  LayerState& s = layers_[static_cast<std::size_t>(layer)];
  s.next = startClock(layer, state, seconds);
  s.blendTime = 0;
  s.blendDuration = duration;
  // Needs both states in place, and must run before the first blended write changes the objects.
  captureRestValues(layer);
  s.serial = ++entries_;
  notify(layer, s.next, true);
}

// The blend is done: the next state is the current one, the state left is told. False when the
// behaviours told switched the layer or the animator.
bool Animator::finishBlend(int layer) {
  LayerState& s = layers_[static_cast<std::size_t>(layer)];
  // The inner exchange empties the next state and the outer one moves it into the current place.
  // Its clock goes on, so the state does not restart when the blend ends.
  const Clock left = std::exchange(s.current, std::exchange(s.next, Clock{}));
  s.restValues.clear();
  const std::uint64_t serial = s.serial = ++entries_;
  notify(layer, left, false);
  return stillOn(layer, serial);
}

void Animator::notify(int layer, const Clock& clock, bool entering) {
  // What is needed of the clock and the behaviour lists is copied before the first call, since a
  // behaviour may replace either while the loop runs.
  const AnimatorStateInfo info = infoOf(layer, clock);
  Behaviours told;
  if (auto it = codeBehaviours_.find(info.name); it != codeBehaviours_.end()) told = it->second;
  if (layer < static_cast<int>(fileBehaviours_.size()) && clock.state >= 0) {
    const Behaviours& fromFile =
        fileBehaviours_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(clock.state)];
    // Placed in front, so behaviours from the controller are told before those added from code.
    told.insert(told.begin(), fromFile.begin(), fromFile.end());
  }
  for (const auto& behaviour : told)
    engine().safeCall(*this, [&] {
      if (entering) behaviour->onStateEnter(*this, info);
      else behaviour->onStateExit(*this, info);
    });
}

// ---- the step -------------------------------------------------------------------------------

void Animator::lateUpdate() {
  if (!ensureRunning()) return;
  const auto running = controller;  // the states stepped stay alive if a callback swaps the controller
  const double frame =
      updateMode == AnimatorUpdateMode::UnscaledTime ? engine().unscaledDeltaTime() : engine().deltaTime();
  // All layers are stepped before any is written. The writes go in layer order, so a higher layer
  // overwrites a lower one on a shared property, and the inverse kinematics pass sees the finished
  // pose. The loops ask again on each round because a callback may switch the animator off or
  // change its layers.
  for (std::size_t i = 0; i < layers_.size() && isActiveAndEnabled(); ++i)
    stepLayer(static_cast<int>(i), frame * speed);
  for (std::size_t i = 0; i < layers_.size() && isActiveAndEnabled() && bound_; ++i) writeTracks(static_cast<int>(i));
  if (isActiveAndEnabled()) runIKPass();
}

// Moves a clock on and fires the events it passed; false when an event switched the layer.
bool Animator::advance(int layer, Clock& clock, double dt) {
  const AnimatorState* state = stateDef(layer, clock);
  if (!state) return true;
  const double from = clock.fresh ? -1.0 : clock.time;  // a fresh state still owes its events at time 0
  clock.fresh = false;
  // With a negative speed the time runs backwards, and fireEvents() then sends nothing.
  clock.time += dt * state->speed;
  // The clock lies inside the layers, which an event may refill. It is not used after the events;
  // only the serial is compared.
  const std::uint64_t serial = layers_[static_cast<std::size_t>(layer)].serial;
  fireEvents(layer, *state, from, clock.time);
  return stillOn(layer, serial);
}

void Animator::stepLayer(int layer, double dt) {
  if (!layerDef(layer) || layers_[static_cast<std::size_t>(layer)].current.state < 0) return;
  // The current state goes on playing during a blend, so both states move and may fire events.
  if (!advance(layer, layers_[static_cast<std::size_t>(layer)].current, dt)) return;
  LayerState& s = layers_[static_cast<std::size_t>(layer)];
  if (s.next.state >= 0) {
    if (!advance(layer, s.next, dt)) return;
    LayerState& blending = layers_[static_cast<std::size_t>(layer)];
    // A blend does not run backwards when the animator's speed is negative.
    blending.blendTime += std::max(dt, 0.0);
    if (blending.blendTime + kAnimationTimeSlack >= blending.blendDuration) finishBlend(layer);
    return;  // no transition is taken while one blends
  }
  if (const AnimatorTransition* t = pickTransition(layer)) {
    // Cleared before the switch, so a trigger that a behaviour sets while being told of it
    // survives for a later transition.
    consumeTriggers(*t);
    // The offset is a share of the target's length: 0.25 into a 2 second state starts at 0.5
    // seconds.
    const double length = layerDef(layer)->states[static_cast<std::size_t>(t->to)].length;
    if (t->duration > 0) startBlend(layer, t->to, t->offset * length, t->duration);
    else enterState(layer, t->to, t->offset * length);
  }
}

// Events in (from, to]: a looping state's events come again on every loop.
void Animator::fireEvents(int layer, const AnimatorState& state, double from, double to) {
  if (state.events.empty() || to <= from) return;
  const std::uint64_t serial = layers_[static_cast<std::size_t>(layer)].serial;
  constexpr double kSlack = kAnimationTimeSlack;
  // Both ends are moved by the same slack, so the windows of successive frames meet without
  // overlap and an event on the border fires once.
  auto due = [&](double t) { return t > from + kSlack && t <= to + kSlack; };
  const bool looping = state.loop && state.length > 0;
  // Event times are laid out over the passes the window touches. With length 2, an event at 0.5
  // and a window from 1.9 to 4.6, passes 0 to 2 give 0.5, 2.5 and 4.5, and the last two fire.
  const double firstLoop = looping ? std::floor(std::max(0.0, from) / state.length) : 0;
  const double lastLoop = looping ? std::floor((to + kSlack) / state.length) : 0;
  for (double loop = firstLoop; loop <= lastLoop; ++loop)
    for (const AnimationEvent& event : state.events) {
      // A looping state wraps before it gets there. Counted anyway, the event would fall into the
      // next pass.
      if (looping && event.time > state.length) continue;
      if (!due(event.time + loop * state.length)) continue;
      sendEvent(state, event);
      // Once the state is left, its remaining events are dropped.
      if (!stillOn(layer, serial)) return;
    }
}

// Delivered like a message: to every component of the object that has the operation.
void Animator::sendEvent(const AnimatorState& state, const AnimationEvent& event) {
  // Gathered before the first call, because an operation may add or remove components while the
  // list is walked.
  std::vector<Component*> receivers;
  for (const auto& c : gameObject().components())
    if (!c->isDestroyPending() && c->type().findOp(event.function)) receivers.push_back(c.get());
  if (receivers.empty()) {
    engine().log().error("AnimationEvent '" + event.function + "' of state '" + state.name + "' on '" +
                         gameObject().name() + "' has no receiver");
    return;
  }
  for (Component* c : receivers) {
    const OpInfo* op = c->type().findOp(event.function);
    // An operation without a parameter gets an empty argument, whatever the event carries.
    engine().safeCall(*c, [&] { op->call(*c, op->param == ArgKind::None ? OpArg{} : event.argument); });
  }
}

const AnimatorTransition* Animator::pickTransition(int layer) const {
  const AnimatorLayer& def = *layerDef(layer);
  const Clock& s = layers_[static_cast<std::size_t>(layer)].current;
  const AnimatorState& state = def.states[static_cast<std::size_t>(s.state)];
  // Transitions from any state come before the state's own, and within each group the first that
  // holds wins. Unless self transitions are allowed, the playing state is skipped; a condition
  // that stays true would otherwise restart it every frame.
  for (const AnimatorTransition& t : def.transitions)
    if (t.from == AnimatorTransition::kAnyState && (t.canTransitionToSelf || t.to != s.state) && holds(t, s, state))
      return &t;
  for (const AnimatorTransition& t : def.transitions)
    if (t.from == s.state && holds(t, s, state)) return &t;
  return nullptr;
}

bool Animator::holds(const AnimatorTransition& t, const Clock& s, const AnimatorState& state) const {
  if (t.exitTime) {
    // Counted in whole plays without wrapping: an exit time of 0.9 on a 2 second state is reached
    // at 1.8 seconds, and stays reached in later loops.
    const double played = state.length > 0 ? s.time / state.length : 1.0;
    if (played + 1e-9 < *t.exitTime) return false;
  }
  // All conditions must hold. With none, the exit time alone decides.
  for (const AnimatorCondition& c : t.conditions)
    if (!holds(c)) return false;
  return true;
}

bool Animator::holds(const AnimatorCondition& c) const {
  // An unknown parameter counts as 0, so IfNot holds for it.
  const float v = parameterValue(c.parameter);
  switch (c.mode) {
    case AnimatorConditionMode::If: return v != 0;
    case AnimatorConditionMode::IfNot: return v == 0;
    case AnimatorConditionMode::Greater: return v > c.threshold;
    case AnimatorConditionMode::Less: return v < c.threshold;
    case AnimatorConditionMode::Equals: return v == c.threshold;
    case AnimatorConditionMode::NotEqual: return v != c.threshold;
  }
  return false;
}

void Animator::consumeTriggers(const AnimatorTransition& t) {
  // Clears just the triggers this transition tests; others stay set for theirs.
  for (const AnimatorCondition& c : t.conditions) {
    auto it = parameters_.find(c.parameter);
    if (it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0;
  }
}

// ---- tracks ---------------------------------------------------------------------------------

// One track's value for a live target.
struct Animator::Sample {
  // Points into the clip, which the controller held by lateUpdate() keeps alive during the writes.
  const AnimationTrack* track;
  anim::PropertyRef to;
  TrackValue value;
};

// Finds what each track of the state's clip animates. A missing object or component is told once
// per animator and track; its track is skipped.
std::vector<Animator::TrackTarget> Animator::resolveTargets(const AnimatorState& state) {
  std::vector<TrackTarget> targets;
  if (!state.clip) return targets;
  const AnimationClip& clip = *state.clip;
  // One slot per track, under the same index. A track whose target is missing keeps an empty slot,
  // which sampleClock() skips.
  targets.resize(clip.tracks.size());
  for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    std::string missing;
    // An empty path means the animator's own object.
    Transform* on = track.path.empty() ? &transform() : transform().find(track.path);
    if (!on) {
      missing = "no object '" + track.path + "' below '" + gameObject().name() + "'";
    } else if (track.property == TrackProperty::Field) {
      Component* c = on->gameObject().getComponent(track.component);
      if (!c) {
        missing = "no " + track.component + " on '" + on->gameObject().name() + "'";
      } else {
        targets[i].component.reset(c);
        // The enabled switch is no reflected field, so the component alone is its target.
        if (track.valueKind != TrackValueKind::Enabled) targets[i].field = c->type().findField(track.field);
      }
    }
    if (missing.empty()) targets[i].object.reset(&on->gameObject());
    else if (warnedTracks_.insert({&clip, i}).second)
      engine().log().error("Animator on '" + gameObject().name() + "': clip '" + clip.name() + "', track " +
                           std::to_string(i) + " (" + track.describe() + "): " + missing);
  }
  return targets;
}

// The values a clock's clip gives the targets still there, by the property they animate.
std::map<Animator::PropertyKey, Animator::Sample> Animator::sampleClock(int layer, const Clock& clock) const {
  std::map<PropertyKey, Sample> out;
  const AnimatorState* state = stateDef(layer, clock);
  if (!state || !state->clip) return out;
  const AnimationClip& clip = *state->clip;
  // The clip's own loop flag decides the wrapping here, while events follow the state's.
  const double at = clip.clipTime(clock.time);
  for (std::size_t i = 0; i < clip.tracks.size() && i < clock.targets.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    const TrackTarget& target = clock.targets[i];
    GameObject* object = target.object.get();
    Component* component = target.component.get();
    if (!object || (track.property == TrackProperty::Field && !component)) continue;
    if (component && component->isDestroyPending()) continue;
    // Tracks from both sides of a blend meet under the same key. If two tracks of one clip animate
    // the same property, the later one wins.
    const PropertyKey key{object, component, target.field, static_cast<int>(track.property)};
    out[key] = Sample{&track, {object, component, target.field}, track.sample(at)};
  }
  return out;
}

// Writes the current state's tracks, or during a blend the mix of both states' by the weight.
void Animator::writeTracks(int layer) {
  const LayerState& s = layers_[static_cast<std::size_t>(layer)];
  if (s.next.state < 0) {
    for (const auto& [key, sample] : sampleClock(layer, s.current))
      anim::writeProperty(sample.to, *sample.track, sample.value);
    return;
  }
  // After 0.1 of a 0.4 second blend the weight is 0.25; 0 is the state left and 1 the state
  // entered.
  const float weight = static_cast<float>(std::clamp(s.blendTime / s.blendDuration, 0.0, 1.0));
  const auto from = sampleClock(layer, s.current);
  const auto to = sampleClock(layer, s.next);
  const auto rest = s.restValues;  // a write's callbacks may rebind the animator
  // A property that one state alone animates blends with the value noted at the blend's start, so
  // it does not jump. Without a noted value it mixes with itself and stays as sampled.
  auto restOr = [&](const PropertyKey& key, const Sample& fallback) {
    auto it = rest.find(key);
    return it == rest.end() ? fallback.value : it->second;
  };
  for (const auto& [key, a] : from) {
    auto b = to.find(key);
    const TrackValue other = b != to.end() ? b->second.value : restOr(key, a);
    anim::writeProperty(a.to, *a.track, anim::blendValues(*a.track, a.value, other, weight));
  }
  // Properties found in both states were written by the loop above, so only those of the next
  // state alone are left.
  for (const auto& [key, b] : to)
    if (!from.count(key)) anim::writeProperty(b.to, *b.track, anim::blendValues(*b.track, restOr(key, b), b.value, weight));
}

// On a blend's start: the values of the properties that only one of the two states animates.
void Animator::captureRestValues(int layer) {
  const auto from = sampleClock(layer, layers_[static_cast<std::size_t>(layer)].current);
  const auto to = sampleClock(layer, layers_[static_cast<std::size_t>(layer)].next);
  auto& rest = layers_[static_cast<std::size_t>(layer)].restValues;
  rest.clear();
  // Reads from the live objects what they hold at this moment, for the keys the other side lacks.
  for (const auto* side : {&from, &to}) {
    const auto& other = side == &from ? to : from;
    for (const auto& [key, sample] : *side)
      if (!other.count(key)) rest[key] = anim::readProperty(sample.to, *sample.track);
  }
}

// ---- inverse kinematics ---------------------------------------------------------------------

void Animator::SetIKPosition(AvatarIKGoal goal, Vec3 position) {
  ik_[static_cast<std::size_t>(goal)].position = position;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  // Held between 0 and 1, so a weight of 1.5 becomes 1.
  ik_[static_cast<std::size_t>(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quat rotation) {
  ik_[static_cast<std::size_t>(goal)].rotation = rotation;
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  ik_[static_cast<std::size_t>(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

// Goals hold only while someone sets them each frame: a removed or disabled pin lets go.
void Animator::runIKPass() {
  // Only the weights are cleared; the positions and rotations last set remain.
  for (IKGoal& goal : ik_) goal.positionWeight = goal.rotationWeight = 0;
  std::vector<int> passes;
  // Without a controller the listeners are still called once, as layer 0. With one, the first
  // layer gets its call in any case and the others if they ask for it.
  if (!controller) passes.push_back(0);
  for (int i = 0; i < layerCount(); ++i)
    if (i == 0 || controller->layers[static_cast<std::size_t>(i)].ikPass) passes.push_back(i);
  for (int layer : passes) {
    // Gathered anew for each layer, so a component switched off during an earlier pass is left out
    // of the next.
    std::vector<Component*> listeners;
    for (const auto& c : gameObject().components())
      if (dynamic_cast<AnimatorIKListener*>(c.get()) && c->isActiveAndEnabled() && !c->isDestroyPending())
        listeners.push_back(c.get());
    for (Component* c : listeners)
      engine().safeCall(*c, [&] { dynamic_cast<AnimatorIKListener*>(c)->onAnimatorIK(*this, layer); });
  }
}

}  // namespace engine

#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/FieldCodec.h"

namespace engine {

TORVANE_DEFINE_TYPE(Animator)

namespace {

bool isOnOff(AnimatorParameterType type) {
  return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
}

// Scene objects are never resolved here: the controller checked the fields against this already.
class NoSceneContext : public ReadContext {
 public:
  explicit NoSceneContext(Engine& engine) : engine_(engine) {}
  GameObject* resolveObject(const Json&) override {
    throw FieldError("a state behaviour cannot refer to scene objects");
  }
  std::shared_ptr<const Template> resolveTemplate(const std::string& name) override {
    return engine_.findTemplate(name);
  }
  std::shared_ptr<const Asset> resolveAsset(std::string_view kind, const std::string& path) override {
    if (kind == AudioClip::kKind) return engine_.assets().load<AudioClip>(path);
    if (kind == Sprite::kKind) return engine_.assets().load<Sprite>(path);
    if (kind == Material::kKind) return engine_.assets().load<Material>(path);
    if (kind == AnimationClip::kKind) return engine_.assets().load<AnimationClip>(path);
    throw FieldError("unknown asset kind");
  }

 private:
  Engine& engine_;
};

}  // namespace

bool AnimatorStateInfo::isName(std::string_view stateName) const {
  if (name.empty()) return false;
  if (stateName == name) return true;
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
  if (!bound_ || restartPending_) bind();
}

// The state stays readable while switched off; it is reset when the animator comes back.
void Animator::onDisable() { restartPending_ = !keepStateOnDisable; }

// A component earlier on the same object may drive the animator before its enable callback.
bool Animator::ensureRunning() {
  if (!isActiveAndEnabled()) return false;
  if (!bound_ || restartPending_) bind();
  return true;
}

void Animator::bind() {
  bound_ = true;
  restartPending_ = false;
  parameters_.clear();
  layers_.clear();
  fileBehaviours_.clear();
  ik_ = {};
  ++entries_;
  if (!controller) return;
  for (const AnimatorParameter& p : controller->parameters) parameters_[p.name] = {p.type, p.defaultValue};
  NoSceneContext ctx(engine());
  for (const AnimatorLayer& layer : controller->layers) {
    auto& perState = fileBehaviours_.emplace_back();
    for (const AnimatorState& state : layer.states) {
      auto& list = perState.emplace_back();
      for (const StateBehaviourDesc& desc : state.behaviours)
        engine().safeCall(*this, [&] { list.push_back(desc.make(ctx)); });
    }
  }
  layers_.resize(controller->layers.size());
  for (std::size_t i = 0; i < layers_.size(); ++i) enterState(static_cast<int>(i), controller->layers[i].entry, 0);
}

void Animator::setController(std::shared_ptr<const AnimatorController> newController) {
  controller = std::move(newController);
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

float Animator::parameterValue(const std::string& name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? 0.0f : it->second.value;
}

void Animator::SetFloat(const std::string& name, float value) {
  setParameter(name, AnimatorParameterType::Float, value);
}
float Animator::GetFloat(const std::string& name) const { return parameterValue(name); }
void Animator::SetInteger(const std::string& name, int value) {
  setParameter(name, AnimatorParameterType::Int, static_cast<float>(value));
}
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(parameterValue(name)); }
void Animator::SetBool(const std::string& name, bool value) {
  setParameter(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(const std::string& name) const { return parameterValue(name) != 0; }
void Animator::SetTrigger(const std::string& name) { setParameter(name, AnimatorParameterType::Trigger, 1); }
void Animator::ResetTrigger(const std::string& name) { setParameter(name, AnimatorParameterType::Trigger, 0); }
bool Animator::hasParameter(const std::string& name) const { return parameters_.count(name) != 0; }

// ---- states ---------------------------------------------------------------------------------

const AnimatorLayer* Animator::layerDef(int layer) const {
  if (!controller || layer < 0 || layer >= static_cast<int>(controller->layers.size())) return nullptr;
  return &controller->layers[static_cast<std::size_t>(layer)];
}

int Animator::layerCount() const { return controller ? static_cast<int>(controller->layers.size()) : 0; }

AnimatorStateInfo Animator::currentState(int layer) const {
  AnimatorStateInfo info;
  info.layer = layer;
  const AnimatorLayer* def = layerDef(layer);
  if (!def || !bound_ || layer >= static_cast<int>(layers_.size())) return info;
  const LayerState& s = layers_[static_cast<std::size_t>(layer)];
  if (s.state < 0) return info;
  const AnimatorState& state = def->states[static_cast<std::size_t>(s.state)];
  info.name = state.name;
  info.layerName = def->name;
  info.length = static_cast<float>(state.length);
  info.loop = state.loop;
  info.speed = state.speed;
  info.normalizedTime = state.length > 0 ? static_cast<float>(s.time / state.length) : 1.0f;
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
  const bool keep = std::isinf(normalizedTime) && normalizedTime < 0;
  if (keep && s.state == index) return;
  const double length = def->states[static_cast<std::size_t>(index)].length;
  enterState(layer, index, keep ? 0.0 : normalizedTime * length);
}

void Animator::CrossFade(const std::string& state, float, int layer) { Play(state, layer); }

void Animator::addStateBehaviour(const std::string& state, std::shared_ptr<StateMachineBehaviour> behaviour) {
  if (behaviour) codeBehaviours_[state].push_back(std::move(behaviour));
}

void Animator::enterState(int layer, int state, double seconds) {
  const std::uint64_t before = layers_[static_cast<std::size_t>(layer)].serial;
  if (layers_[static_cast<std::size_t>(layer)].state >= 0) notify(layer, false);
  // A behaviour told of the exit may have switched the layer itself (or rebound the animator).
  if (!bound_ || restartPending_ || layer >= static_cast<int>(layers_.size()) ||
      layers_[static_cast<std::size_t>(layer)].serial != before)
    return;
  LayerState& s = layers_[static_cast<std::size_t>(layer)];
  s.state = state;
  s.time = seconds;
  s.fresh = true;
  s.serial = ++entries_;
  notify(layer, true);
}

void Animator::notify(int layer, bool entering) {
  const AnimatorStateInfo info = currentState(layer);
  Behaviours told;
  if (auto it = codeBehaviours_.find(info.name); it != codeBehaviours_.end()) told = it->second;
  const int state = layers_[static_cast<std::size_t>(layer)].state;
  if (layer < static_cast<int>(fileBehaviours_.size()) && state >= 0) {
    const Behaviours& fromFile = fileBehaviours_[static_cast<std::size_t>(layer)][static_cast<std::size_t>(state)];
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
  for (std::size_t i = 0; i < layers_.size() && isActiveAndEnabled(); ++i)
    stepLayer(static_cast<int>(i), frame * speed);
  if (isActiveAndEnabled()) runIKPass();
}

void Animator::stepLayer(int layer, double dt) {
  const AnimatorLayer* def = layerDef(layer);
  LayerState& s = layers_[static_cast<std::size_t>(layer)];
  if (!def || s.state < 0) return;
  const AnimatorState& state = def->states[static_cast<std::size_t>(s.state)];
  const double from = s.fresh ? -1.0 : s.time;  // a fresh state still owes its events at time 0
  s.fresh = false;
  s.time += dt * state.speed;
  const std::uint64_t serial = s.serial;
  fireEvents(layer, state, from, s.time);
  // An event may have switched the state, the controller or this animator off.
  if (!bound_ || !isActiveAndEnabled() || layers_[static_cast<std::size_t>(layer)].serial != serial) return;
  if (const AnimatorTransition* t = pickTransition(layer)) {
    consumeTriggers(*t);
    enterState(layer, t->to, 0);
  }
}

// Events in (from, to]: a looping state's events come again on every loop.
void Animator::fireEvents(int layer, const AnimatorState& state, double from, double to) {
  if (state.events.empty() || to <= from) return;
  const LayerState& s = layers_[static_cast<std::size_t>(layer)];
  const std::uint64_t serial = s.serial;
  // With a little slack, so that 60 frames of 1/60 s reach an event at 1 s.
  constexpr double kSlack = 1e-9;
  auto due = [&](double t) { return t > from + kSlack && t <= to + kSlack; };
  const bool looping = state.loop && state.length > 0;
  const double firstLoop = looping ? std::floor(std::max(0.0, from) / state.length) : 0;
  const double lastLoop = looping ? std::floor((to + kSlack) / state.length) : 0;
  for (double loop = firstLoop; loop <= lastLoop; ++loop)
    for (const AnimationEvent& event : state.events) {
      if (looping && event.time > state.length) continue;
      if (!due(event.time + loop * state.length)) continue;
      sendEvent(state, event);
      if (!bound_ || !isActiveAndEnabled() || layers_[static_cast<std::size_t>(layer)].serial != serial) return;
    }
}

// Delivered like a message: to every component of the object that has the operation.
void Animator::sendEvent(const AnimatorState& state, const AnimationEvent& event) {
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
    engine().safeCall(*c, [&] { op->call(*c, op->param == ArgKind::None ? OpArg{} : event.argument); });
  }
}

const AnimatorTransition* Animator::pickTransition(int layer) const {
  const AnimatorLayer& def = *layerDef(layer);
  const LayerState& s = layers_[static_cast<std::size_t>(layer)];
  const AnimatorState& state = def.states[static_cast<std::size_t>(s.state)];
  for (const AnimatorTransition& t : def.transitions)
    if (t.from == AnimatorTransition::kAnyState && (t.canTransitionToSelf || t.to != s.state) && holds(t, s, state))
      return &t;
  for (const AnimatorTransition& t : def.transitions)
    if (t.from == s.state && holds(t, s, state)) return &t;
  return nullptr;
}

bool Animator::holds(const AnimatorTransition& t, const LayerState& s, const AnimatorState& state) const {
  if (t.exitTime) {
    const double played = state.length > 0 ? s.time / state.length : 1.0;
    if (played + 1e-9 < *t.exitTime) return false;
  }
  for (const AnimatorCondition& c : t.conditions)
    if (!holds(c)) return false;
  return true;
}

bool Animator::holds(const AnimatorCondition& c) const {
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
  for (const AnimatorCondition& c : t.conditions) {
    auto it = parameters_.find(c.parameter);
    if (it != parameters_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.value = 0;
  }
}

// ---- inverse kinematics ---------------------------------------------------------------------

void Animator::SetIKPosition(AvatarIKGoal goal, Vec3 position) {
  ik_[static_cast<std::size_t>(goal)].position = position;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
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
  for (IKGoal& goal : ik_) goal.positionWeight = goal.rotationWeight = 0;
  std::vector<int> passes;
  if (!controller) passes.push_back(0);
  for (int i = 0; i < layerCount(); ++i)
    if (i == 0 || controller->layers[static_cast<std::size_t>(i)].ikPass) passes.push_back(i);
  for (int layer : passes) {
    std::vector<Component*> listeners;
    for (const auto& c : gameObject().components())
      if (dynamic_cast<AnimatorIKListener*>(c.get()) && c->isActiveAndEnabled() && !c->isDestroyPending())
        listeners.push_back(c.get());
    for (Component* c : listeners)
      engine().safeCall(*c, [&] { dynamic_cast<AnimatorIKListener*>(c)->onAnimatorIK(*this, layer); });
  }
}

}  // namespace engine

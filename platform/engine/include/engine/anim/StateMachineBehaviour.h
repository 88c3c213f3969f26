#pragma once
// Behaviours attached to animator states: told when the state is entered and when it is left.
// They are attached in code (Animator::addStateBehaviour) or named in a controller file, by a
// type registered here:
//
//   class AnimationCompletedBehaviour : public engine::StateMachineBehaviour {
//    public:
//     bool isLevelStartCutscene = false;
//     static void reflect(engine::RecordBuilder<AnimationCompletedBehaviour>& r) {
//       r.field("isLevelStartCutscene", &AnimationCompletedBehaviour::isLevelStartCutscene);
//     }
//     void onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
//   };
//   TORVANE_STATE_BEHAVIOUR(AnimationCompletedBehaviour)  // in its source file
//
// Each animator gets its own instances of the behaviours its controller names.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Reflection.h"

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void onStateEnter(Animator& animator, const AnimatorStateInfo& state) {}
  virtual void onStateExit(Animator& animator, const AnimatorStateInfo& state) {}
};

class StateBehaviourTypes {
 public:
  // Makes a behaviour from the field values of a controller file; throws FieldError.
  using Factory = std::function<std::shared_ptr<StateMachineBehaviour>(const Json& fields, ReadContext& ctx)>;
  static bool add(std::string name, Factory factory);
  template <class T>
  static bool add(std::string name);
  static const Factory* find(std::string_view name);
};

template <class T>
bool StateBehaviourTypes::add(std::string name) {
  return add(std::move(name), [](const Json& fields, ReadContext& ctx) -> std::shared_ptr<StateMachineBehaviour> {
    auto behaviour = std::make_shared<T>();
    if constexpr (Reflectable<T>) codecOf<T>().read(fields, behaviour.get(), ctx);
    else if (!fields.empty()) throw FieldError("this behaviour has no fields");
    return behaviour;
  });
}

#define TORVANE_STATE_BEHAVIOUR(Type)                                                                         \
  namespace {                                                                                                 \
  [[maybe_unused]] const bool torvaneStateBehaviour_##Type = ::engine::StateBehaviourTypes::add<Type>(#Type); \
  }

}  // namespace engine

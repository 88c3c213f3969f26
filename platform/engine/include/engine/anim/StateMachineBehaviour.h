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
//   engine::StateBehaviourTypes::add<AnimationCompletedBehaviour>("AnimationCompletedBehaviour");
//   // in its folder's registerXTypes, beside the component types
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
  // How a registered behaviour is made: a new one, and the record codec that reads the controller
  // file's field values into it (none for a behaviour without fields).
  struct Type {
    std::function<std::shared_ptr<StateMachineBehaviour>()> make;
    const FieldCodec* fields = nullptr;
    std::function<void*(StateMachineBehaviour&)> record;  // the behaviour as its record
  };
  static bool add(std::string name, Type type);
  template <class T>
  static bool add(std::string name);
  static const Type* find(std::string_view name);
};

template <class T>
bool StateBehaviourTypes::add(std::string name) {
  Type type;
  type.make = [] { return std::make_shared<T>(); };
  if constexpr (Reflectable<T>) {
    type.fields = &codecOf<T>();
    type.record = [](StateMachineBehaviour& b) -> void* { return static_cast<T*>(&b); };
  }
  return add(std::move(name), std::move(type));
}

}  // namespace engine

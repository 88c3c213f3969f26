#pragma once
// Reaching components the framework does not know by name: their registered operations and
// fields, through the one reflection registry.
#include <string_view>

#include "engine/Engine.h"

namespace shooter {

// The first live component of `object` whose type registers `operation` taking `kind`; none when
// no component does.
engine::Component* findOperationOwner(engine::GameObject& object, std::string_view operation, engine::ArgKind kind);

// Calls that operation with `argument`. False when no component has it. An exception thrown by the
// operation is logged as an error, as any callback's would be.
bool callOperation(engine::GameObject& object, std::string_view operation, engine::ArgKind kind,
                   const engine::OpArg& argument = {});

// The address of `component`'s field called `field` if it holds a T; none otherwise.
template <class T>
T* fieldOf(engine::Component& component, std::string_view field) {
  const engine::FieldInfo* info = component.type().findField(field);
  return info && info->codec == &engine::codecOf<T>() ? static_cast<T*>(info->address(&component)) : nullptr;
}

// The first live component of `object` with a field called `field` holding a T.
template <class T>
engine::Component* findFieldOwner(engine::GameObject& object, std::string_view field) {
  for (const auto& component : object.components())
    if (!component->isDestroyPending() && fieldOf<T>(*component, field)) return component.get();
  return nullptr;
}

// That field on that component; none when no component has one.
template <class T>
T* findField(engine::GameObject& object, std::string_view field) {
  engine::Component* owner = findFieldOwner<T>(object, field);
  return owner ? fieldOf<T>(*owner, field) : nullptr;
}

}  // namespace shooter

/*
 * Finds and calls a component's operation by its name and argument kind, so the caller need not
 * know the component's type.
 */
#include "shooter/Operations.h"

namespace shooter {

engine::Component* findOperationOwner(engine::GameObject& object, std::string_view operation, engine::ArgKind kind) {
  for (const auto& component : object.components()) {
    if (component->isDestroyPending()) continue;
    const engine::OpInfo* op = component->type().findOp(operation);
    // The kind must match too; otherwise the search goes on, and the first matching component in
    // the object's order wins.
    if (op && op->param == kind) return component.get();
  }
  return nullptr;
}

bool callOperation(engine::GameObject& object, std::string_view operation, engine::ArgKind kind,
                   const engine::OpArg& argument) {
  engine::Component* owner = findOperationOwner(object, operation, kind);
  if (!owner) return false;
  const engine::OpInfo* op = owner->type().findOp(operation);
  object.engine().safeCall(*owner, [&] { op->call(*owner, argument); });
  return true;
}

}  // namespace shooter

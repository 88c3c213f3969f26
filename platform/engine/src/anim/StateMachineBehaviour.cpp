/*
 * Keeps one program-wide table from behaviour name to type, filled by add and searched by find,
 * and makes a behaviour from such a type by letting the type's field table read the JSON values
 * into the new instance.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>

#include "StateBehaviours.h"

namespace engine {

namespace {
// A static inside a function is built on its first use, so add can run during the static
// initialisation of other source files, whatever their order.
std::map<std::string, StateBehaviourTypes::Type, std::less<>>& types() {
  static std::map<std::string, StateBehaviourTypes::Type, std::less<>> all;
  return all;
}
}  // namespace

bool StateBehaviourTypes::add(std::string name, Type type) {
  types()[std::move(name)] = std::move(type);
  return true;
}

const StateBehaviourTypes::Type* StateBehaviourTypes::find(std::string_view name) {
  auto it = types().find(name);
  return it == types().end() ? nullptr : &it->second;
}

std::shared_ptr<StateMachineBehaviour> makeStateBehaviour(const StateBehaviourTypes::Type& type, const Json& fields,
                                                          ReadContext& ctx) {
  auto behaviour = type.make();
  if (type.fields)
    type.fields->read(fields, type.record(*behaviour), ctx);
  else if (!fields.empty())
    throw FieldError("this behaviour has no fields");
  return behaviour;
}

}  // namespace engine

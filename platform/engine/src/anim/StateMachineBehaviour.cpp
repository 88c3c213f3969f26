#include "engine/anim/StateMachineBehaviour.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, StateBehaviourTypes::Factory, std::less<>>& factories() {
  static std::map<std::string, StateBehaviourTypes::Factory, std::less<>> all;
  return all;
}
}  // namespace

bool StateBehaviourTypes::add(std::string name, Factory factory) {
  factories()[std::move(name)] = std::move(factory);
  return true;
}

const StateBehaviourTypes::Factory* StateBehaviourTypes::find(std::string_view name) {
  auto it = factories().find(name);
  return it == factories().end() ? nullptr : &it->second;
}

}  // namespace engine

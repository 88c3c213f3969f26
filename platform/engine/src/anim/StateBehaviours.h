#pragma once
// Making the state behaviours a controller file names, with its field values.
#include <memory>

#include "engine/FieldCodec.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

// Throws FieldError when the values do not fit the behaviour's fields.
std::shared_ptr<StateMachineBehaviour> makeStateBehaviour(const StateBehaviourTypes::Type& type, const Json& fields,
                                                          ReadContext& ctx);

}  // namespace engine

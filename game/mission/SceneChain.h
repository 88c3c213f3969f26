#pragma once
// What the mission screens take from the scenes before them: the scene chain (start-up → main menu
// → level selection → gameplay) creates the main menu, the level selection and the progress holder
// before any mission, so the screens use them without a test. When one is missing all the same (a
// scene started on its own), using it is a null reference like any other: the engine logs it and
// cuts the callback short, instead of a crash.
#include <string>

#include "core/SingltonClass.h"
#include "engine/Engine.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuu.h"

namespace torvane {

// The one progress record of the run (SingltonClass::Instance()->data).
inline GameData& progress() { return *SingltonClass::Instance()->data; }

// A component that the scene puts beside `owner`.
template <class T>
T& sibling(const engine::Component& owner) {
  if (T* found = owner.getComponent<T>()) return *found;
  throw engine::NullReference("'" + owner.gameObject().name() + "' has no " + T::staticType().name);
}

}  // namespace torvane

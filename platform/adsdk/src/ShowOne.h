#pragma once
// Of a list of objects (a house ad's cards, a banner's lines) shows the one at `index`, counted round
// the list, and hides the others; gives back which one that is.
#include <vector>

#include "engine/GameObject.h"

namespace adsdk::detail {

inline int showOne(const std::vector<engine::Ref<engine::GameObject>>& objects, int index) {
  if (objects.empty()) return 0;
  const int count = static_cast<int>(objects.size());
  const int shown = ((index % count) + count) % count;
  for (int i = 0; i < count; ++i)
    if (engine::GameObject* o = objects[static_cast<std::size_t>(i)].get(); o && o->activeSelf() != (i == shown)) o->setActive(i == shown);
  return shown;
}

}  // namespace adsdk::detail

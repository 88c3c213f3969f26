#pragma once
// Reading, writing and blending the properties a clip's tracks animate on live objects.
#include "engine/GameObject.h"
#include "engine/anim/AnimationClip.h"

namespace engine::anim {

// Where a track writes: the object, and for field tracks the component and (but for "enabled")
// the field.
struct PropertyRef {
  GameObject* object = nullptr;
  Component* component = nullptr;
  const FieldInfo* field = nullptr;
};

TrackValue readProperty(const PropertyRef& to, const AnimationTrack& track);
void writeProperty(const PropertyRef& to, const AnimationTrack& track, const TrackValue& value);
// `a` and `b` mixed by `weight` (of `b`): rotations as rotations, on/off values at half way.
TrackValue blendValues(const AnimationTrack& track, const TrackValue& a, const TrackValue& b, float weight);

}  // namespace engine::anim

/*
 * Carries animated values between live objects and the four floats of a TrackValue. A track names
 * either a transform property or the active flag, reached through the object alone, or a field,
 * reached through the component. readProperty and writeProperty mirror each other case by case, so
 * a value read can be written back by the same track, and blendValues mixes two values of one
 * track.
 */
#include "TrackValues.h"

#include "engine/Component.h"

namespace engine::anim {

namespace {

Vec3 vec3(const TrackValue& v) { return {v.v[0], v.v[1], v.v[2]}; }
TrackValue of(Vec3 p) { return {{p.x, p.y, p.z, 0}}; }

bool onOff(const TrackValue& v) { return v.v[0] >= 0.5f; }

}  // namespace

TrackValue readProperty(const PropertyRef& to, const AnimationTrack& track) {
  const Transform& t = to.object->transform();
  switch (track.property) {
    case TrackProperty::Position: return of(t.localPosition());
    case TrackProperty::Rotation: return of(t.localEulerAngles());
    case TrackProperty::Scale: return of(t.localScale());
    case TrackProperty::Active: return {{to.object->activeSelf() ? 1.0f : 0.0f, 0, 0, 0}};
    case TrackProperty::Field: break;
  }
  // Must come before the address lookup: an "enabled" track has a component but no field.
  if (track.valueKind == TrackValueKind::Enabled) return {{to.component->enabled() ? 1.0f : 0.0f, 0, 0, 0}};
  const void* at = to.field->address(to.component);
  // The casts below rely on valueKind matching the field's real C++ type, since address gives an
  // untyped pointer.
  switch (track.valueKind) {
    case TrackValueKind::Float: return {{*static_cast<const float*>(at), 0, 0, 0}};
    case TrackValueKind::Double: return {{static_cast<float>(*static_cast<const double*>(at)), 0, 0, 0}};
    case TrackValueKind::Bool: return {{*static_cast<const bool*>(at) ? 1.0f : 0.0f, 0, 0, 0}};
    case TrackValueKind::Vec2: {
      const Vec2 p = *static_cast<const Vec2*>(at);
      return {{p.x, p.y, 0, 0}};
    }
    case TrackValueKind::Vec3: return of(*static_cast<const Vec3*>(at));
    case TrackValueKind::Color: {
      const Color c = *static_cast<const Color*>(at);
      return {{c.r, c.g, c.b, c.a}};
    }
    case TrackValueKind::Enabled: break;
  }
  return {};
}

void writeProperty(const PropertyRef& to, const AnimationTrack& track, const TrackValue& value) {
  Transform& t = to.object->transform();
  switch (track.property) {
    case TrackProperty::Position: return t.setLocalPosition(vec3(value));
    case TrackProperty::Rotation: return t.setLocalEulerAngles(vec3(value));
    case TrackProperty::Scale: return t.setLocalScale(vec3(value));
    case TrackProperty::Active:
      // setActive is called on a change alone, so writing the same value again and again does not
      // repeat it.
      if (to.object->activeSelf() != onOff(value)) to.object->setActive(onOff(value));
      return;
    case TrackProperty::Field: break;
  }
  if (track.valueKind == TrackValueKind::Enabled) {
    // A component that is not a Behaviour has no setEnabled, so the write is passed over.
    if (auto* b = dynamic_cast<Behaviour*>(to.component); b && b->enabled() != onOff(value)) b->setEnabled(onOff(value));
    return;
  }
  void* at = to.field->address(to.component);
  switch (track.valueKind) {
    case TrackValueKind::Float: *static_cast<float*>(at) = value.v[0]; break;
    case TrackValueKind::Double: *static_cast<double*>(at) = value.v[0]; break;
    case TrackValueKind::Bool: *static_cast<bool*>(at) = onOff(value); break;
    case TrackValueKind::Vec2: *static_cast<Vec2*>(at) = {value.v[0], value.v[1]}; break;
    case TrackValueKind::Vec3: *static_cast<Vec3*>(at) = vec3(value); break;
    case TrackValueKind::Color: *static_cast<Color*>(at) = {value.v[0], value.v[1], value.v[2], value.v[3]}; break;
    case TrackValueKind::Enabled: break;
  }
}

TrackValue blendValues(const AnimationTrack& track, const TrackValue& a, const TrackValue& b, float weight) {
  // There is no value between on and off: weight 0.49 still gives a, 0.5 already gives b.
  if (track.isOnOff()) return weight < 0.5f ? a : b;
  // Goes through quaternions to turn the short way: about one axis, 350° and 10° meet half way at
  // 0°, where mixing the numbers would give 180°.
  if (track.property == TrackProperty::Rotation)
    return of(eulerFromQuat(glm::slerp(quatFromEuler(vec3(a)), quatFromEuler(vec3(b)), weight)));
  TrackValue out;
  // Plain mixing per float: 2 and 6 at weight 0.25 give 3.
  for (std::size_t i = 0; i < out.v.size(); ++i) out.v[i] = a.v[i] + (b.v[i] - a.v[i]) * weight;
  return out;
}

}  // namespace engine::anim

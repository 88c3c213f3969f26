/*
 * Adds the engine's built-in component types, from plain behaviours through scene and rendering
 * parts to the user interface, to the type registry the caller passes in.
 */
#include "engine/EngineTypes.h"

#include "engine/Component.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/AutoRotate.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Decal.h"
#include "engine/scene/Light.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/LevelEnvironment.h"
#include "engine/scene/ModelRenderer.h"
#include "engine/scene/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/QualitySetting.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

// Adds one entry per type to the registry given. GameObject::getComponent with a text name asks
// TypeRegistry::instance() for the type and returns null when the name is not found there.
// EventList::invoke finds its component the same way, so a call naming an unregistered type ends
// as a logged error instead of running. A new built-in component therefore needs both its header
// included above and a line here before code can reach it by name.
void registerEngineTypes(TypeRegistry& r) {
  r.add<Behaviour>();
  r.add<Animator>();
  r.add<AudioListener>();
  r.add<AudioSource>();
  r.add<AutoRotate>();
  r.add<Camera>();
  r.add<Decal>();
  r.add<Light>();
  r.add<LineRenderer>();
  r.add<MeshRenderer>();
  r.add<ModelRenderer>();
  r.add<LevelEnvironment>();
  r.add<ParticleSystem>();
  r.add<RenderSettings>();
  r.add<Button>();
  r.add<Canvas>();
  r.add<EventTrigger>();
  r.add<Graphic>();
  r.add<Image>();
  r.add<InputField>();
  r.add<RectTransform>();
  r.add<Selectable>();
  r.add<Text>();
  r.add<Toggle>();
  r.add<ScrollRect>();
  r.add<RectMask>();
  r.add<LayoutGroup>();
  r.add<HorizontalLayoutGroup>();
  r.add<VerticalLayoutGroup>();
  r.add<GridLayoutGroup>();
  r.add<ContentSizeFitter>();
  r.add<QualitySetting>();
}

}  // namespace engine

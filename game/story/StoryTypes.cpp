/*
 * Enters the story components in the engine's type registry, one add call for each; a new story
 * component needs its own line here.
 */
#include "GameTypes.h"

#include "engine/Component.h"
#include "story/AnimationCompletedBehaviour.h"
#include "story/CutsceneAct1.h"
#include "story/CutsceneAct2.h"
#include "story/CutsceneManager.h"
#include "story/DialogueEvent.h"
#include "story/DialogueEventManager.h"
#include "story/EscortFollower.h"
#include "story/KeyboardShortcut.h"
#include "story/LevelCutscene.h"
#include "story/MissionTextTyping.h"
#include "story/StoryStarterPanel.h"

namespace torvane {

void registerStoryTypes(engine::TypeRegistry& r) {
  r.add<CutsceneManager>();
  r.add<CutsceneAct1>();
  r.add<CutsceneAct2>();
  r.add<DialogueEvent>();
  r.add<DialogueEventManager>();
  r.add<MissionTextTyping>();
  r.add<StoryStarterPanel>();
  r.add<KeyboardShortcut>();
  r.add<LevelCutscene>();
  r.add<EscortFollower>();
  // Goes into a separate static table under a text name instead of into the registry passed in, as
  // it is a state behaviour.
  engine::StateBehaviourTypes::add<AnimationCompletedBehaviour>("AnimationCompletedBehaviour");
}

}  // namespace torvane

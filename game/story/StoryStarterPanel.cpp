/*
 * Switches between two story pages and then lets the mission go on. Exactly one page is active
 * from start onwards, and both buttons share one click sound.
 */
#include "story/StoryStarterPanel.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "mission/GamePlay.h"

namespace torvane {

void StoryStarterPanel::start() {
  // Sets both pages, so whichever was left active beforehand does not matter.
  panel1->setActive(true);
  panel2->setActive(false);
}

void StoryStarterPanel::Next() {
  panel1->setActive(false);
  panel2->setActive(true);
  PlayUIButtonSound();
}

void StoryStarterPanel::EndStory() {
  PlayUIButtonSound();
  // Needs a live GamePlay instance. The mission is told first, and the panel is switched off, not
  // destroyed, as the last step.
  GamePlay::instance->RunAfterStory();
  gameObject().setActive(false);
}

void StoryStarterPanel::PlayUIButtonSound() {
  // Without its audio source the panel stays silent: a click sound never holds up the story.
  if (auto* audio = getComponent<engine::AudioSource>()) audio->PlayOneShot(sound, 1);
}

void StoryStarterPanel::reflect(engine::TypeBuilder<StoryStarterPanel>& t) {
  t.field("panel1", &StoryStarterPanel::panel1);
  t.field("panel2", &StoryStarterPanel::panel2);
  t.field("sound", &StoryStarterPanel::sound);
  t.op("Next", &StoryStarterPanel::Next);
  t.op("EndStory", &StoryStarterPanel::EndStory);
  t.op("PlayUIButtonSound", &StoryStarterPanel::PlayUIButtonSound);
}

TORVANE_DEFINE_TYPE(StoryStarterPanel)

}  // namespace torvane

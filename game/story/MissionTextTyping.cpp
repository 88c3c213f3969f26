/*
 * Runs the briefing panel from a routine: start blanks the text and hides the button, then
 * PlayText fills in the whole text at once and brings the button back after the delay. The text
 * comes from the game mode first and the level number second.
 */
#include "story/MissionTextTyping.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "menus/LevelSelection.h"
#include "menus/MainMenuu.h"
#include "mission/GamePlay.h"

namespace torvane {

void MissionTextTyping::start() {
  txt->setText("");
  okayBtn->setActive(false);
  startRoutine("PlayText", PlayText());
}

std::string MissionTextTyping::briefing() const {
  // Survival is decided before the level is read, so CurrentLevel has no effect in that mode.
  if (MainMenuu::gameMode() == MainMenuu::GameMode::Survival) return GamePlay::instance->survivalMode.description;
  const int level = LevelSelection::instance().CurrentLevel;
  // A level the list has no briefing for shows an empty panel, which still offers OK.
  if (level < 1 || level > static_cast<int>(story.size())) return "";
  // Levels count from 1 and entries from 0: with three briefings, level 3 reads entry 2, while
  // level 4 has already returned empty.
  return story[static_cast<std::size_t>(level - 1)];
}

engine::Routine MissionTextTyping::PlayText() {
  txt->setText(briefing());
  co_await engine::WaitForSeconds{kOkayDelay};
  okayBtn->setActive(true);
}

void MissionTextTyping::ok() { engine().destroy(gameObject()); }

void MissionTextTyping::reflect(engine::TypeBuilder<MissionTextTyping>& t) {
  t.field("txt", &MissionTextTyping::txt);
  t.field("okayBtn", &MissionTextTyping::okayBtn);
  t.field("story", &MissionTextTyping::story);
  t.field("typeSound", &MissionTextTyping::typeSound);
  t.field("Typesoundsource", &MissionTextTyping::Typesoundsource);
  t.field("timefordestroy", &MissionTextTyping::timefordestroy);
  t.op("ok", &MissionTextTyping::ok);
}

TORVANE_DEFINE_TYPE(MissionTextTyping)

}  // namespace torvane

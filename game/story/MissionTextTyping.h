#pragma once
// The briefing panel: when it opens it shows the briefing of the level being played (in the
// survival mode, the survival arena's description), and one second later it offers its OK
// button, which closes the panel for good.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace torvane {

class MissionTextTyping : public engine::Behaviour {
  TORVANE_COMPONENT(MissionTextTyping, engine::Behaviour)
 public:
  static constexpr double kOkayDelay = 1;  // seconds of game time before OK is offered

  engine::Ref<engine::Text> txt;
  engine::Ref<engine::GameObject> okayBtn;  // its press calls ok
  std::vector<std::string> story;           // level n's briefing is entry n − 1
  std::shared_ptr<const engine::AudioClip> typeSound;
  engine::Ref<engine::AudioSource> Typesoundsource;
  float timefordestroy = 0;

  void start() override;
  engine::Routine PlayText();
  void ok();

  static void reflect(engine::TypeBuilder<MissionTextTyping>& t);

 private:
  std::string briefing() const;
};

}  // namespace torvane

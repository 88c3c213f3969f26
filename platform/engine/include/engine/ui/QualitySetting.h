#pragma once
// The graphics quality control of a menu: "Next" steps the quality preset (Low → Medium → High →
// Low) and saves it; `label` shows the current one ("QUALITY: MEDIUM").
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace engine {

class QualitySetting : public Behaviour {
  TORVANE_COMPONENT(QualitySetting, Behaviour)
 public:
  Ref<Text> label;
  std::string prefix = "QUALITY: ";

  static void reflect(TypeBuilder<QualitySetting>& t);

  void Next();
  void onEnable() override;

 private:
  void showLevel();
};

}  // namespace engine

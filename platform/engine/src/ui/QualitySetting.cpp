/*
 * Shows the current graphics quality level, in capitals after a prefix, on a label. Next() cycles
 * the engine's level and refreshes the label; otherwise the text is set on enabling, so a level
 * changed elsewhere isn't shown until one of these runs.
 */
#include "engine/ui/QualitySetting.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/scene/GraphicsQuality.h"

namespace engine {

TORVANE_DEFINE_TYPE(QualitySetting)

void QualitySetting::reflect(TypeBuilder<QualitySetting>& t) {
  t.field("label", &QualitySetting::label).field("prefix", &QualitySetting::prefix);
  t.op("Next", &QualitySetting::Next);
}

void QualitySetting::Next() {
  GraphicsQuality::of(engine()).cycle();
  showLevel();
}

void QualitySetting::onEnable() { showLevel(); }

void QualitySetting::showLevel() {
  Text* text = label.get();
  if (!text) return;
  std::string name(qualityName(GraphicsQuality::of(engine()).level()));
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  text->setText(prefix + name);
}

}  // namespace engine

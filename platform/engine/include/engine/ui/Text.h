#pragma once
// A UI text. The text keeps any colour markup as set ("<color=red> - 5</color>"); the renderer
// reads the markup, and visibleText() gives what a reader sees.
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
  TORVANE_COMPONENT(Text, Graphic)
 public:
  Text();
  std::string text;
  int fontSize = 14;  // pixels at canvas scale 1
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1;

  static void reflect(TypeBuilder<Text>& t);

  void setText(std::string value) { text = std::move(value); }
  // The text without its markup tags (colour, bold, italic, size).
  std::string visibleText() const;
  static std::string stripMarkup(std::string_view marked);
};

}  // namespace engine

TORVANE_ENUM(engine::TextAnchor, {engine::TextAnchor::UpperLeft, "UpperLeft"},
             {engine::TextAnchor::UpperCenter, "UpperCenter"}, {engine::TextAnchor::UpperRight, "UpperRight"},
             {engine::TextAnchor::MiddleLeft, "MiddleLeft"}, {engine::TextAnchor::MiddleCenter, "MiddleCenter"},
             {engine::TextAnchor::MiddleRight, "MiddleRight"}, {engine::TextAnchor::LowerLeft, "LowerLeft"},
             {engine::TextAnchor::LowerCenter, "LowerCenter"}, {engine::TextAnchor::LowerRight, "LowerRight"})

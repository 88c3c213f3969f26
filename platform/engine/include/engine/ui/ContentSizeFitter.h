#pragma once
// Sizes its element to the preferred size of the layout group on the same object (the content of a
// scroll view grows with its list), along each axis set to PreferredSize. The element keeps its
// pivot where it is, so content pivoted at its top grows downwards. Without a layout group on the
// object it does nothing. Run by the UI service's layout pass, just before that group lays out.
#include "engine/Component.h"

namespace engine {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Behaviour {
  TORVANE_COMPONENT(ContentSizeFitter, Behaviour)
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  static void reflect(TypeBuilder<ContentSizeFitter>& t);

  void fit();
  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine

TORVANE_ENUM(engine::FitMode, {engine::FitMode::Unconstrained, "Unconstrained"},
             {engine::FitMode::PreferredSize, "PreferredSize"})

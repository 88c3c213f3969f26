#pragma once
// The link handler of a text with clickable links (the link text on the same object): whatever
// link the player taps, it opens the privacy-policy page.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace torvane {

class HrefManager : public engine::Behaviour {
  TORVANE_COMPONENT(HrefManager, engine::Behaviour)
 public:
  struct HyperLinkDetails {
    std::string hyperlinkName;
    std::string hyperlinkDescription;
    static void reflect(engine::RecordBuilder<HyperLinkDetails>& r);
  };

  std::vector<HyperLinkDetails> hyperLinkDetails;  // no operation reads it
  std::string privacyPolicyLink;                   // the page every link opens; a setting

  // Listens to the link text from the first frame; the listener goes when this is disabled.
  void start() override;
  void OnHrefClick(std::string hrefName);
  static void reflect(engine::TypeBuilder<HrefManager>& t);
};

}  // namespace torvane

#include "menus/HrefManager.h"

#include "engine/Engine.h"
#include "linktext/LinkText.h"
#include "mission/SceneChain.h"

namespace torvane {

void HrefManager::HyperLinkDetails::reflect(engine::RecordBuilder<HyperLinkDetails>& r) {
  r.field("hyperlinkName", &HyperLinkDetails::hyperlinkName).field("hyperlinkDescription", &HyperLinkDetails::hyperlinkDescription);
}

void HrefManager::start() {
  sibling<linktext::LinkText>(*this).linkClicked.connect(*this, [this](const std::string& name) { OnHrefClick(name); });
}

// The link's name is not looked at: every link of the text opens the same page.
void HrefManager::OnHrefClick(std::string hrefName) { engine().application().openURL(privacyPolicyLink); }

void HrefManager::reflect(engine::TypeBuilder<HrefManager>& t) {
  t.field("hyperLinkDetails", &HrefManager::hyperLinkDetails).field("privacyPolicyLink", &HrefManager::privacyPolicyLink);
  t.op("OnHrefClick", &HrefManager::OnHrefClick);
}

TORVANE_DEFINE_TYPE(HrefManager)

}  // namespace torvane

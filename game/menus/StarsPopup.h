#pragma once
// The rating popup of the main menu. The player taps one of a row of stars: a high rating leads to
// the store's rating page, a low one offers a feedback form that opens the mail program with a
// prepared message. The popup also tells the rate-this-app kit not to show its own prompt again.
//
// Each star's object is named with its 0-based place after the first underscore ("Star_3"), and
// its first child is its lit image.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace torvane {

class StarsPopup : public engine::Behaviour {
  TORVANE_COMPONENT(StarsPopup, engine::Behaviour)
 public:
  static constexpr std::string_view kRatedPreference = "rateusdone";
  static constexpr std::string_view kCloseTrigger = "Close";

  engine::Ref<engine::Text> mainText;
  engine::Ref<engine::GameObject> Rateus;        // the rate section, for a high rating
  engine::Ref<engine::GameObject> feedback;      // the feedback section, for a low rating
  engine::Ref<engine::GameObject> feedbackpanel;  // the feedback form
  engine::Ref<engine::GameObject> starsHolder;
  engine::Ref<engine::Button> send;
  int minimumNumberForRate = 3;  // the lowest star index that counts as a high rating
  bool openUrl = false;
  std::string RateUsLink;
  engine::Ref<engine::Text> ratetext;  // what the player typed into the feedback form
  int starNUmber = 0;
  std::string feedbackAddress;  // where the feedback mail goes; a setting

  void start() override;
  void StarClicked(engine::GameObject* star);
  void SendButtonClick();
  void FeedBack();
  void SendEmail();
  void NotNowButton();
  void NeverButton();
  void ClosePopup();
  void CloseEvent();

  // Form-style URL escaping with every plus sign written as %20: a space becomes %20; a byte of the
  // UTF-8 text below 32 or above 126, and each of @&;:<>=?"'/\!#%+$,{}|^[]`, becomes % and two
  // lowercase hexadecimal digits; every other byte stays as it is.
  static std::string MyEscapeURL(std::string_view url);
  // The star's 0-based index: the decimal number after the first underscore of its name, up to the
  // next underscore or the end; none when the name carries no such number.
  static std::optional<int> starIndex(std::string_view name);

  static void reflect(engine::TypeBuilder<StarsPopup>& t);
};

}  // namespace torvane

/*
 * Turns a tap on a star into either a store visit or a feedback mail. StarClicked reads the index
 * from the star's name, stores it with the resulting choice in starNUmber and openUrl, and only
 * then enables the send button. SendButtonClick and SendEmail act on that stored state, so they
 * depend on a star having been tapped. The sending and dismissing buttons close through
 * ClosePopup, which hides the popup and schedules CloseEvent to report back to the rating kit.
 */
#include "menus/StarsPopup.h"

#include <charconv>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rating/RateThisApp.h"

namespace torvane {

namespace {

// The percent sign is in this set, so text that is already escaped gets escaped again: "%20"
// becomes "%2520".
constexpr std::string_view kEscaped = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
constexpr const char* kMailSubject = "Torvane ";

// The lit image of a star: its first child.
engine::GameObject* litImageOf(const engine::Transform& star) {
  engine::Transform* lit = star.child(0);
  return lit ? &lit->gameObject() : nullptr;
}

}  // namespace

std::string StarsPopup::MyEscapeURL(std::string_view url) {
  std::string out;
  out.reserve(url.size());
  for (const char c : url) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and print as more than two
    // digits; as unsigned it gives "%c3".
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      out += "%20";
    } else if (byte < 32 || byte > 126 || kEscaped.find(c) != std::string_view::npos) {
      // Room for the percent sign, two digits and the terminating zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<int> StarsPopup::starIndex(std::string_view name) {
  const std::size_t underscore = name.find('_');
  if (underscore == std::string_view::npos) return std::nullopt;
  std::string_view digits = name.substr(underscore + 1);
  // Cuts at the next underscore, or keeps the whole rest when there is none, since substr accepts
  // npos as a length. "Star_3" and "Star_3_big" both leave "3".
  digits = digits.substr(0, digits.find('_'));
  int n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole piece must be a number that fits an int: "Star_3b" stops before the end and "Star_"
  // has no digits, so both give no index.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  return n;
}

// Once per popup object, the first time it is shown: no star lit, nothing to send.
void StarsPopup::start() {
  send->setInteractable(false);
  for (engine::Transform* star : starsHolder->transform().children())
    if (engine::GameObject* lit = litImageOf(*star)) lit->setActive(false);
}

void StarsPopup::StarClicked(engine::GameObject* star) {
  // A missing star throws, while a star with an unusable name is only logged; either way the
  // previous choice and the lit stars stay as they were.
  if (!star) throw engine::NullReference("StarClicked was given no star");
  const auto n = starIndex(star->name());
  if (!n) {
    engine().log().error("StarsPopup: the star '" + star->name() + "' carries no index in its name");
    return;
  }
  starNUmber = *n;
  // With the default minimum of 3, indices 0 to 2 show the feedback section and 3 upwards the rate
  // section; exactly one of the two is active afterwards.
  openUrl = *n >= minimumNumberForRate;
  Rateus->setActive(openUrl);
  feedback->setActive(!openUrl);
  const auto& stars = starsHolder->transform().children();
  // Lights every star up to the tapped one and darkens the rest: index 2 lights three stars. This
  // compares child positions with the index from the name, so the children must stand in the order
  // of their numbers.
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (engine::GameObject* lit = litImageOf(*stars[i])) lit->setActive(static_cast<int>(i) <= *n);
  send->setInteractable(true);
}

void StarsPopup::SendButtonClick() {
  engine().prefs().setInt(kRatedPreference, 1);
  ClosePopup();
  rating::RateThisApp::of(engine()).StopRatingPrompt();
  if (openUrl) engine().application().openURL(RateUsLink);
}

void StarsPopup::FeedBack() { feedbackpanel->setActive(!feedbackpanel->activeSelf()); }

void StarsPopup::SendEmail() {
  // The index is 0-based and the mail counts from 1, so index 3 gives the subject "Torvane 4",
  // escaped as "Torvane%204".
  const std::string subject = MyEscapeURL(kMailSubject + std::to_string(starNUmber + 1));
  const std::string body = MyEscapeURL(ratetext->text);
  engine().prefs().setInt(kRatedPreference, 1);
  feedback->setActive(false);
  feedbackpanel->setActive(false);
  ClosePopup();
  engine().application().openURL("mailto:" + feedbackAddress + "?subject=" + subject + "&body=" + body);
}

// Every exit: the close animation is asked for, the popup goes at once, and the kit hears of the
// close once the state that was playing has had its length.
void StarsPopup::ClosePopup() {
  double wait = 0;
  if (auto* animator = getComponent<engine::Animator>()) {
    animator->SetTrigger(std::string(kCloseTrigger));
    // Read right after the trigger is set, before the object is deactivated. Without an animator
    // the wait stays 0.
    wait = animator->currentState(0).length;
  }
  gameObject().setActive(false);
  invoke(&StarsPopup::CloseEvent, wait);
}

void StarsPopup::CloseEvent() { rating::RateThisApp::of(engine()).RatingPopupClosed(); }

// Unlike the other ways out, this neither writes the rated preference nor stops the rating prompt.
void StarsPopup::NotNowButton() { ClosePopup(); }

void StarsPopup::NeverButton() {
  ClosePopup();
  rating::RateThisApp::of(engine()).StopRatingPrompt();
}

void StarsPopup::reflect(engine::TypeBuilder<StarsPopup>& t) {
  t.field("mainText", &StarsPopup::mainText)
      .field("Rateus", &StarsPopup::Rateus)
      .field("feedback", &StarsPopup::feedback)
      .field("feedbackpanel", &StarsPopup::feedbackpanel)
      .field("starsHolder", &StarsPopup::starsHolder)
      .field("send", &StarsPopup::send)
      .field("minimumNumberForRate", &StarsPopup::minimumNumberForRate)
      .field("RateUsLink", &StarsPopup::RateUsLink)
      .field("ratetext", &StarsPopup::ratetext)
      .field("feedbackAddress", &StarsPopup::feedbackAddress);
  t.state("openUrl", &StarsPopup::openUrl).state("starNUmber", &StarsPopup::starNUmber);
  t.op("StarClicked", &StarsPopup::StarClicked);
  t.op("SendButtonClick", &StarsPopup::SendButtonClick);
  t.op("FeedBack", &StarsPopup::FeedBack);
  t.op("SendEmail", &StarsPopup::SendEmail);
  t.op("NotNowButton", &StarsPopup::NotNowButton);
  t.op("NeverButton", &StarsPopup::NeverButton);
  t.op("ClosePopup", &StarsPopup::ClosePopup);
  t.op("CloseEvent", &StarsPopup::CloseEvent);
}

TORVANE_DEFINE_TYPE(StarsPopup)

}  // namespace torvane

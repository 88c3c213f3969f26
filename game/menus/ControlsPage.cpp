/*
 * Builds the controls table as four multi-line texts, one row per action, and handles opening and
 * closing the page. Key names come from the engine's KeyMap, are shortened by keysText and
 * together, and end with any text authored on the action. The frame numbers stored on enabling and
 * on closing keep one key press from doing two jobs: update skips the opening frame, and
 * holdsBackKey lets other code see that the closing press is spent.
 */
#include "menus/ControlsPage.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/KeyMap.h"
#include "engine/ui/Text.h"

namespace torvane {

namespace {

constexpr std::size_t kNamesShown = 2;  // more keys for one action crowd its line

// Empty parts are dropped, so a missing piece leaves no stray separator behind.
std::string joined(const std::vector<std::string>& parts, const char* between) {
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += between;
    out += p;
  }
  return out;
}

// Gives at least one word for any text, even an empty one, so together can compare first and last
// words unchecked. At the final word find fails, min turns that into the text's length, and the
// loop ends with at one past it.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t space = std::min(text.find(' ', at), text.size());
    out.push_back(text.substr(at, space - at));
    at = space + 1;
  }
  return out;
}

std::string unwords(const std::vector<std::string>& w, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) out += (out.empty() ? "" : " ") + w[i];
  return out;
}

// Keys that share their first or last words are written once with the rest between slashes
// ("Up arrow", "Down arrow" make "Up/Down arrow"); single keys stand apart ("W A S D").
std::string together(const std::vector<std::string>& names) {
  if (names.size() < 2) return joined(names, " ");
  std::vector<std::vector<std::string>> split;
  std::size_t shortest = std::string::npos;
  for (const std::string& n : names) {
    split.push_back(words(n));
    shortest = std::min(shortest, split.back().size());
  }
  auto same = [&](auto wordAt) {
    for (const auto& w : split)
      if (wordAt(w) != wordAt(split.front())) return false;
    return true;
  };
  // The + 1 leaves at least one word of the shortest name for the middle, and keeps lead and trail
  // from overlapping. "Left Ctrl" and "Left Alt" give lead 1 and trail 0, so the result is "Left
  // Ctrl/Alt".
  std::size_t lead = 0, trail = 0;
  while (lead + 1 < shortest && same([&](const auto& w) { return w[lead]; })) ++lead;
  while (lead + trail + 1 < shortest && same([&](const auto& w) { return w[w.size() - 1 - trail]; })) ++trail;
  if (lead == 0 && trail == 0) return joined(names, " ");
  std::vector<std::string> middles;
  for (const auto& w : split) middles.push_back(unwords(w, lead, w.size() - trail));
  const auto& f = split.front();
  return joined({unwords(f, 0, lead), joined(middles, "/"), unwords(f, f.size() - trail, f.size())}, " ");
}

// One button: its first keys ("Left mouse button / Left Ctrl"); several: the first key of each
// ("W A S D").
template <class NamesOf>
std::string keysText(const ControlsAction& action, NamesOf namesOf, const std::string& authored) {
  std::vector<std::string> shown;
  if (action.buttons.size() == 1) {
    auto names = namesOf(action.buttons.front());
    if (names.size() > kNamesShown) names.resize(kNamesShown);
    shown.push_back(joined(names, " / "));
  } else {
    std::vector<std::string> firsts;
    for (const std::string& button : action.buttons)
      if (auto names = namesOf(button); !names.empty()) firsts.push_back(names.front());
    shown.push_back(together(firsts));
  }
  shown.push_back(authored);
  const std::string text = joined(shown, " / ");
  return text.empty() ? "-" : text;
}

void setColumn(const engine::Ref<engine::Text>& column, const std::string& text) {
  if (column) column->setText(text);
}

}  // namespace

std::string ControlsPage::keyboardText(const ControlsAction& action) const {
  const engine::KeyMap& map = engine::KeyMap::of(engine());
  return keysText(action, [&](const std::string& b) { return map.keyboardNames(b); }, action.keyboard);
}

std::string ControlsPage::gamepadText(const ControlsAction& action) const {
  const engine::KeyMap& map = engine::KeyMap::of(engine());
  return keysText(action, [&](const std::string& b) { return map.gamepadNames(b); }, action.gamepad);
}

void ControlsPage::Fill() {
  std::string labels, keyboard, gamepad, touch;
  for (const ControlsAction& action : actions) {
    // Taken before the label is added and shared by the four columns, so their rows break
    // together.
    const char* newline = labels.empty() ? "" : "\n";
    labels += newline + action.label;
    keyboard += newline + keyboardText(action);
    gamepad += newline + gamepadText(action);
    touch += newline + (action.touch.empty() ? std::string("-") : action.touch);
  }
  setColumn(actionColumn, labels);
  setColumn(keyboardColumn, keyboard);
  setColumn(gamepadColumn, gamepad);
  setColumn(touchColumn, touch);
}

void ControlsPage::Open() {
  // A press that closed the page earlier no longer counts once it is open again.
  closedByKey_ = false;
  gameObject().setActive(true);
  Fill();
}

void ControlsPage::Close() { gameObject().setActive(false); }

void ControlsPage::onEnable() {
  openedAt_ = engine().frameCount();
  Fill();
}

void ControlsPage::update() {
  // The press that opened the page (Return on a focused button) is not also its closing.
  if (engine().frameCount() == openedAt_ || !engine().input().getButtonDown("Cancel")) return;
  closedByKey_ = true;
  closedAt_ = engine().frameCount();
  Close();
}

// Tells whether an open page, or the key press that closed one, still claims the back key. With
// closedAt_ 10 and the key held down through frame 12, calls in frames 10 to 12 return true; after
// the release the next call clears closedByKey_, and later presses are free.
bool ControlsPage::holdsBackKey(engine::Engine& engine) {
  const engine::Input& input = engine.input();
  bool holds = false;
  for (ControlsPage* page : engine.findObjectsOfType<ControlsPage>(true)) {
    if (page->gameObject().activeInHierarchy()) holds = true;
    if (!page->closedByKey_) continue;
    // Held since it closed the page; a later press is a press of its own.
    const bool held = input.getButton("Cancel") || input.getButton("Pause");
    const bool pressedAgain = input.getButtonDown("Cancel") || input.getButtonDown("Pause");
    if (held && (engine.frameCount() == page->closedAt_ || !pressedAgain)) holds = true;
    else page->closedByKey_ = false;
  }
  // There is no early return above, because the pass also clears spent closedByKey_ flags on the
  // remaining pages.
  return holds;
}

void ControlsPage::reflect(engine::TypeBuilder<ControlsPage>& t) {
  t.field("actions", &ControlsPage::actions)
      .field("actionColumn", &ControlsPage::actionColumn)
      .field("keyboardColumn", &ControlsPage::keyboardColumn)
      .field("gamepadColumn", &ControlsPage::gamepadColumn)
      .field("touchColumn", &ControlsPage::touchColumn);
  t.op("Open", &ControlsPage::Open);
  t.op("Close", &ControlsPage::Close);
}

TORVANE_DEFINE_TYPE(ControlsPage)

}  // namespace torvane

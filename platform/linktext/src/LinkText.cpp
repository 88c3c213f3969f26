/*
 * Turns link markup into coloured rich text and finds which link a click falls on. rebuild()
 * splits the markup into pieces, writes the shown text and records for each link the range of
 * visible characters it covers; linkAt() lays the element's text out again and tests the boxes of
 * those ranges. Ranges and shown text belong together, so rebuild() makes both anew, called from
 * setMarkup(), awake() and, when the markup has changed since, onEnable().
 */
#include "linktext/LinkText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "render/Text.h"

namespace linktext {

TORVANE_DEFINE_TYPE(LinkText)

namespace {

constexpr std::string_view kOpen = "<link=";
constexpr std::string_view kClose = "</link>";

// The font the renderer lays texts out in, loaded once per engine the first time a link is sought.
class LinkFont {
 public:
  explicit LinkFont(engine::Engine& engine) : font_(render::Font::load(render::defaultFontPath(engine.contentDir()))) {}
  render::Font* font() const { return font_.get(); }

 private:
  std::unique_ptr<render::Font> font_;
};

std::string colourTag(engine::Color c) {
  // The default link colour comes out as #73b8ffff: 0.45 * 255 = 114.75 rounds to 115, which is
  // hex 73.
  auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char tag[32];
  std::snprintf(tag, sizeof tag, "<color=#%02x%02x%02x%02x>", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return tag;
}

std::string unquoted(std::string_view name) {
  // Only a matching pair is taken off; a lone quote is no pair, hence the length test.
  if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front())
    name = name.substr(1, name.size() - 2);
  return std::string(name);
}

std::size_t visibleLength(std::string_view markup) { return render::visibleCharacters(markup).size(); }

// One piece of the markup: words outside any link, or one link.
struct Piece {
  bool isLink = false;
  std::string name;
  std::string words;
};

std::vector<Piece> splitMarkup(std::string_view m) {
  std::vector<Piece> pieces;
  auto plain = [&](std::string_view words) {
    if (words.empty()) return;
    // Neighbouring plain runs join, so a dropped end tag between them does not split the piece.
    if (pieces.empty() || pieces.back().isLink) pieces.push_back({});
    pieces.back().words += words;
  };
  std::size_t at = 0;
  bool inLink = false;
  while (at < m.size()) {
    const std::size_t open = m.find(kOpen, at);
    const std::size_t close = m.find(kClose, at);
    // npos is the largest value, so the nearer tag wins and npos is left only when neither is
    // found.
    const std::size_t next = std::min(open, close);
    const std::string_view words = m.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
    // While inLink is set, the last piece is the open link, as a link is pushed in the same step
    // that sets it.
    if (inLink) pieces.back().words += words;
    else plain(words);
    if (next == std::string_view::npos) break;
    if (next == close) {  // an end: closes the link, or is dropped outside one
      inLink = false;
      at = close + kClose.size();
      continue;
    }
    const std::size_t nameEnd = m.find('>', open + kOpen.size());
    if (nameEnd == std::string_view::npos) {  // "<link=" without its ">": shown as written
      if (inLink) pieces.back().words += m.substr(open);
      else plain(m.substr(open));
      break;
    }
    pieces.push_back({true, unquoted(m.substr(open + kOpen.size(), nameEnd - open - kOpen.size())), {}});
    inLink = true;
    at = nameEnd + 1;
  }
  return pieces;
}

}  // namespace

LinkText::LinkText() {
  // The text is not tinted as a whole when the pointer is over it or presses it.
  colors.highlightedColor = colors.normalColor;
  colors.pressedColor = colors.normalColor;
}

void LinkText::reflect(engine::TypeBuilder<LinkText>& t) {
  t.field("markup", &LinkText::markup).field("linkColor", &LinkText::linkColor);
  t.op("SetMarkup", &LinkText::setMarkup);
}

engine::Text* LinkText::text() const { return getComponent<engine::Text>(); }

void LinkText::setMarkup(std::string value) {
  markup = std::move(value);
  rebuild();
}

void LinkText::awake() {
  // A link text takes the presses on it, which texts do not by default.
  if (engine::Text* t = text()) t->raycastTarget = true;
  rebuild();
}

void LinkText::onEnable() {
  Selectable::onEnable();
  // Catches a markup field that was written directly, without setMarkup().
  if (markup != builtFrom_) rebuild();
}

void LinkText::rebuild() {
  links_.clear();
  shown_.clear();
  const std::string open = colourTag(linkColor);
  for (const Piece& piece : splitMarkup(markup)) {
    if (!piece.isLink) {
      shown_ += piece.words;
      continue;
    }
    // Counted in visible characters, not bytes, as the boxes in linkAt() are: in "Read " followed
    // by a link "me", first is 5 and count is 2.
    const std::size_t first = visibleLength(shown_);
    shown_ += open + piece.words + "</color>";
    links_.push_back({piece.name, piece.words, first, visibleLength(shown_) - first});
  }
  builtFrom_ = markup;
  if (engine::Text* t = text()) t->setText(shown_);
}

// The pointer leads into links_ and holds only until the next rebuild().
const LinkText::Link* LinkText::linkAt(engine::Vec2 point) const {
  const engine::Text* t = text();
  if (!t || links_.empty() || !t->isActiveAndEnabled()) return nullptr;
  const auto rect = t->screenRect();
  if (!rect || !rect->contains(point)) return nullptr;
  render::Font* font = engine().service<LinkFont>().font();
  if (!font) return nullptr;
  // The text as the renderer is given it (see the front end's scene drawer).
  const auto* rt = getComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
  render::UiText laid;
  laid.rect = {rect->x, rect->y, rect->width, rect->height};
  laid.text = t->richText ? t->text : t->visibleText();
  // The canvas scale brings the size to screen pixels: 20 at scale 1.5 is laid out at 30.
  laid.fontSize = static_cast<float>(t->fontSize) * (canvas ? canvas->scale() : 1.0f);
  // Alignments are numbered row by row, three a row: 5 gives column 2 and row 1.
  const int anchor = static_cast<int>(t->alignment);
  laid.hAlign = static_cast<render::HAlign>(anchor % 3);
  laid.vAlign = static_cast<render::VAlign>(anchor / 3);
  laid.lineSpacing = t->lineSpacing;
  const std::vector<render::Rect> boxes = render::characterBoxes(*font, laid);
  // Boxes touching at an edge both contain it, and the earlier link wins; the bound on boxes
  // covers a layout that returns fewer characters.
  for (const Link& link : links_)
    for (std::size_t i = link.first; i < link.first + link.count && i < boxes.size(); ++i) {
      const render::Rect& b = boxes[i];
      if (point.x >= b.x && point.x <= b.x + b.width && point.y >= b.y && point.y <= b.y + b.height) return &link;
    }
  return nullptr;
}

void LinkText::pointerClick() {
  if (!interactable) return;
  if (const Link* link = linkAt(engine::UiSystem::of(engine()).eventPoint())) {
    const std::string name = link->name;  // a listener may change the markup
    linkClicked.emit(name);
  }
}

}  // namespace linktext

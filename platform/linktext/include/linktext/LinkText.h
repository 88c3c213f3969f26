#pragma once
// A rich text with clickable links. Its markup names each link and the words it shows:
//
//   "Read our <link=privacy>privacy policy</link> and the <link=terms>terms of use</link>."
//
// The text element on the same object shows the markup with the link tags taken out and each
// link's words in `linkColor`. A click on the element is hit-tested per link, on the boxes of the
// characters where the renderer lays the text out (the same font, size, wrapping and alignment),
// and a click on a link raises `linkClicked` with the link's name; a click beside every link
// raises nothing.
//
// Markup rules: a link's name runs from "<link=" to ">" (quotes around it are dropped); "</link>"
// ends the link; a link that is never closed runs to the end of the text, a "</link>" outside any
// link is dropped, and a "<link=" inside a link ends the one before. Colour tags outside the links
// are kept as they are.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Text;
}

namespace linktext {

class LinkText : public engine::Selectable {
  TORVANE_COMPONENT(LinkText, engine::Selectable)
 public:
  struct Link {
    std::string name;
    std::string words;
    std::size_t first = 0;  // its first character among the shown text's visible characters
    std::size_t count = 0;  // how many characters it shows
  };

  LinkText();

  std::string markup;
  engine::Color linkColor{0.45f, 0.72f, 1.0f, 1.0f};
  // The link-click event: the name of the link clicked.
  engine::Signal<const std::string&> linkClicked;

  static void reflect(engine::TypeBuilder<LinkText>& t);

  // Changes the markup and the shown text at once.
  void setMarkup(std::string value);
  const std::vector<Link>& links() const { return links_; }
  // The link under a screen point (pixels, top-left origin), or none: where the text is drawn now.
  const Link* linkAt(engine::Vec2 point) const;
  // The text as the element shows it (the links coloured, their tags gone).
  const std::string& shownText() const { return shown_; }

  void awake() override;
  void onEnable() override;
  void pointerClick() override;

 private:
  void rebuild();
  engine::Text* text() const;

  std::vector<Link> links_;
  std::string shown_;
  std::string builtFrom_;  // the markup `shown_` was made of
};

}  // namespace linktext

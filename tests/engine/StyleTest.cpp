// Styles: shared looks named by scene and template files, under the files' own values, and bad
// styles refused with the file and the style named.
#include <gtest/gtest.h>

#include "TempContentDir.h"
#include "engine/Engine.h"
#include "engine/StyleLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace styletest {

// "Hud.Money" replaces only the colour of "Hud.Value", so its size 28 and its alignment must come
// through "extends". "Button.Go" has no Button part, which lets the test see what restyling leaves
// alone.
constexpr const char* kStyles = R"({"styles": {
  "Hud.Value": {"Text": {"fontSize": 28, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}},
  "Hud.Money": {"extends": "Hud.Value", "Text": {"color": [1, 0.8, 0.2, 1]}},
  "Button.Primary": {"Image": {"color": [0.2, 0.4, 0.8, 1]}, "Button": {"colors": {"pressedColor": [0.5, 0.5, 0.5, 1]}}},
  "Button.Go": {"Image": {"color": [0, 1, 0, 1], "raycastTarget": false}}
}})";

// The root names its style on the object, which spreads it over the Image and the Button. The
// label names its style on the Text component itself.
constexpr const char* kButtonTemplate = R"({"objects": [
  {"id": "root", "name": "Button", "style": "Button.Primary", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
  {"id": "label", "name": "Label", "parent": "root", "components": [{"type": "RectTransform"}, {"type": "Text", "style": "Hud.Value"}]}
]})";

TEST(Styles, FilesNameStylesUnderTheirOwnValues) {
  torvane_test::TempContentDir content;
  content.write("styles/hud.json", kStyles);
  content.write("templates/ui/Button.json", kButtonTemplate);
  // The three objects cover three layerings: a component style under the file's own fields, a
  // template copy with one component's values overridden, and a copy whose root gets another style
  // as well as a value of its own.
  content.write("scenes/Hud.json", R"({"objects": [
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}]},
    {"id": "money", "name": "Money", "parent": "canvas", "components": [
      {"type": "RectTransform"}, {"type": "Text", "style": "Hud.Money", "fields": {"text": "$ 0", "fontSize": 40}}]},
    {"id": "quit", "template": "ui/Button", "parent": "canvas",
     "overrides": {"label": {"components": {"Text": {"text": "Quit", "color": [1, 0, 0, 1]}}}}},
    {"id": "go", "template": "ui/Button", "parent": "canvas", "name": "Go",
     "overrides": {"root": {"style": "Button.Go", "components": {"Image": {"raycastTarget": true}}}}}
  ]})");
  Engine game(EngineOptions{content.path(), content.path() + "/data"});
  ASSERT_TRUE(game.loadSceneNow("Hud")) << game.log().lines().back().text;

  // The size is 28 in "Hud.Value", "Hud.Money" sets none, and the scene file says 40, so 40 is
  // left. The colour stops at "Hud.Money", and the alignment comes from "Hud.Value".
  const Text* money = game.find("Canvas/Money")->getComponent<Text>();
  EXPECT_EQ(money->fontSize, 40) << "the file's own value wins";
  EXPECT_EQ(money->color, (Color{1, 0.8f, 0.2f, 1})) << "the style's over the one it extends";
  EXPECT_EQ(money->alignment, TextAnchor::MiddleCenter) << "from the style it extends";

  // The "quit" copy gives no name, so it keeps the template root's name, Button, and is found
  // under that. The other copy is named Go, which keeps the two paths apart.
  GameObject& quit = *game.find("Canvas/Button");
  EXPECT_EQ(quit.getComponent<Image>()->color, (Color{0.2f, 0.4f, 0.8f, 1})) << "the object's style on its image";
  EXPECT_EQ(quit.getComponent<Button>()->colors.pressedColor, (Color{0.5f, 0.5f, 0.5f, 1})) << "and on its button";
  const Text* label = game.find("Canvas/Button/Label")->getComponent<Text>();
  EXPECT_EQ(label->text, "Quit");
  EXPECT_EQ(label->color, (Color{1, 0, 0, 1})) << "a copy's override wins over the template's style";
  // The override sets only text and colour, so the size still comes from the label's style.
  EXPECT_EQ(label->fontSize, 28);

  // The template's style made the image blue and "Button.Go" makes it green. That style also turns
  // raycastTarget off, but the override's own true goes on top. The pressed colour is still the
  // 0.5 grey of "Button.Primary", as the new style has no Button values.
  GameObject& go = *game.find("Canvas/Go");
  EXPECT_EQ(go.getComponent<Image>()->color, (Color{0, 1, 0, 1})) << "a copy restyled: the new style's values win";
  EXPECT_TRUE(go.getComponent<Image>()->raycastTarget) << "under the override's own values";
  EXPECT_EQ(go.getComponent<Button>()->colors.pressedColor, (Color{0.5f, 0.5f, 0.5f, 1})) << "what it does not set stays";
}

TEST(Styles, BadStylesAreRefusedWithTheStyleNamed) {
  struct Case {
    // The styles text becomes the only style file, and error is a part of the message, not the
    // whole of it.
    const char* styles;
    const char* scene;  // the objects after the canvas
    const char* error;
  };
  // A correct label using "Hud.Value", for the cases where the fault lies in the style file.
  constexpr const char* kLabel = R"({"id": "l", "name": "Label", "parent": "c", "components": [
      {"type": "RectTransform"}, {"type": "Text", "style": "Hud.Value"}]})";
  // The first three cases pair good styles with a scene that uses them wrongly: a misspelt name, a
  // component the style has no values for, and an object lacking a component the style sets. The
  // other five keep the scene correct and break the style file: an unknown field, a missing base,
  // a circle of two styles, a value of the wrong type and an unknown component.
  const Case cases[] = {
      {kStyles, R"({"id": "l", "name": "Label", "parent": "c", "components": [{"type": "Text", "style": "Hud.Valeu"}]})",
       "object 'Label' (id l), component 'Text': no style named 'Hud.Valeu'"},
      {kStyles, R"({"id": "l", "name": "Label", "parent": "c", "components": [{"type": "Image", "style": "Hud.Value"}]})",
       "component 'Image': style 'Hud.Value' has no values for Image"},
      {kStyles, R"({"id": "b", "name": "Plain", "parent": "c", "style": "Button.Primary", "components": [{"type": "Image"}]})",
       "object 'Plain' (id b): style 'Button.Primary' sets Button, which this object does not carry"},
      {R"({"styles": {"Hud.Value": {"Text": {"fontSiz": 28}}}})", kLabel,
       "styles/a.json: style 'Hud.Value', component 'Text', field 'fontSiz': unknown field of Text"},
      {R"({"styles": {"Hud.Value": {"extends": "Base", "Text": {}}}})", kLabel,
       "styles/a.json: style 'Hud.Value' extends 'Base', which no style file defines"},
      {R"({"styles": {"Hud.Value": {"extends": "B", "Text": {}}, "B": {"extends": "Hud.Value"}}})", kLabel,
       "extends itself"},
      {R"({"styles": {"Hud.Value": {"Text": {"fontSize": "big"}}}})", kLabel,
       "component 'Text', field 'fontSize': expected a whole number, got a string (a value of style 'Hud.Value')"},
      {R"({"styles": {"Hud.Value": {"Txt": {}}}})", kLabel, "style 'Hud.Value', component 'Txt': unknown component type"},
  };
  for (const Case& c : cases) {
    // The content is new in each pass, so a failure is traced by the message the case expects.
    SCOPED_TRACE(c.error);
    torvane_test::TempContentDir content;
    content.write("styles/a.json", c.styles);
    // The case's object is spliced in after the canvas, whose id "c" is the parent it names; the
    // text added at the end closes the list and the file.
    content.write("scenes/Bad.json", std::string(R"({"objects": [{"id": "c", "name": "Canvas", "components": [{"type": "Canvas"}]}, )") +
                                         c.scene + "]}");
    Engine game(EngineOptions{content.path(), content.path() + "/data"});
    // A bad style makes the load return false rather than throw, and its message must be the last
    // line in the log.
    EXPECT_FALSE(game.loadSceneNow("Bad"));
    const std::string error = game.log().lines().back().text;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }

  // The repeated name is looked for with no scene at all: checkAll() goes through the style files
  // themselves and reports by throwing, not through the log.
  torvane_test::TempContentDir twice;
  twice.write("styles/a.json", kStyles);
  twice.write("styles/b.json", R"({"styles": {"Hud.Value": {"Text": {}}}})");
  Engine game(EngineOptions{twice.path(), twice.path() + "/data"});
  try {
    game.styles().checkAll();
    // Reached only if checkAll() returns, since a throw goes straight to the handler.
    ADD_FAILURE() << "a name defined twice was accepted";
  } catch (const SceneError& e) {
    // The message must name both files, so the author can find either definition.
    EXPECT_NE(std::string(e.what()).find("styles/b.json: style 'Hud.Value' is also defined in styles/a.json"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace styletest

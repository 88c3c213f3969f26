// The window's event pump, its switches, presenting, and the debug UI drawn over a frame.
#include "GlFixture.h"
#include "render/DebugUi.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>

namespace render::testing {
namespace {

using WindowTest = GlTest;

TEST_F(WindowTest, QueuedSystemEventsComeOutTranslated) {
  window().pollEvents();  // drop whatever the window system queued on opening
  // SDL_Event is a union whose members all begin with the type, so setting it through key.key also
  // marks the event as a whole.
  SDL_Event key{};
  key.key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_W;
  key.key.keysym.sym = SDLK_w;
  SDL_Event text{};
  text.text.type = SDL_TEXTINPUT;
  text.text.text[0] = 'w';
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and a
  // negative value is an error.
  for (SDL_Event* e : {&key, &text, &quit}) ASSERT_EQ(SDL_PushEvent(e), 1) << SDL_GetError();

  const auto& events = window().pollEvents();
  std::vector<EventType> types;
  // The window system may report focus changes at any time, so they are left out before the order
  // is compared.
  for (const Event& e : events)
    if (e.type != EventType::FocusGained && e.type != EventType::FocusLost) types.push_back(e.type);
  // Asserted, not just expected, because the next check reads the first event.
  ASSERT_EQ(types, (std::vector<EventType>{EventType::KeyDown, EventType::TextInput, EventType::Quit}));
  EXPECT_EQ(events.front().key, Key::W);
  EXPECT_TRUE(window().pollEvents().empty()) << "each call hands out new events only";
}

TEST_F(WindowTest, SwitchesAndPresentingWork) {
  // Some drivers (Xvfb's among them) refuse to change the swap interval: the window then keeps
  // reporting what it had.
  for (const bool on : {true, false}) {
    const bool before = window().vsync();
    EXPECT_EQ(window().vsync(), window().setVsync(on) ? on : before);
  }
  const glm::ivec2 size = window().drawableSize();
  EXPECT_GT(size.x, 0);
  EXPECT_GT(size.y, 0);
  DrawList list = blankScene();
  renderer().render(list, size.x, size.y);
  renderer().present(size.x, size.y);
  window().swapBuffers();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WindowTest, AGameWindowWithControllersOpensAndCloses) {
  {
    WindowSettings settings;
    settings.title = "second";
    settings.hidden = true;
    settings.gamepads = true;
    Window second(settings);
    EXPECT_GT(second.drawableSize().x, 0);
    second.pollEvents();
    second.setTextInput(true);
    second.setTitle("renamed");
  }
  // The current GL context is state of the thread, and opening or closing another window can
  // change it. The first window's context is therefore made current again before its renderer
  // draws.
  window().makeCurrent();
  DrawList list = blankScene();
  list.addRect().rect = {0, 0, 10, 10};
  const Image image = draw(list, 32, 32);
  EXPECT_EQ(countPixels(image, 0, 0, 32, 32, [](Rgb p) { return p.r > 128; }), 100) << "the first window draws on";
}

TEST_F(WindowTest, DebugUiPanelDrawsOverTheFrame) {
  DebugUi debugUi(window());
  int panelRuns = 0;
  // The callback holds panelRuns by reference, so it must not run after this test returns; debugUi
  // is local and is destroyed before the counter.
  debugUi.setPanel([&] {
    ++panelRuns;
    // A fixed place and size let the pixel checks know where the panel is: x 10 to 160 and y 10 to
    // 110.
    ImGui::SetNextWindowPos({10, 10});
    ImGui::SetNextWindowSize({150, 100});
    ImGui::Begin("Inspector");
    ImGui::Text("objects: 3");
    ImGui::End();
  });
  const glm::ivec2 size = window().drawableSize();
  DrawList list = blankScene();
  // Two frames show that the panel runs once for each draw. The debug UI is drawn after the scene,
  // so it ends up on top in the captured frame.
  for (int frame = 0; frame < 2; ++frame) {
    renderer().render(list, size.x, size.y);
    debugUi.draw();
  }
  const Image image = renderer().captureFrame();
  EXPECT_EQ(panelRuns, 2);
  // The counted area is set 2 pixels inside the panel, 146 by 96. More than half of it, 7008
  // pixels, must differ from the black scene.
  const int panel = countPixels(image, 12, 12, 158, 108, [](Rgb p) { return p.r > 8 || p.g > 8 || p.b > 8; });
  EXPECT_GT(panel, 146 * 96 / 2) << "the panel's background and text";
  // This area lies right of and below the panel, and must stay black to show that the debug UI
  // leaves the rest of the frame alone.
  EXPECT_EQ(countPixels(image, 200, 150, size.x, size.y, [](Rgb p) { return p.r > 8 || p.g > 8 || p.b > 8; }), 0);
  EXPECT_FALSE(debugUi.wantsKeyboard());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace render::testing

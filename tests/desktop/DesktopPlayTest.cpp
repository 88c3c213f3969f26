// The game in its real window on a private X server, played by real input events sent through the
// XTEST extension: pointer motion, clicks and keys go to the X server, which hands them to the
// game's window as it would a player's. The game runs as `torvane --drive --window`: its frames
// run only when the test advances time (so the same seed and the same events give the same run),
// and it reports what the test needs to find its way: the texts it drew and where, the events its
// window received, and where a point of the world lies in its view. Each screen on the way is
// taken from the X server (XGetImage of the window) and checked: not blank, and the texts it
// should show drawn there with their ink against their background.
//
// TORVANE_DESKTOP_SHOTS=DIR keeps the screenshots in DIR.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stb/stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "render/VirtualDisplay.h"

// Last: Xlib's macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using Json = nlohmann::json;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Bounds on waiting, none of which a passing run comes near: an answer of the game (a command of
// many frames under the sanitizers), and the events that the X server passes on.
constexpr int kAnswerMs = 120000;
constexpr int kEventWaitMs = 250;
constexpr int kEventTries = 40;

// ---- the game as a child process, spoken to through the driver's pipes ------------------------

class GameProcess {
 public:
  GameProcess(const std::string& display, const std::string& dataDir) {
    int toGame[2], fromGame[2];
    if (pipe(toGame) != 0 || pipe(fromGame) != 0) throw std::runtime_error("no pipes");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cannot fork");
    if (pid_ == 0) {
      dup2(toGame[0], STDIN_FILENO);
      dup2(fromGame[1], STDOUT_FILENO);
      const int log = open((dataDir + "-game.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (log >= 0) dup2(log, STDERR_FILENO);
      for (int fd : {toGame[0], toGame[1], fromGame[0], fromGame[1]}) close(fd);
      setenv("DISPLAY", display.c_str(), 1);
      // Under the leak checker: SDL's D-Bus buffer is the one allocation left at exit that is not ours.
      setenv("LSAN_OPTIONS", "suppressions=" TORVANE_SOURCE_DIR "/tests/render/lsan.supp:print_suppressions=0", 1);
      const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
      execl(TORVANE_APP, TORVANE_APP, "--drive", "--window", size.c_str(), "--seed", "11", "--data-dir",
            dataDir.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toGame[0]);
    close(fromGame[1]);
    in_ = toGame[1];
    out_ = fromGame[0];
  }

  ~GameProcess() { finish(); }

  // Asks the game to quit and waits for it (one that hangs is stopped); its exit status, as
  // waitpid gives it.
  int finish() {
    if (pid_ <= 0) return status_;
    if (alive_) {
      const std::string quit = "{\"cmd\": \"quit\"}\n";
      (void)!write(in_, quit.data(), quit.size());
    }
    close(in_);  // its answer to "quit" still goes out: the other pipe stays open until it has ended
    bool ended = false;
    for (int i = 0; i < 400 && !ended; ++i) {
      ended = waitpid(pid_, &status_, WNOHANG) == pid_;
      if (!ended) usleep(50 * 1000);
    }
    if (!ended) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
    close(out_);
    pid_ = -1;
    return status_;
  }

  // One command and its answer; an answer that does not come in time ends the game.
  Json send(const Json& command) {
    if (!alive_) return {{"ok", false}, {"error", "the game has ended"}};
    const std::string line = command.dump() + "\n";
    if (write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return lost("cannot write to it");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs);
    std::size_t end;
    while ((end = buffer_.find('\n')) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd wait{out_, POLLIN, 0};
      if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) return lost("no answer in time");
      char chunk[65536];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return lost("it ended");
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    const std::string answer = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    return Json::parse(answer);
  }

 private:
  Json lost(const std::string& why) {
    alive_ = false;
    kill(pid_, SIGKILL);
    return {{"ok", false}, {"error", "the game is lost: " + why}};
  }

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  int status_ = 0;
  bool alive_ = true;
  std::string buffer_;
};

// ---- the X server's side: the game's window, input events, screenshots -----------------------

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

class Desktop {
 public:
  explicit Desktop(const std::string& display) : x_(XOpenDisplay(display.c_str())) {}
  ~Desktop() {
    if (x_) XCloseDisplay(x_);
  }
  bool open() const { return x_ != nullptr; }
  bool hasXTest() {
    int event, error, major, minor;
    return XTestQueryExtension(x_, &event, &error, &major, &minor);
  }

  // The game's window once it is shown, and where it stands on the screen.
  bool findWindow() {
    Window root = DefaultRootWindow(x_), parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x_, root, &root, &parent, &children, &count)) return false;
    for (unsigned i = 0; i < count && !window_; ++i) {
      char* name = nullptr;
      XWindowAttributes a;
      if (XFetchName(x_, children[i], &name) && name && std::string(name) == "Torvane" &&
          XGetWindowAttributes(x_, children[i], &a) && a.map_state == IsViewable)
        window_ = children[i];
      if (name) XFree(name);
    }
    if (children) XFree(children);
    if (!window_) return false;
    Window child;
    XTranslateCoordinates(x_, window_, root, 0, 0, &originX_, &originY_, &child);
    return true;
  }

  // The pointer to a point of the window (absolute motion).
  void pointerTo(int x, int y) { send([&] { XTestFakeMotionEvent(x_, -1, originX_ + x, originY_ + y, CurrentTime); });
  }
  // The mouse moved by (dx, dy) pixels (relative motion, what mouse look reads).
  void pointerBy(int dx, int dy) { send([&] { XTestFakeRelativeMotionEvent(x_, dx, dy, CurrentTime); }); }
  // Where the pointer stands in the window.
  std::pair<int, int> pointer() {
    Window root, child;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned buttons = 0;
    XQueryPointer(x_, window_, &root, &child, &rootX, &rootY, &x, &y, &buttons);
    return {x, y};
  }
  void button(unsigned button, bool down) { send([&] { XTestFakeButtonEvent(x_, button, down, CurrentTime); }); }
  void key(KeySym key, bool down) {
    send([&] { XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, key), down, CurrentTime); });
  }

  // The window's picture as the X server shows it.
  Shot shot() {
    Shot s;
    XImage* image = XGetImage(x_, window_, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (!image) return s;
    s.width = image->width;
    s.height = image->height;
    s.rgb.resize(static_cast<std::size_t>(s.width) * s.height * 3);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        unsigned char* out = &s.rgb[(static_cast<std::size_t>(y) * s.width + x) * 3];
        out[0] = static_cast<unsigned char>((p & image->red_mask) >> __builtin_ctzl(image->red_mask));
        out[1] = static_cast<unsigned char>((p & image->green_mask) >> __builtin_ctzl(image->green_mask));
        out[2] = static_cast<unsigned char>((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
      }
    XDestroyImage(image);
    return s;
  }

 private:
  // Sends a fake input event and waits until the server has acted on it.
  void send(const std::function<void()>& fake) {
    fake();
    XSync(x_, False);
  }

  Display* x_;
  Window window_ = 0;
  int originX_ = 0, originY_ = 0;
};

// ---- what a screen shows ----------------------------------------------------------------------

float luminance(const unsigned char* p) { return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]; }

// A blank (or single-coloured) window has one luminance almost everywhere.
bool blank(const Shot& s) {
  int histogram[32] = {};
  int samples = 0;
  for (int y = 0; y < s.height; y += 4)
    for (int x = 0; x < s.width; x += 4, ++samples) ++histogram[static_cast<int>(luminance(s.at(x, y))) / 8];
  int largest = 0;
  for (int n : histogram) largest = std::max(largest, n);
  return largest > samples * 97 / 100;
}

// A text is readable where its rectangle holds pixels of its own colour (the glyphs' ink) and
// plenty of pixels clearly unlike it (the background the ink stands out from).
struct Ink {
  int ink = 0, paper = 0, area = 0;
};
Ink inkOf(const Shot& s, const Json& text) {
  const auto& r = text["rect"];
  const auto& c = text["colour"];
  const float colour[3] = {c[0].get<float>() * 255, c[1].get<float>() * 255, c[2].get<float>() * 255};
  const int x0 = std::max(0, static_cast<int>(r[0].get<float>()));
  const int y0 = std::max(0, static_cast<int>(r[1].get<float>()));
  const int x1 = std::min(s.width, static_cast<int>(r[0].get<float>() + r[2].get<float>()));
  const int y1 = std::min(s.height, static_cast<int>(r[1].get<float>() + r[3].get<float>()));
  Ink result;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++result.area) {
      const unsigned char* p = s.at(x, y);
      float unlike = 0;
      for (int i = 0; i < 3; ++i) unlike = std::max(unlike, std::fabs(p[i] - colour[i]));
      if (unlike < 40) ++result.ink;
      else if (unlike > 90) ++result.paper;
    }
  return result;
}

// ---- the player at the desk ---------------------------------------------------------------------

class DesktopPlayer {
 public:
  DesktopPlayer(GameProcess& game, Desktop& desk) : game_(game), desk_(desk) {}

  Json send(const Json& command) {
    Json answer = game_.send(command);
    if (!answer.value("ok", false)) {
      ADD_FAILURE() << command.dump() << " → " << answer.dump();
      throw std::runtime_error("the game refused " + command.dump());
    }
    return answer;
  }
  void frames(int n) { send({{"cmd", "frames"}, {"n", n}}); }
  Json texts() { return send({{"cmd", "texts"}})["texts"]; }
  Json get(const std::string& path, const std::string& component, const std::string& field) {
    return send({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
  }

  // The first drawn text that holds `words` (or is `words`, when `exact`), or null.
  Json textWith(const std::string& words, bool exact = false) {
    for (const Json& t : texts()) {
      const std::string text = t["text"].get<std::string>();
      if (exact ? text == words : text.find(words) != std::string::npos) return t;
    }
    return nullptr;
  }
  // Runs time, `step` frames at a time, until a text holding `words` is drawn (at most `limit` frames).
  Json until(const std::string& words, int limit, int step = 10, bool exact = false) {
    for (int ran = 0;; ran += step) {
      if (Json t = textWith(words, exact); !t.is_null()) return t;
      if (ran >= limit) throw std::runtime_error("no text '" + words + "' within " + std::to_string(limit) + " frames");
      frames(step);
    }
  }

  // Waits until the game's window has taken an event that `match` accepts, the events before it
  // included; bounded by a number of waits for events.
  void awaitEvent(const std::function<bool(const Json&)>& match, const std::string& what) {
    Json seen = Json::array();
    for (int tries = 0; tries < kEventTries; ++tries) {
      const Json answer = send({{"cmd", "events"}, {"wait", kEventWaitMs}});
      for (const Json& e : answer["events"]) {
        if (match(e)) return;
        seen.push_back(e);
      }
    }
    throw std::runtime_error("the window never received " + what + "; it received " + seen.dump());
  }

  void pointerTo(int x, int y) {
    if (desk_.pointer() == std::pair(x, y)) return;  // no motion, no event
    desk_.pointerTo(x, y);
    awaitEvent([&](const Json& e) { return e["type"] == "MouseMotion" && e["x"] == x && e["y"] == y; },
               "the pointer at " + std::to_string(x) + ", " + std::to_string(y));
  }
  // A click of a mouse button (1 left, 3 right) where the pointer stands, held for `held` frames.
  void click(unsigned button = 1, int held = 2, int after = 2) {
    for (const bool down : {true, false}) {
      desk_.button(button, down);
      const std::string type = down ? "MouseButtonDown" : "MouseButtonUp";
      awaitEvent([&](const Json& e) { return e["type"] == type; }, type);
      frames(down ? held : after);
    }
  }
  void clickAt(int x, int y) {
    pointerTo(x, y);
    click();
  }
  // Clicks the middle of a drawn text (a button's label).
  void clickText(const Json& text) {
    const auto& r = text["rect"];
    clickAt(static_cast<int>(r[0].get<float>() + r[2].get<float>() / 2), static_cast<int>(r[1].get<float>() + r[3].get<float>() / 2));
  }
  void tapKey(KeySym key, const std::string& name) {
    for (const bool down : {true, false}) {
      desk_.key(key, down);
      const std::string type = down ? "KeyDown" : "KeyUp";
      awaitEvent([&](const Json& e) { return e["type"] == type && e["key"] == name; }, type + " " + name);
      frames(1);
    }
  }

  // Turns the view with the mouse (relative motion while the pointer is captured) until the
  // crosshair is on the point `offset` above the object at `path`.
  void aimAt(const std::string& path, float height) {
    const float perPixelX = get("Player/CameraRig", "LookController", "sensitivityX").get<float>();
    const float perPixelY = get("Player/CameraRig", "LookController", "sensitivityY").get<float>();
    for (int tries = 0; tries < 4; ++tries) {
      const Json view = send({{"cmd", "view"}, {"path", path}, {"offset", {0, height, 0}}});
      const int dx = static_cast<int>(std::lround(view["turn"].get<float>() / perPixelX));
      const int dy = static_cast<int>(std::lround(-view["tilt"].get<float>() / perPixelY));
      if (dx == 0 && dy == 0) return;
      desk_.pointerBy(dx, dy);
      int sumX = 0, sumY = 0;
      awaitEvent(
          [&](const Json& e) {
            if (e["type"] != "MouseMotion") return false;
            sumX += static_cast<int>(e["dx"].get<float>());
            sumY += static_cast<int>(e["dy"].get<float>());
            return sumX == dx && sumY == dy;
          },
          "a mouse movement of " + std::to_string(dx) + ", " + std::to_string(dy));
      frames(1);
    }
  }

  // Takes the screen and checks it: not blank, and each of `words` in a drawn text readable there.
  void checkScreen(const std::string& name, const std::vector<std::string>& words) {
    SCOPED_TRACE(name);
    // Two more frames of the same screen: the X server may still be showing the one before the
    // last when the picture is taken.
    frames(2);
    const Shot s = desk_.shot();
    ASSERT_EQ(s.width, kWidth);
    save(s, name);
    EXPECT_FALSE(blank(s)) << "the window shows one flat colour";
    const Json drawn = texts();
    for (const std::string& w : words) {
      // Some drawn text with these words is readable: its ink against its background.
      std::string problems;
      bool readable = false;
      for (const Json& t : drawn) {
        if (t["text"].get<std::string>().find(w) == std::string::npos) continue;
        const Ink ink = inkOf(s, t);
        readable = readable || (ink.ink >= 12 && ink.paper >= ink.area / 5);
        problems += " at " + t["rect"].dump() + ": " + std::to_string(ink.ink) + " pixels of ink, " +
                    std::to_string(ink.paper) + " of background in " + std::to_string(ink.area) + ";";
      }
      if (problems.empty()) ADD_FAILURE() << "no text '" << w << "' drawn; drawn: " << drawn.dump();
      else EXPECT_TRUE(readable) << "'" << w << "' is not readable:" << problems;
    }
  }

 private:
  void save(const Shot& s, const std::string& name) {
    const char* dir = std::getenv("TORVANE_DESKTOP_SHOTS");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    const std::string path = std::string(dir) + "/" + std::to_string(++shots_) + "-" + name + ".png";
    stbi_write_png(path.c_str(), s.width, s.height, 3, s.rgb.data(), s.width * 3);
  }

  GameProcess& game_;
  Desktop& desk_;
  int shots_ = 0;
};

std::string logTail(const std::string& path) {
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
}

// Interstitial ads may stand between the screens: each is waited out and closed with its button.
void closeAdIfShown(DesktopPlayer& p, int shown) {
  if (p.textWith("Test ad").is_null()) return;
  p.checkScreen("ad" + std::to_string(shown), {"Test ad"});
  const Json close = p.until("Close", 60 * 8, 10, true);
  p.clickText(close);
}

}  // namespace

TEST(DesktopPlay, LevelOneFromTheStartUpScreenToTheResultWithRealInput) {
  const render::DisplayStatus display = render::ensurePrivateDisplay();
  if (!display.available) GTEST_SKIP() << display.message;
  Desktop desk(display.display);
  ASSERT_TRUE(desk.open()) << "cannot open " << display.display;
  ASSERT_TRUE(desk.hasXTest()) << "the X server has no XTEST extension";

  const std::string data = ::testing::TempDir() + "/torvane-desktop-" + std::to_string(getpid());
  std::filesystem::remove_all(data);  // a first launch
  GameProcess game(display.display, data);
  DesktopPlayer p(game, desk);
  try {
    // The start-up screen: the window is up once the game answers its first command.
    p.frames(1);
    ASSERT_TRUE(desk.findWindow()) << "no shown window named Torvane";

    p.checkScreen("startup", {"TORVANE", "Terms and Conditions", "Getting ready"});

    // The main menu: campaign chosen, PLAY.
    p.until("PLAY", 60 * 4);
    p.frames(30);  // its entrance animation settles
    p.checkScreen("mainmenu", {"TORVANE", "CAMPAIGN", "SURVIVAL", "PLAY", "ARMORY"});
    p.clickText(p.textWith("PLAY"));
    p.frames(10);
    closeAdIfShown(p, 1);

    // The level selection: mission 1, PLAY.
    p.until("SELECT MISSION", 60 * 4);
    p.frames(30);
    p.checkScreen("levelselection", {"SELECT MISSION", "MISSION", "PLAY", "BACK"});
    p.clickText(p.textWith("PLAY"));

    // The story (an ad may come first), skipped; the opening shots, skipped; the briefing, started.
    p.until("THE DESERTERS", 60 * 6);
    p.frames(10);
    closeAdIfShown(p, 2);
    p.frames(10);
    const Json skip = p.textWith("SKIP");
    p.checkScreen("story", {"THE DESERTERS", "SKIP", "NEXT"});
    p.clickText(skip);
    p.frames(20);
    p.checkScreen("cutscene", {"MARKED MEN", "SKIP"});
    p.clickText(p.textWith("SKIP"));
    const Json start = p.until("START", 60 * 6);
    p.checkScreen("briefing", {"MISSION BRIEFING", "START", "SCORE"});
    p.clickText(start);
    p.frames(5);
    ASSERT_TRUE(p.textWith("MISSION BRIEFING").is_null()) << "START closed the briefing";

    // The mission: aim down the sights (right button), then each marked soldier in the chest.
    const std::string pistol = "Player/CameraRig/Main Camera/Weapons/Pistol";
    p.click(3);
    p.frames(20);
    EXPECT_TRUE(p.get(pistol, "WeaponBehaviour", "aiming").get<bool>()) << "the right button aims down the sights";
    for (const char* soldier : {"Level1/Marked2", "Level1/Marked1", "Level1/Marked3"}) {
      SCOPED_TRACE(soldier);
      for (int shots = 0; shots < 14 && !p.get(soldier, "NPCDamage", "dead").get<bool>(); ++shots) {
        p.aimAt(soldier, 1.2f);
        p.click(1, 1, 12);
      }
      EXPECT_TRUE(p.get(soldier, "NPCDamage", "dead").get<bool>());
      if (std::string(soldier) == "Level1/Marked2") p.checkScreen("mission", {"SCORE"});
    }
    EXPECT_GT(p.get(pistol, "WeaponBehaviour", "shotsFired").get<int>(), 2) << "the mouse fired the shots";
    EXPECT_FALSE(p.get("Player", "FPSPlayer", "dead").get<bool>());

    // Won: the completion, the leaderboard, then on to the result screen.
    const Json next = p.until("CONTINUE", 60 * 12, 30);
    p.checkScreen("missioncomplete", {"MISSION ACCOMPLISHED", "CONTINUE"});
    p.clickText(next);
    p.until("LEVEL COMPLETE", 60 * 4);
    p.frames(10);
    closeAdIfShown(p, 3);
    p.frames(30);
    p.checkScreen("result", {"LEVEL COMPLETE", "Level score", "Next Level", "Main Menu"});
    EXPECT_FALSE(game.send({{"cmd", "key"}, {"key", "Return"}}).value("ok", true)) << "only real input drives the window";
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  // A clean end: the sanitizers' findings in the game (a leak, say) make its exit status non-zero.
  const int status = game.finish();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game ended with status " << status << ":\n"
                                                              << logTail(data + "-game.log");
  std::filesystem::remove_all(data);
  std::filesystem::remove(data + "-game.log");

}

// The game executable from the outside: content checking, headless runs, the driver, no display.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/RunCommand.h"
#include "engine/TempContent.h"
#include "render/VirtualDisplay.h"

namespace {

using Result = enginetest::CommandResult;

// The input goes into a file in a scratch folder and is redirected to the program's standard
// input, so a run without input meets the end of an empty file at once instead of waiting on a
// terminal. `env` stands in front of the program name, so it can hold variable assignments or a
// whole `env -u ...` command. The scratch folder is a local because it has to exist until the
// command returns.
Result run(const std::string& args, const std::string& input = "", const std::string& env = "") {
  enginetest::TempContent scratch;
  scratch.write("stdin", input);
  return enginetest::runCommand(env + " " + TORVANE_APP + " " + args + " < '" + scratch.dir() + "/stdin'");
}

// Keeps the lines that start with a brace and skips other output, so an index in the tests below
// counts JSON answers, not printed lines. A line that starts with a brace but is not JSON makes
// the parser throw, which fails the test.
std::vector<nlohmann::json> answers(const std::string& out) {
  std::vector<nlohmann::json> list;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] == '{') list.push_back(nlohmann::json::parse(line));
  return list;
}

// Width and height from a PNG file's header; zeros when it is not one.
std::pair<int, int> pngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and 4-byte name.
  // Its width is therefore at byte 16 and its height at byte 20, and 24 bytes are enough to read
  // both.
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P') return {0, 0};
  // PNG numbers have their highest byte first: 800 is stored as 0, 0, 3, 32, and 3 * 256 + 32
  // gives 800 again.
  auto word = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  return {word(16), word(20)};
}

}  // namespace

TEST(App, TheShippedContentIsValid) {
  const Result r = run("--check-content");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("content is valid"), std::string::npos);
}

TEST(App, CheckContentNamesEveryBadFileAndLevelsNoSceneLists) {
  enginetest::TempContent content;
  // Fine names levels/Listed as a template, which is what makes that level listed; no scene
  // mentions levels/Forgotten.
  content.scene("Fine", R"([{"id": 1, "name": "A"}, {"id": 2, "template": "levels/Listed"}])");
  content.scene("Broken", R"([{"id": 1, "name": "A", "components": [{"type": "Camera", "fields": {"farClip": 5}}]}])");
  content.write("levels/Listed.json", R"({"objects": [{"id": "root", "name": "Listed"}]})");
  content.write("levels/Forgotten.json", R"({"objects": [{"id": "root", "name": "Forgotten"}]})");
  const Result r = run("--check-content --content-dir '" + content.dir() + "'");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("scenes/Broken.json: object 'A' (id 1), component 'Camera', field 'farClip'"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("levels/Forgotten.json: no scene lists this level"), std::string::npos) << r.out;
  // A level that a scene uses must not turn up in the report at all.
  EXPECT_EQ(r.out.find("Listed.json"), std::string::npos) << r.out;
  // One problem is the field in Broken and the other is the forgotten level, so the check goes on
  // after its first finding.
  EXPECT_NE(r.out.find("2 problem(s)"), std::string::npos) << r.out;
}

TEST(App, WithoutADisplayItSaysSoAndNamesHeadless) {
  // Both display variables are removed for this one command, so the test gives the same result on
  // a desktop as on a machine without a screen.
  const Result r = run("--frames 1", "", "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
  // One newline means one line of output: the message stands alone, without further errors after
  // it.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST(App, HeadlessRunsStopAfterTheirFramesAndBadOptionsAreRefused) {
  enginetest::TempContent data;
  EXPECT_EQ(run("--headless --frames 30 --data-dir '" + data.dir() + "'").status, 0);
  EXPECT_NE(run("--frames many").status, 0);
  EXPECT_NE(run("--headless --scene NoSuchScene --frames 1 --data-dir '" + data.dir() + "'").status, 0);
  // Most of these are malformed: a missing side, a third side, a sign or a word. 100x100 has the
  // right form and is still refused, so the value is checked as well as the form.
  for (const char* size : {"800", "800x", "x600", "800x600x2", "100x100", "-800x600", "big"}) {
    const Result r = run(std::string("--headless --frames 1 --window ") + size);
    EXPECT_NE(r.status, 0) << size;
    EXPECT_NE(r.out.find("--window needs a size"), std::string::npos) << size << ": " << r.out;
  }
}

// A level the campaign has no file for is refused before anything is shown, with the levels there are;
// one that exists starts.
TEST(App, ALevelThatDoesNotExistIsRefused) {
  enginetest::TempContent data;
  // 13 is the first number past the campaign's last level and 99 is far past it. The expected
  // message spells out the range, so this list and the text both change when the campaign grows.
  for (const char* level : {"13", "99"}) {
    const Result r = run(std::string("--headless --frames 1 --level ") + level + " --data-dir '" + data.dir() + "'");
    EXPECT_NE(r.status, 0) << level;
    EXPECT_NE(r.out.find(std::string("there is no level ") + level + "; the campaign's levels are 1 to 12"),
              std::string::npos)
        << r.out;
  }
  // The last level itself is accepted, which fixes the upper end of the range as inclusive.
  EXPECT_EQ(run("--headless --frames 1 --level 12 --data-dir '" + data.dir() + "'").status, 0);
}

// The window opens at the size the player asks for; a screenshot run draws at that size.
TEST(App, TheWindowTakesTheSizeAskedFor) {
  const auto display = render::ensureDisplay();
  // A machine without a usable display skips the test instead of failing it.
  if (!display.available) GTEST_SKIP() << "no display for a window: " << display.message;
  enginetest::TempContent data;
  // Two different sizes are tried, so a window that ignores the option and opens at a fixed size
  // cannot pass both.
  for (auto [width, height] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::string shot = data.dir() + "/" + size + ".png";
    // Under the leak checker: SDL's D-Bus buffer is the one allocation left at exit that is not ours.
    const Result r = run("--scene Sandbox --frames 2 --window " + size + " --screenshot '" + shot + "' --data-dir '" +
                             data.dir() + "'",
                         "", "LSAN_OPTIONS=suppressions=" TORVANE_SOURCE_DIR "/tests/render/lsan.supp:print_suppressions=0");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(pngSize(shot), std::pair(width, height)) << size;
  }
}

TEST(App, TheSandboxPlaysThroughTheDriver) {
  enginetest::TempContent data;
  // The nine lines get nine answers in the same order, so a[n] below answers line n counted from
  // zero. The line that is not JSON is answered too and keeps its place in the count.
  const std::string script =
      "{\"cmd\": \"seconds\", \"s\": 2.5}\n"
      "{\"cmd\": \"get\", \"path\": \"Spinner\", \"component\": \"DemoSpinner\", \"field\": \"turns\"}\n"
      "{\"cmd\": \"get\", \"path\": \"Spinner\", \"component\": \"DemoSpinner\", \"field\": \"pulses\"}\n"
      "{\"cmd\": \"objects\"}\n"
      "{\"cmd\": \"click\", \"path\": \"Canvas/PressButton\"}\n"
      "{\"cmd\": \"get\", \"path\": \"Counter\", \"component\": \"DemoCounter\", \"field\": \"presses\"}\n"
      "{\"cmd\": \"audio\"}\n"
      "this is not json\n"
      "{\"cmd\": \"hash\"}\n";
  const Result r = run("--drive --scene Sandbox --seed 3 --data-dir '" + data.dir() + "'", script);
  ASSERT_EQ(r.status, 0) << r.out;
  const auto a = answers(r.out);
  ASSERT_EQ(a.size(), 9u) << r.out;
  EXPECT_EQ(a[1]["value"], 1);  // 180°/s for 2.5 s: one whole turn
  EXPECT_EQ(a[2]["value"], 6);  // a pulse at 0, 0.5, ... 2.5 s
  int lamps = 0;
  // This adds one for each active object at the path Lamp, so a lamp that is missing and a lamp
  // that is switched off both leave the sum at zero.
  for (auto& o : a[3]["objects"])
    if (o["path"] == "Lamp") lamps += o["active"].get<bool>() ? 1 : 0;
  EXPECT_EQ(lamps, 1);  // the blink's delayed calls switched it off near 1 s and on again near 2 s
  EXPECT_EQ(a[5]["value"], 1);
  ASSERT_EQ(a[6]["plays"].size(), 2u);  // the music from the start, the click of the press
  EXPECT_EQ(a[6]["plays"][0]["clip"], "menu");
  EXPECT_EQ(a[6]["plays"][1]["clip"], "click");
  // The malformed line is answered with a failure, and the session carries on: the hash after it
  // is still answered and the exit status is still 0.
  EXPECT_EQ(a[7]["ok"], false);
  // The second run has the same seed and script but starts with the data folder the first one has
  // used, so what that run left there must not change the hash either.
  const Result again = run("--drive --scene Sandbox --seed 3 --data-dir '" + data.dir() + "'", script);
  EXPECT_EQ(answers(again.out)[8]["hash"], a[8]["hash"]);
}

// The ad switches from the outside: a house interstitial the driver sees and closes on the default
// network, the same for the same seed; none on --ad-network nofill; no network path with --offline.
TEST(App, TheDriverSeesAndClosesAHouseAdAndTheSwitchesChooseTheNetwork) {
  enginetest::TempContent data;
  // ShowInterstitialAd with nothing loaded only starts a load. The script therefore calls it
  // twice, with two seconds between for the load to finish, and lets another 5.5 seconds pass
  // before it asks whether the ad can be closed.
  const std::string show = "{\"cmd\": \"call\", \"path\": \"Ads\", \"component\": \"GoogleAdMobController\", \"op\": \"ShowInterstitialAd\"}\n";
  const std::string script = "{\"cmd\": \"seconds\", \"s\": 1}\n" + show + "{\"cmd\": \"seconds\", \"s\": 2}\n" + show +
                             "{\"cmd\": \"seconds\", \"s\": 5.5}\n"
                             "{\"cmd\": \"get\", \"path\": \"AdSdk/Interstitial\", \"component\": \"HouseAdView\", \"field\": \"closable\"}\n"
                             "{\"cmd\": \"click\", \"path\": \"AdSdk/Interstitial/Frame/Close\"}\n"
                             "{\"cmd\": \"frames\", \"n\": 2}\n"
                             "{\"cmd\": \"get\", \"path\": \"Ads\", \"component\": \"GoogleAdMobController\", \"field\": \"isInternet\"}\n"
                             "{\"cmd\": \"objects\"}\n"
                             "{\"cmd\": \"hash\"}\n";
  // The status is checked with EXPECT because the ASSERT macros return without a value and cannot
  // be used in a lambda that returns the answers.
  auto drive = [&](const std::string& switches) {
    const Result r = run("--drive --scene GameplayScene --seed 5 --data-dir '" + data.dir() + "' " + switches, script);
    EXPECT_EQ(r.status, 0) << r.out;
    return answers(r.out);
  };
  // rfind with position 0 can match only at the start of the path, so this finds the ad's root and
  // everything below it.
  auto hasAd = [](const nlohmann::json& objects) {
    for (auto& o : objects["objects"])
      if (o["path"].get<std::string>().rfind("AdSdk/Interstitial", 0) == 0) return true;
    return false;
  };
  const auto a = drive("");
  ASSERT_EQ(a.size(), 11u);
  EXPECT_EQ(a[5]["value"], true);
  EXPECT_EQ(a[6]["ok"], true) << a[6];
  EXPECT_EQ(a[8]["value"], true);
  // The objects are listed two frames after the click on Close, and by then nothing of the ad may
  // be left.
  EXPECT_FALSE(hasAd(a[9]));
  EXPECT_EQ(drive("")[10]["hash"], a[10]["hash"]);

  const auto nofill = drive("--ad-network nofill");
  // Without an ad there is no AdSdk/Interstitial object, so reading its field fails while the rest
  // of the script still runs.
  EXPECT_EQ(nofill[5]["ok"], false) << "no ad to see";
  const auto offline = drive("--offline");
  // The same answer is true in the default run above, so the difference comes from the switch
  // alone.
  EXPECT_EQ(offline[8]["value"], false);
  EXPECT_NE(run("--headless --frames 1 --ad-network sometimes").status, 0);
}

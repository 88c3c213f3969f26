// Services the game uses: input, preferences, URLs, the random source, atomic files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempContent.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"

using engine::Key;

TEST(Input, KeysGoDownHeldAndUpAcrossFrames) {
  engine::Input in;
  // A queued key shows up in the reads only after sample() has started a frame, so each group of
  // queueKey calls is followed by one.
  in.queueKey(Key::W, true);
  in.sample();
  EXPECT_TRUE(in.getKeyDown(Key::W));
  EXPECT_TRUE(in.getKey(Key::W));
  EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 1);
  // Nothing is queued for this frame: the down edge is gone after one frame, while the held state
  // lasts until a release is queued.
  in.sample();
  EXPECT_FALSE(in.getKeyDown(Key::W));
  EXPECT_TRUE(in.getKey(Key::W));
  in.queueKey(Key::W, false);
  // W's release and Space's press go into the same sample, so both edges are seen in one frame.
  in.queueKey(Key::Space, true);
  in.sample();
  EXPECT_TRUE(in.getKeyUp(Key::W));
  EXPECT_FALSE(in.getKey(Key::W));
  EXPECT_TRUE(in.getButtonDown("Jump"));
  // The axis is set directly rather than queued, so it reads back without another sample().
  in.setAnalogAxis("Horizontal", -0.5f);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), -0.5f);
  EXPECT_EQ(engine::keyFromName("Escape"), Key::Escape);
  // An unknown name gives an empty optional, not some default key.
  EXPECT_FALSE(engine::keyFromName("Hyper").has_value());
}

// A full-screen overlay (an ad) holds the game's input: the game reads nothing pressed, keys held
// from before come back when it lets go, and one pressed meanwhile stays the overlay's until released.
TEST(Input, AnOverlayHoldsTheGamesInputUntilItLetsGo) {
  engine::Input in;
  in.queueKey(Key::W, true);
  in.sample();
  // Only the address matters: it identifies the holder, and releaseOverlay must be given the same
  // one.
  const int overlay = 0;
  in.holdForOverlay(&overlay);
  in.queueKey(Key::Escape, true);
  // The first pair is the pointer's position and the second its motion. Under the hold the motion
  // reads 0 through "Mouse X", while the position still comes through.
  in.queueMouseMove({10, 10}, {4, 0});
  in.queueScroll({0, 1});
  in.sample();
  EXPECT_FALSE(in.getKey(Key::W));
  EXPECT_FALSE(in.getKeyDown(Key::Escape));
  EXPECT_FALSE(in.getButton("Cancel"));
  EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 0);
  EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 0);
  EXPECT_EQ(in.mouseScrollDelta(), (engine::Vec2{0, 0}));
  // The device reads bypass the hold, so they still see Escape, which was pressed during it, and
  // W, which was held from before it.
  EXPECT_TRUE(in.deviceKeyDown(Key::Escape));
  EXPECT_TRUE(in.deviceKey(Key::W));
  EXPECT_EQ(in.mousePosition(), (engine::Vec2{10, 10})) << "the pointer still reaches the UI";
  EXPECT_EQ(in.deviceScrollDelta(), (engine::Vec2{0, 1}));

  // No release of W was queued, so it counts as held again. Escape is also still down on the
  // device, but its press belongs to the overlay.
  in.releaseOverlay(&overlay);
  in.sample();
  EXPECT_TRUE(in.getKey(Key::W)) << "held from before the overlay";
  EXPECT_FALSE(in.getKey(Key::Escape)) << "pressed for the overlay";
  in.queueKey(Key::Escape, false);
  in.sample();
  EXPECT_FALSE(in.getKeyUp(Key::Escape)) << "the game never saw it go down";
  EXPECT_TRUE(in.deviceKeyUp(Key::Escape));
  // Once Escape has been released, a fresh press is the game's again.
  in.queueKey(Key::Escape, true);
  in.sample();
  EXPECT_TRUE(in.getKeyDown(Key::Escape));
}

// With the mouse buttons the UI's, a click is for the UI only, down to its release; keys still
// reach the game.
TEST(Input, MouseButtonsPressedForTheUiStayTheUisUntilReleased) {
  engine::Input in;
  in.mouseButtonsForUi = true;
  in.queueKey(Key::Mouse0, true);
  // LeftControl and Mouse0 both drive "Fire1", so pressing them together shows that only the mouse
  // half is kept from the game.
  in.queueKey(Key::LeftControl, true);
  in.sample();
  EXPECT_FALSE(in.getKeyDown(Key::Mouse0));
  EXPECT_FALSE(in.getKey(Key::Mouse0));
  EXPECT_TRUE(in.deviceKeyDown(Key::Mouse0)) << "the UI sees the press";
  EXPECT_TRUE(in.getButtonDown("Fire1")) << "through the key";
  // With LeftControl let go, Mouse0 is the only thing left that could hold "Fire1". It is still
  // physically down and the flag is now off, so ownership has to come from the moment of the
  // press.
  in.queueKey(Key::LeftControl, false);
  in.mouseButtonsForUi = false;  // the pointer captured while the button is still down
  in.sample();
  EXPECT_FALSE(in.getButton("Fire1")) << "the click that captured it is no shot";
  in.queueKey(Key::Mouse0, false);
  in.sample();
  EXPECT_FALSE(in.getKeyUp(Key::Mouse0));
  in.queueKey(Key::Mouse0, true);
  in.sample();
  EXPECT_TRUE(in.getButtonDown("Fire1"));
  EXPECT_TRUE(in.getButton("Fire1"));
  // Let the button go, so that the next part starts with nothing held.
  in.queueKey(Key::Mouse0, false);
  in.sample();

  // A click whose press and release come in the same frame, as a quick click on a slow frame does.
  in.mouseButtonsForUi = true;
  // Both events land in one sample, so the device shows a down and an up edge in the same frame.
  // The game must get neither, even though the button is no longer down when the frame is read.
  in.queueKey(Key::Mouse0, true);
  in.queueKey(Key::Mouse0, false);
  in.sample();
  EXPECT_FALSE(in.getButtonDown("Fire1"));
  EXPECT_FALSE(in.getKeyUp(Key::Mouse0));
  EXPECT_TRUE(in.deviceKeyDown(Key::Mouse0));
  EXPECT_TRUE(in.deviceKeyUp(Key::Mouse0));
}

TEST(Preferences, SurviveARestartAndADamagedFileIsSetAside) {
  enginetest::TempContent content;
  {
    // The scope ends this engine before the next one opens the same data folder. There is no
    // explicit save call, so the values must be on disk by the time the engine is gone.
    auto e = content.engine();
    e->prefs().setInt("rateusdone", 1);
    e->prefs().setString("name", "Kai");
  }
  {
    auto e = content.engine();
    EXPECT_EQ(e->prefs().getInt("rateusdone"), 1);
    EXPECT_EQ(e->prefs().getString("name"), "Kai");
    // The second argument is what an unset key returns.
    EXPECT_EQ(e->prefs().getInt("missing", 7), 7);
  }
  const std::string file = content.dir() + "/data/prefs.json";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // engine starts. The file is refused as a whole: even the complete "rateusdone" entry is not
  // kept.
  std::ofstream(file) << "{\"rateusdone\": 1,";  // cut short
  auto e = content.engine();
  EXPECT_FALSE(e->prefs().hasKey("rateusdone"));
  EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
  // The error has to be the last line logged, so anything logged after it during start-up would
  // fail this check.
  EXPECT_EQ(e->log().lines().back().level, engine::LogLevel::Error);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileWhole) {
  enginetest::TempContent content;
  const std::string file = content.dir() + "/data/save";
  ASSERT_TRUE(engine::writeFileAtomically(file, std::string("first")).ok);
  // The count is 1, so only the next write is made to fail; the one into a missing folder below
  // fails by itself.
  engine::failNextWritesForTesting(1);
  const auto failed = engine::writeFileAtomically(file, std::string("second"));
  EXPECT_FALSE(failed.ok);
  EXPECT_NE(failed.error.find(file), std::string::npos);
  std::string text;
  ASSERT_TRUE(engine::readWholeFile(file, text));
  EXPECT_EQ(text, "first");
  // The missing folder is not created on the way; the write fails instead.
  const auto noDir = engine::writeFileAtomically(content.dir() + "/nowhere/save", std::string("x"));
  EXPECT_FALSE(noDir.ok);
  // No engine is opened on this folder, so "save" is the only name that may appear in it.
  for (const auto& entry : std::filesystem::directory_iterator(content.dir() + "/data"))
    EXPECT_EQ(entry.path().filename(), "save");  // no temporary file left
}

TEST(AtomicFile, AFileMovedAsideNeverReplacesOneMovedBefore) {
  enginetest::TempContent content;
  const std::string file = content.dir() + "/data/save";
  std::string error;
  // Each round writes the suffix it expects as the file's text, so the content later tells which
  // round a file came from. The name is free in round one; after that the numbers .1 and .2 are
  // added.
  for (const char* expected : {".damaged", ".damaged.1", ".damaged.2"}) {
    ASSERT_TRUE(engine::writeFileAtomically(file, std::string(expected)).ok);
    EXPECT_EQ(engine::moveAside(file, ".damaged", error), file + expected) << error;
  }
  std::string text;
  // The first file still holds its own text, so the two later moves did not write over it.
  ASSERT_TRUE(engine::readWholeFile(file + ".damaged", text));
  EXPECT_EQ(text, ".damaged");
  // The last round moved the file away, so the result is empty and the reason is left in error.
  EXPECT_FALSE(engine::moveAside(file, ".damaged", error));  // nothing left to move
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

TEST(Application, OpensOnlyWebAndMailLinks) {
  struct Case {
    const char* url;
    bool openable;
  };
  // Besides the scheme, the form counts: a raw space or a leading dash gets a web address refused,
  // while the encoded space in the mail link passes.
  for (auto [url, openable] : {Case{"https://example.org/app?id=1", true}, Case{"http://x.y", true},
                               Case{"mailto:team@example.org?subject=Hi%20there", true}, Case{"file:///etc/passwd", false},
                               Case{"javascript:alert(1)", false}, Case{"https://a.b/ --help", false},
                               Case{"-https://x", false}, Case{"", false}}) {
    // A new Application for each case keeps the list of opened URLs at 0 or 1.
    engine::Application app;
    EXPECT_EQ(app.openURL(url), openable) << url;
    EXPECT_EQ(app.openedURLs().size(), openable ? 1u : 0u) << url;
  }
}

TEST(Random, IsTheSameForTheSameSeedAndStaysInItsRange) {
  engine::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    // Each generator is drawn exactly once a pass, which keeps a and b in step. The upper bound is
    // exclusive, so range(0, 5) gives 0 to 4.
    const int x = a.range(0, 5);
    EXPECT_EQ(x, b.range(0, 5));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 5);
    differs |= x != c.range(0, 5);
  }
  EXPECT_TRUE(differs);
  // An empty range gives its lower bound, and -2 to -1 holds only the value -2.
  EXPECT_EQ(a.range(3, 3), 3);
  EXPECT_EQ(a.range(-2, -1), -2);
}

// The start-up scene: the terms notice's fixed wait before the main menu, the run's first-launch
// flag, and the notice's links clicked with the mouse where they are drawn.
#include <gtest/gtest.h>

#include "MenuRun.h"
#include "engine/ui/Text.h"
#include "linktext/LinkText.h"
#include "menus/termandcondition.h"

using menustest::MenuRun;

namespace {

const std::string kNotice = "Canvas/Terms/Notice";

// A screen point on the link of that name (or, for "", on the words outside every link).
engine::Vec2 pointOn(MenuRun& run, const std::string& link) {
  auto& text = run.component<linktext::LinkText>(kNotice);
  const auto rect = run.component<engine::Text>(kNotice).screenRect();
  for (float y = rect->y + 2; y < rect->y + rect->height; y += 4)
    for (float x = rect->x + 2; x < rect->x + rect->width; x += 4) {
      const auto* hit = text.linkAt({x, y});
      if (link.empty() ? hit == nullptr && x > rect->x + 40 && y > rect->y + 8 : hit && hit->name == link) return {x, y};
    }
  throw std::runtime_error("no point on '" + link + "'");
}

void clickAt(MenuRun& run, engine::Vec2 p) {
  run.send({{"cmd", "mouse"}, {"x", p.x}, {"y", p.y}});
  run.send({{"cmd", "key"}, {"key", "Mouse0"}});
  run.frames(1);  // the button goes up here
}

}  // namespace

TEST(Startup, TheMainMenuFollowsTwoSecondsLaterAndTheFirstMenuSetsTheFlag) {
  MenuRun run;
  run.load("Startup");
  EXPECT_FALSE(torvane::termandcondition::FirstLaunch());
  EXPECT_NEAR(run.untilScene("Mainmenu"), 2, 1.0 / 60 + 1e-9);
  EXPECT_FALSE(torvane::termandcondition::FirstLaunch());
  run.frames(1);
  EXPECT_TRUE(torvane::termandcondition::FirstLaunch());
  EXPECT_TRUE(run.errors().empty()) << run.errors();

  MenuRun next;  // a new run starts afresh
  EXPECT_FALSE(torvane::termandcondition::FirstLaunch());
}

TEST(Startup, EveryLinkOfTheNoticeOpensThePrivacyPage) {
  MenuRun run;
  run.load("Startup");
  run.frames(1);
  const auto& links = run.component<linktext::LinkText>(kNotice).links();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].name, "terms");
  EXPECT_EQ(run.component<engine::Text>(kNotice).visibleText().find("<link"), std::string::npos);

  clickAt(run, pointOn(run, ""));
  EXPECT_TRUE(run.urls().empty());
  clickAt(run, pointOn(run, "terms"));
  clickAt(run, pointOn(run, "privacy"));
  EXPECT_EQ(run.urls(), (std::vector<std::string>{"https://torvane.example/privacy", "https://torvane.example/privacy"}));
}

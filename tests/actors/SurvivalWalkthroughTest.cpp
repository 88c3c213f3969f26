// The survival arena played by the pilot (mission/Pilot.h), started as the main menu's Survival mode
// starts it: out through the shelter's gate, which starts the run, back under its roof to fight off
// the bands until the third has come, then out into the yard until the raiders bring the player
// down. The time survived becomes the record only when it beats the one in the save file.
#include "MenuStartedContent.h"
#include "Skirmish.h"
#include "actors/SurvivalModeManager.h"
#include "core/SaveLoadManager.h"
#include "mission/TimerScript.h"

using missiontest::Pilot;

namespace {

struct ArenaRun {
  int batches = 0;      // bands that came before the player fell
  int survived = 0;     // seconds on the arena's clock
  int savedRecord = 0;  // the record in the save file afterwards
};

// A run of the arena with `fileRecord` as the saved record when it starts.
ArenaRun playSurvival(int fileRecord) {
  const actorstest::MenuStartedContent content;
  Pilot p(0, missiontest::kPilotSeed, content.dir());
  EXPECT_TRUE(actorstest::enterSurvival(p.engine()));
  auto& data = *torvane::SingltonClass::Instance()->data;
  data.survivalRecordTime = fileRecord;
  torvane::SaveLoadManager::SaveData(data);

  p.startMission();
  auto& manager = *p.object("SurvivalProps/SurvivalManager").getComponent<torvane::SurvivalModeManager>();
  p.follow("SurvivalProps/Routes/OutOfShelter");
  EXPECT_TRUE(manager.started) << "the gate starts the run";
  EXPECT_TRUE(p.object("HUD/TimerPanel").activeInHierarchy()) << "the time survived on the HUD";
  p.walkTo(p.spot("SurvivalProps/SurvivalStart"));
  p.key("LeftAlt");  // down the sights

  ArenaRun run;
  float lastBatch = manager.next;
  auto countBatches = [&] {
    if (manager.next != lastBatch) ++run.batches, lastBatch = manager.next;
  };
  for (int step = 0; step < 10 * 80 && run.batches < 3 && !p.dead(); ++step) {
    actorstest::fire(p);
    countBatches();
  }
  EXPECT_FALSE(p.dead()) << "the shelter held through " << run.batches << " bands";
  p.walkTo(p.spot("SurvivalProps/Routes/Yard"));
  for (int step = 0; step < 2 * 120 && !p.dead(); ++step) {
    p.seconds(0.5);
    countBatches();
  }
  EXPECT_TRUE(p.dead());
  p.frames(2);
  EXPECT_FALSE(manager.started) << "the player's death ends the run";
  p.seconds(4.1);  // the fall, then the record panel
  EXPECT_TRUE(p.object("Overlay/SurvivalRecordPanel").activeInHierarchy());
  run.survived = p.get("SurvivalProps/SurvivalManager", "TimerScript", "timer").get<int>();
  EXPECT_EQ(p.get("Overlay/SurvivalRecordPanel/CurrentTime", "Text", "text").get<std::string>(),
            torvane::TimerScript::TimeText(run.survived));
  run.savedRecord = torvane::SaveLoadManager::LoadData()->survivalRecordTime;
  EXPECT_EQ(p.get("Overlay/SurvivalRecordPanel/RecordTime", "Text", "text").get<std::string>(),
            torvane::TimerScript::TimeText(run.savedRecord));
  return run;
}

}  // namespace

TEST(SurvivalWalkthrough, ARunOfThreeBandsOrMoreIsSavedOnlyWhenItBeatsTheRecord) {
  const ArenaRun first = playSurvival(0);
  EXPECT_GE(first.batches, 3);
  EXPECT_GE(first.survived, 70) << "the third band comes 70 s after the start";
  EXPECT_EQ(first.savedRecord, first.survived) << "beats the empty record";

  const int standing = first.survived + 60;
  const ArenaRun second = playSurvival(standing);
  EXPECT_GE(second.batches, 3);
  EXPECT_EQ(second.savedRecord, standing) << "a shorter run leaves the record alone";
}

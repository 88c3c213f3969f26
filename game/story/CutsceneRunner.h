#pragma once
// What the mission controller asks of the level's cutscene runner (the component on its
// `cutsceneManager` object): whether a level opens on a cutscene, and to play it. The story
// folder's cutscene component implements it; the controller calls it with types, not by an
// operation's name.
namespace torvane {

class CutsceneRunner {
 public:
  virtual ~CutsceneRunner() = default;
  // Starts the cutscene of campaign level `level` (1-based); its first shot runs at once.
  virtual void Execute(int level) = 0;
  // Level `level` has a level-start cutscene of at least one shot.
  virtual bool hasCutscene(int level) const = 0;
};

}  // namespace torvane

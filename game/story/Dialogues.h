#pragma once
// The lines of one conversation as the dialogue runner plays them: built by a dialogue zone from
// its editor list and handed to the runner.
#include <string>
#include <vector>

#include "engine/Reflection.h"

namespace torvane {

class Dialogues {
 public:
  struct Dialogue {
    std::string actor;      // exactly "Player": the player speaks; anything else: the other character
    std::string dialogMsg;  // typed out unchanged

    static void reflect(engine::RecordBuilder<Dialogue>& r) {
      r.field("actor", &Dialogue::actor).field("dialogMsg", &Dialogue::dialogMsg);
    }
  };

  std::vector<Dialogue> dialogue;  // in speaking order

  static void reflect(engine::RecordBuilder<Dialogues>& r) { r.field("dialogue", &Dialogues::dialogue); }
};

}  // namespace torvane

#pragma once
// Ownership of one shop weapon; the index in GameData::carData is the weapon index.

namespace torvane {

class CarData {
 public:
  CarData();

  bool unlocked;  // the weapon with this index is owned
};

}  // namespace torvane

#pragma once
// Ownership of one shop weapon; the index in GameData::carData is the weapon index.

namespace engine {
template <class T>
class RecordBuilder;
}

namespace torvane {

class CarData {
 public:
  CarData();

  bool unlocked;  // the weapon with this index is owned

  static void reflect(engine::RecordBuilder<CarData>& r);  // GameDataJson.cpp
};

}  // namespace torvane

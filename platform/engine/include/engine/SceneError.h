#pragma once
// A scene or template file refused: the message names the file, the object, the component and the
// field.
#include <stdexcept>

namespace engine {

class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine

// The main of the test programs whose scenes name component types: the types are registered once,
// as the game program does before it makes an engine, then the tests run.
#include <gtest/gtest.h>

namespace torvanetest {
void registerTypes();  // defined by each such test program
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  torvanetest::registerTypes();
  return RUN_ALL_TESTS();
}

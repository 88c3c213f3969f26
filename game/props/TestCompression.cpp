/*
 * Defines the engine type of a behaviour without fields or callbacks.
 */
#include "props/TestCompression.h"

namespace torvane {

void TestCompression::reflect(engine::TypeBuilder<TestCompression>&) {}

TORVANE_DEFINE_TYPE(TestCompression)

}  // namespace torvane

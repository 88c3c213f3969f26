/*
 * Checks that an engine with default options starts and runs one frame.
 */
#include <gtest/gtest.h>
#include "engine/Engine.h"
TEST(Smoke, Builds) { engine::Engine e; e.tick(1.0/60); SUCCEED(); }

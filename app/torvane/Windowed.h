#pragma once
#include "Options.h"
#include "engine/Engine.h"

namespace torvane {

// Runs the game in a window until it is closed or the frame limit is reached. With --screenshot it
// renders the frames at the fixed headless frame time, writes the picture and returns.
int runWindowed(engine::Engine& engine, const Options& options);
// The automation driver (--drive) with a shown window (--window): each frame that a command runs is
// drawn there at the fixed frame time, and the input comes from the window's devices.
int runWindowDriver(engine::Engine& engine, const Options& options);

}  // namespace torvane

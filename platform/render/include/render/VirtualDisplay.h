#pragma once
// An X display for windows that nobody looks at: tests, benchmarks and screenshot runs.
#include <string>

namespace render {

struct DisplayStatus {
  bool available = false;
  std::string message;  // what was used, or why there is no display
  std::string display;  // the display's name (":3") when there is one
};

// Keeps $DISPLAY when it is set. Otherwise starts a private Xvfb server (when one is installed) on
// a free display number, points $DISPLAY at it, and stops it when the process ends; the server also
// goes down if the process dies. Safe to call repeatedly; only the first call does anything.
DisplayStatus ensureDisplay();

// Starts a private Xvfb server even when $DISPLAY is set, and points $DISPLAY at it: for a test
// that sends input events, which must never reach somebody's desktop. Only the first call starts
// one; a process uses either this or ensureDisplay.
DisplayStatus ensurePrivateDisplay();

}  // namespace render

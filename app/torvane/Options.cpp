/*
 * Turns the command line into an Options value in one pass from left to right: a flag sets its
 * field, and an option with a value takes the argument after it. The first unknown option or bad
 * value ends the pass with a message, and fields set before it keep their new values. The number
 * helpers accept a text only if it is a number from end to end, so the range checks after them
 * judge the whole input.
 */
#include "Options.h"

#include <charconv>
#include <string_view>

#include "adsdk/AdTypes.h"

namespace torvane {

namespace {
// True only when the number uses up the whole text: in "12x" two of the three characters are read,
// so it is refused. The integer branch also refuses a leading space, a plus sign, a value too
// large for T and, for an unsigned T such as the seed's, a minus sign.
template <class T>
bool parseNumber(std::string_view text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    try {
      std::size_t used = 0;
      out = static_cast<T>(std::stod(std::string(text), &used));
      return used == text.size();
    } catch (...) {
      return false;
    }
  } else {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
  }
}

// "800x600": two whole numbers of pixels, each at least the smallest window the game lays out.
bool parseWindowSize(std::string_view text, int& width, int& height) {
  constexpr int kSmallest = 320;
  const auto cross = text.find('x');
  if (cross == std::string_view::npos) return false;
  return parseNumber(text.substr(0, cross), width) && parseNumber(text.substr(cross + 1), height) &&
         width >= kSmallest && height >= kSmallest && width <= 16384 && height <= 16384;
}
}  // namespace

const char* usageText() {
  return "usage: torvane [--headless] [--scene NAME] [--level N] [--dev] [--seed N] [--frames N | --seconds S]\n"
         "               [--data-dir DIR] [--content-dir DIR] [--screenshot FILE] [--drive] [--check-content]\n"
         "               [--format-content] [--offline] [--ad-network fill|nofill|flaky|offline]\n"
         "               [--window WIDTHxHEIGHT] [--fullscreen]\n";
}

std::optional<std::string> parseOptions(int argc, char** argv, Options& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves i onto the value, so the loop's own step then passes it by; a second call for the same
    // option would take one argument more.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string_view(argv[++i]);
    };
    if (arg == "--headless") out.headless = true;
    else if (arg == "--drive") out.drive = true;
    else if (arg == "--check-content") out.checkContent = true;
    else if (arg == "--dev") out.dev = true;
    else if (arg == "--format-content") out.formatContent = true;
    else if (arg == "--help" || arg == "-h") out.help = true;
    else if (arg == "--offline") out.offline = true;
    else if (arg == "--fullscreen") out.fullscreen = true;
    else if (arg == "--window") {
      auto v = value();
      int width = 0, height = 0;
      if (!v || !parseWindowSize(*v, width, height)) return "--window needs a size in pixels such as 1280x720 (320 to 16384 each)";
      // Both are set or neither: the window code tests windowWidth alone before it reads
      // windowHeight.
      out.windowWidth = width;
      out.windowHeight = height;
    }
    else if (arg == "--ad-network") {
      auto v = value();
      if (!v || !adsdk::networkModeFromName(*v)) return std::string("--ad-network needs one of ") + adsdk::kNetworkModeNames;
      out.adNetwork = *v;
    }
    else if (arg == "--scene" || arg == "--data-dir" || arg == "--content-dir" || arg == "--screenshot") {
      auto v = value();
      if (!v) return std::string(arg) + " needs a value";
      if (arg == "--scene") out.scene = *v;
      else if (arg == "--data-dir") out.dataDir = *v;
      else if (arg == "--content-dir") out.contentDir = *v;
      else out.screenshot = std::string(*v);
    } else if (arg == "--seed") {
      auto v = value();
      if (!v || !parseNumber(*v, out.seed)) return "--seed needs a whole number";
    } else if (arg == "--frames") {
      long long n = 0;
      auto v = value();
      // A negative count must not get through, since the windowed frame loop takes a negative
      // limit as no limit.
      if (!v || !parseNumber(*v, n) || n < 0) return "--frames needs a whole number of frames";
      out.frames = n;
    } else if (arg == "--seconds") {
      double s = 0;
      auto v = value();
      // Written as !(s >= 0) to refuse NaN as well, which stod reads from "nan"; a test for s < 0
      // would let it pass.
      if (!v || !parseNumber(*v, s) || !(s >= 0)) return "--seconds needs a number of seconds";
      out.seconds = s;
    } else if (arg == "--level") {
      int n = 0;
      auto v = value();
      if (!v || !parseNumber(*v, n) || n < 1) return "--level needs a level number from 1";
      out.level = n;
    } else {
      return "unknown option " + std::string(arg);
    }
  }
  return std::nullopt;
}

}  // namespace torvane

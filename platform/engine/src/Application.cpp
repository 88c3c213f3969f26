#include "engine/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace engine {

std::string_view platformName(RuntimePlatform p) {
  switch (p) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::LinuxHeadless: return "LinuxHeadless";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::WindowsEditor: return "WindowsEditor";
  }
  return "?";
}

const std::string& Application::persistentDataPath() {
  if (dataPath_.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg) dataPath_ = std::string(xdg) + "/torvane";
    else if (home && *home) dataPath_ = std::string(home) + "/.local/share/torvane";
    else dataPath_ = "./torvane-data";
  }
  std::error_code ec;
  std::filesystem::create_directories(dataPath_, ec);
  return dataPath_;
}

// Only web and mail links, with nothing that a terminal or an opener could take for an option.
bool isOpenableURL(std::string_view url) {
  auto starts = [&](std::string_view p) { return url.substr(0, p.size()) == p; };
  if (!(starts("http://") || starts("https://") || starts("mailto:"))) return false;
  for (unsigned char c : url)
    if (c < 0x21 || c == 0x7f) return false;  // spaces and control characters are escaped in real URLs
  return true;
}

bool Application::openURL(std::string_view url) {
  if (!isOpenableURL(url)) return false;
  opened_.emplace_back(url);
  if (!launch_) return true;
  // Started without a shell: the URL is one argument and is never interpreted.
  std::string u(url);
  char arg0[] = "xdg-open";
  char* argv[] = {arg0, u.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}

}  // namespace engine

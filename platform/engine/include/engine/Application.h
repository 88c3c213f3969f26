#pragma once
// Application services: platform identity, internet reachability, the persistent-data directory,
// opening URLs, quitting and vibration.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, LinuxHeadless, Android, IPhonePlayer, WindowsEditor };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

std::string_view platformName(RuntimePlatform p);

class Application {
 public:
  RuntimePlatform platform() const { return platform_; }
  void setPlatform(RuntimePlatform p) { platform_ = p; }

  NetworkReachability internetReachability() const { return reachability_; }
  void setInternetReachability(NetworkReachability r) { reachability_ = r; }

  // The user's data directory for Torvane ($XDG_DATA_HOME/torvane or ~/.local/share/torvane),
  // unless overridden (--data-dir). Created on first use.
  const std::string& persistentDataPath();
  void setPersistentDataPath(std::string path) { dataPath_ = std::move(path); }

  // Opens http, https and mailto URLs with the desktop's opener, started directly (never through a
  // shell). Anything else is refused. Returns whether it was handed over. Headless runs only record.
  bool openURL(std::string_view url);
  const std::vector<std::string>& openedURLs() const { return opened_; }
  void setLaunchURLs(bool launch) { launch_ = launch; }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  void vibrate() { ++vibrations_; }
  int vibrationCount() const { return vibrations_; }

  // In play the game locks the cursor for mouse look; in menus and on pause it is free. The window
  // captures the pointer while this is set.
  bool cursorLocked = false;

  // Size of the screen that UI is laid out against, in pixels.
  int screenWidth = 1280;
  int screenHeight = 720;

 private:
  RuntimePlatform platform_ = RuntimePlatform::LinuxHeadless;
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::string dataPath_;
  std::vector<std::string> opened_;
  bool launch_ = false;
  bool quitRequested_ = false;
  int vibrations_ = 0;
};

bool isOpenableURL(std::string_view url);

}  // namespace engine

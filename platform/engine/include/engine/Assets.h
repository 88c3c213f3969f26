#pragma once
// Assets that fields refer to by path under content/: audio clips, sprites, materials, animation
// clips (engine/anim/AnimationClip.h) and object templates. Loaded once and shared.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& path() const { return path_; }
  // The file name without folders and extension, as the game compares it.
  const std::string& name() const { return name_; }
  void setIdentity(std::string name, std::string path) {
    name_ = std::move(name);
    path_ = std::move(path);
  }

 private:
  friend class AssetStore;
  std::string path_;
  std::string name_;
};

class AudioClip : public Asset {
 public:
  static constexpr std::string_view kKind = "audio clip";
  double length = 0;  // seconds
  int frequency = 0;
  int channels = 0;
};

class Sprite : public Asset {
 public:
  static constexpr std::string_view kKind = "sprite";
  int width = 0, height = 0;
};

class Material : public Asset {
 public:
  static constexpr std::string_view kKind = "material";
  Color color;
  std::string texture;  // content path of the texture, or empty
};

class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AssetStore {
 public:
  explicit AssetStore(std::string contentDir) : contentDir_(std::move(contentDir)) {}
  const std::string& contentDir() const { return contentDir_; }

  // Throws AssetError when the file is missing or unreadable.
  template <class T>
  std::shared_ptr<const T> load(const std::string& path);
  // An asset of a kind named by its kKind ("audio clip", "animation clip", ...).
  std::shared_ptr<const Asset> load(std::string_view kind, const std::string& path) { return loadAny(kind, path); }

 private:
  std::shared_ptr<Asset> loadAny(std::string_view kind, const std::string& path);
  std::string contentDir_;
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache_;
};

template <class T>
std::shared_ptr<const T> AssetStore::load(const std::string& path) {
  return std::static_pointer_cast<const T>(loadAny(T::kKind, path));
}

}  // namespace engine

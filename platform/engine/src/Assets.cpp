/*
 * Turns a path under content/ into a shared asset, reading from disk on the first request and
 * answering later ones from a cache keyed by path. The loader checks the path, picks a reader by
 * kind, then stamps the path and name on the result before storing it. Sounds and images have only
 * their headers read, for length or size; no samples or pixels are decoded here. Failures found by
 * these checks are thrown as AssetError, and a load that throws leaves nothing in the cache.
 */
#include "engine/Assets.h"

#include "engine/anim/AnimationClip.h"
#include "engine/model/GltfLoader.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Returns at most `limit` bytes; a shorter file gives a shorter vector, so callers check the size
// before indexing.
std::vector<unsigned char> readBytes(const std::string& path, std::size_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError("cannot read '" + path + "'");
  std::vector<unsigned char> bytes(limit);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// The caller must make sure that `at + 4` bytes exist. The top byte is widened to unsigned before
// the shift, since 0x80 << 24 does not fit a signed int.
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint32_t be32(const std::vector<unsigned char>& b, std::size_t at) {
  return (static_cast<std::uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// Reads the length of a PCM WAV file from its chunks.
void readWav(const std::string& path, AudioClip& clip) {
  // Only the first 64 KiB are searched, so the header of the data chunk must begin within them;
  // the samples themselves may run past.
  const auto b = readBytes(path, 1 << 16);
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
    throw AssetError("'" + path + "' is not a WAV file");
  std::uint32_t byteRate = 0;
  std::uint64_t dataSize = 0;
  bool haveData = false;
  const std::uint64_t fileSize = fs::file_size(path);
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const std::uint32_t size = le32(b, at + 4);
    // The format must come before the data chunk, because the search stops there; otherwise
    // byteRate stays 0 and the file is refused.
    if (id == "fmt " && at + 8 + 16 <= b.size()) {
      clip.channels = b[at + 10] | (b[at + 11] << 8);
      clip.frequency = static_cast<int>(le32(b, at + 12));
      byteRate = le32(b, at + 16);
    } else if (id == "data") {
      // The declared size is capped by what the file holds: with the chunk at 36 in a 1044-byte
      // file, at most 1044 - 36 - 8 = 1000 bytes count.
      dataSize = std::min<std::uint64_t>(size, fileSize > at + 8 ? fileSize - at - 8 : 0);
      haveData = true;
      break;
    }
    // Chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  if (!haveData || byteRate == 0) throw AssetError("'" + path + "' has no PCM format or data chunk");
  // Bytes over bytes per second: 88200 at a rate of 44100 last 2 seconds.
  clip.length = static_cast<double>(dataSize) / byteRate;
}

void readPng(const std::string& path, Sprite& sprite) {
  const auto b = readBytes(path, 32);
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin())) throw AssetError("'" + path + "' is not a PNG image");
  // Width follows the 8-byte signature and the first chunk's 4-byte length and 4-byte type, hence
  // offset 16; PNG numbers are big-endian.
  sprite.width = static_cast<int>(be32(b, 16));
  sprite.height = static_cast<int>(be32(b, 20));
}

nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw AssetError("cannot read '" + path + "'");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw AssetError("'" + path + "' is not valid JSON: " + e.what());
  }
}

}  // namespace

std::shared_ptr<Asset> AssetStore::loadAny(std::string_view kind, const std::string& path) {
  if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  const fs::path rel(path);
  // Runs before any file access; ".." is refused anywhere in the path, even within a file name.
  if (path.empty() || rel.is_absolute() || path.find("..") != std::string::npos)
    throw AssetError("asset paths are relative to content/ and stay inside it: '" + path + "'");
  const std::string full = contentDir_ + "/" + path;
  if (!fs::is_regular_file(full)) throw AssetError("no " + std::string(kind) + " at content/" + path);
  std::shared_ptr<Asset> asset;
  if (kind == AudioClip::kKind) {
    auto clip = std::make_shared<AudioClip>();
    readWav(full, *clip);
    asset = clip;
  } else if (kind == Sprite::kKind) {
    auto sprite = std::make_shared<Sprite>();
    readPng(full, *sprite);
    asset = sprite;
  } else if (kind == Material::kKind) {
    auto material = std::make_shared<Material>();
    const auto j = readJson(full);
    if (j.contains("color")) {
      const auto& c = j["color"];
      if (!c.is_array() || c.size() < 3) throw AssetError("'" + full + "': \"color\" must be [r, g, b(, a)]");
      // Alpha is optional and defaults to opaque.
      material->color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() > 3 ? c[3].get<float>() : 1.0f};
    }
    material->texture = j.value("texture", std::string());
    asset = material;
  } else if (kind == AnimationClip::kKind) {
    std::ifstream in(full, std::ios::binary);
    if (!in) throw AssetError("cannot read '" + full + "'");
    std::stringstream text;
    text << in.rdbuf();
    asset = AnimationClip::parse(text.str(), "content/" + path);
  } else if (kind == Model::kKind) {
    asset = loadGltfFile(full);
  } else {
    throw AssetError("unknown asset kind " + std::string(kind));
  }
  asset->path_ = path;
  // The name drops folder and extension: "audio/jump.wav" becomes "jump".
  asset->name_ = rel.stem().string();
  cache_[path] = asset;
  return asset;
}

}  // namespace engine

#pragma once
// Reading clips and animation events from JSON, for clip files and for the clips and events a
// controller file writes inline. Every error is an AssetError that starts with `where` (the file,
// and the state a clip is written in).
#include <memory>
#include <string>
#include <vector>

#include "engine/FieldCodec.h"
#include "engine/anim/AnimationClip.h"

namespace engine::anim {

// Reads the entries of one animation file (a clip, a controller); every error is an AssetError
// "<file>: <entry>: <what is wrong>".
class EntryReader {
 public:
  explicit EntryReader(std::string file) : file_(std::move(file)) {}

 protected:
  [[noreturn]] void fail(const std::string& where, const std::string& what) const;
  void expectObject(const Json& j, const std::string& where) const;
  void allowKeys(const Json& j, std::initializer_list<std::string_view> keys, const std::string& where) const;
  // A text the entry must have (not empty unless allowed).
  std::string text(const Json& j, const char* key, const std::string& where, bool mayBeEmpty = false) const;
  double number(const Json& j, const char* key, double fallback, const std::string& where) const;
  bool flag(const Json& j, const char* key, bool fallback, const std::string& where) const;

  std::string file_;
};

std::shared_ptr<AnimationClip> readClip(const Json& json, const std::string& where);
// `owner` names what holds the events in messages ("state 2 (\"Open\")").
std::vector<AnimationEvent> readEvents(const Json& list, const std::string& where, const std::string& owner);

}  // namespace engine::anim

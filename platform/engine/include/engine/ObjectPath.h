#pragma once
// Paths that name exactly one object, for the automation driver: names from a root separated by
// "/", where a name that several siblings share takes "#k", the k-th of them from 0 in sibling
// order ("Squad/Soldier#3"), and "@id" names the object with that instance id ("@1234/Gun").
// A name without an index is the first sibling of that name under which the rest of the path
// exists. A name that could be read as an index or an id ("Crate#2", "@5") always takes its index.
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Engine;
class GameObject;

GameObject* findByUniquePath(const Engine& engine, std::string_view path);
std::string uniquePath(const Engine& engine, const GameObject& object);

// Every object's unique path at once, for listing a whole scene without a search per object.
class UniquePaths {
 public:
  explicit UniquePaths(const Engine& engine);
  const std::string& of(const GameObject& object);

 private:
  void nameSiblings(const auto& siblings);
  std::unordered_map<const GameObject*, std::string> segments_;
  std::unordered_map<const GameObject*, std::string> paths_;
};

}  // namespace engine

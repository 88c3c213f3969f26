#pragma once
// What a load asks the network for: a fresh request for every load, built with its keywords.
#include <string>
#include <vector>

namespace adsdk {

class AdRequest {
 public:
  class Builder {
   public:
    Builder& addKeyword(std::string keyword);
    AdRequest build() const;

   private:
    std::vector<std::string> keywords_;
  };

  const std::vector<std::string>& keywords() const { return keywords_; }

 private:
  std::vector<std::string> keywords_;
};

}  // namespace adsdk

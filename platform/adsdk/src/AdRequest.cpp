/*
 * Gathers keywords through chained calls and copies them into each request, leaving the builder
 * usable for more.
 */
#include "adsdk/AdRequest.h"

namespace adsdk {

AdRequest::Builder& AdRequest::Builder::addKeyword(std::string keyword) {
  keywords_.push_back(std::move(keyword));
  return *this;
}

AdRequest AdRequest::Builder::build() const {
  AdRequest request;
  request.keywords_ = keywords_;
  return request;
}

}  // namespace adsdk

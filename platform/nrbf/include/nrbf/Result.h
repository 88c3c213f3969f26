#pragma once
// Outcome of reading or writing a stream: the value, or an error that names the byte offset.

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace torvane::nrbf {

struct Error {
  std::size_t offset = 0;  // byte offset in the stream where the fault is (read) or would be (write)
  std::string message;

  // "byte 17: ..." — the form every caller logs.
  std::string describe() const { return "byte " + std::to_string(offset) + ": " + message; }
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

}  // namespace torvane::nrbf

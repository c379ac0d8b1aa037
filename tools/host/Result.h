#pragma once
// Failures are values in the host too: every operation that can fail returns a Result that holds
// either its value or a one-line message naming the problem, ready to be shown to the user.

#include <optional>
#include <string>
#include <utility>

/// A one-line description of what went wrong; converts to any Result.
struct Failure {
  std::string message;
};

/// The value of a successful operation, or the message of a failed one.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : mValue(std::move(value)) {}
  Result(Failure failure) : mMessage(std::move(failure.message)) {}

  explicit operator bool() const { return mValue.has_value(); }
  T& operator*() { return *mValue; }
  const T& operator*() const { return *mValue; }
  T* operator->() { return &*mValue; }
  const T* operator->() const { return &*mValue; }
  /// Empty on success.
  const std::string& Message() const { return mMessage; }
  /// The failure, for passing it on unchanged from a function of another result type.
  Failure TakeFailure() { return Failure{std::move(mMessage)}; }

 private:
  std::optional<T> mValue;
  std::string mMessage;
};

/// The result of an operation that yields nothing but success.
struct Done {};
using Status = Result<Done>;

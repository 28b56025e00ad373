#pragma once
// A typed remote-configuration answer and where it came from. Read-only once made.

#include <utility>

#include "remoteconfig/FetchSource.h"

template <class T>
class RemoteValue {
 public:
  // `source` is the SDK's value-source number (see FetchSource).
  RemoteValue(T value, int source) : value_(std::move(value)), source_(static_cast<FetchSource>(source)) {}

  const T& Value() const { return value_; }
  FetchSource Source() const { return source_; }

 private:
  T value_;
  FetchSource source_;
};

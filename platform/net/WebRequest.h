#pragma once
// A request in flight. The game polls it once per frame from the main thread; the work happens
// elsewhere. Dropping the object abandons the request (its answer is thrown away).

#include <optional>

#include "net/WebResult.h"

namespace net {

class WebRequest {
 public:
  virtual ~WebRequest() = default;
  // True once the result is final; never goes back to false.
  virtual bool IsDone() const = 0;
  // The result once done, nothing before.
  virtual std::optional<WebResult> Result() const = 0;
};

}  // namespace net

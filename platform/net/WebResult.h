#pragma once
// The outcome of one web request, as the game sees it: done or not, and which kind of failure.

#include <cstddef>
#include <string>

namespace net {

enum class WebError {
  None,        // an answer with a status below 400
  Connection,  // the host could not be resolved or reached, or the connection broke
  Timeout,     // the time-out passed before the answer was complete
  Status,      // the server answered with an error status (400 and above)
  Refused,     // the address was not accepted (malformed, or not http/https)
  Cancelled,   // the client shut down before the request finished
};

// Printable name of an error kind, for log lines.
const char* ToString(WebError error);

struct WebResult {
  WebResult() = default;
  WebResult(WebError e, long s, std::string m) : error(e), status(s), message(std::move(m)) {}

  WebError error = WebError::None;
  long status = 0;              // the HTTP status, 0 when no answer arrived
  std::string message;          // what went wrong, empty on success
  std::string body;             // the answer's body, up to WebResult::kMaxBody bytes (longer answers fail)
  long retryAfterSeconds = -1;  // the answer's Retry-After in seconds, -1 when it gave none

  // Bodies beyond this size are refused: the game only ever reads small documents.
  static constexpr std::size_t kMaxBody = 1 << 20;

  // True when the request produced a usable answer.
  bool IsSuccess() const { return error == WebError::None; }
};

}  // namespace net

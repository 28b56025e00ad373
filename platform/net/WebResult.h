#pragma once
// The outcome of one web request, as the game sees it: done or not, and which kind of failure.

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
  WebError error = WebError::None;
  long status = 0;       // the HTTP status, 0 when no answer arrived
  std::string message;   // what went wrong, empty on success

  // True when the request produced a usable answer.
  bool IsSuccess() const { return error == WebError::None; }
};

}  // namespace net

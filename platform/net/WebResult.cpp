/*
 * Names each error kind through a switch without a default; a value outside the enum falls past it
 * to "Unknown".
 */
#include "net/WebResult.h"

namespace net {

const char* ToString(WebError error) {
  switch (error) {
    case WebError::None:
      return "None";
    case WebError::Connection:
      return "Connection";
    case WebError::Timeout:
      return "Timeout";
    case WebError::Status:
      return "Status";
    case WebError::Refused:
      return "Refused";
    case WebError::Cancelled:
      return "Cancelled";
  }
  return "Unknown";
}

}  // namespace net

#pragma once
// The web layer's entry point: starts GET requests with a time-out. The program installs one
// client for the process (normally CurlWebClient); while none is installed there is no web layer
// and callers skip their requests, so tests and headless runs never reach the network unasked.

#include <chrono>
#include <memory>
#include <string>

#include "net/WebRequest.h"

namespace net {

class WebClient {
 public:
  virtual ~WebClient() = default;
  // Starts a GET of `url`; the whole exchange is cut after `timeout`. Never blocks; the returned
  // request reports the outcome, failures included (a bad address is a failed request, not a throw).
  virtual std::unique_ptr<WebRequest> Get(const std::string& url, std::chrono::milliseconds timeout) = 0;

  // The installed client, or nullptr when none is. Main thread only.
  static WebClient* Current();
  // Installs `client` (nullptr removes it). The caller keeps ownership and uninstalls it before
  // destroying it.
  static void Install(WebClient* client);
};

}  // namespace net

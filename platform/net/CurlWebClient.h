#pragma once
// The web client of the real program: libcurl's multi interface driven by one worker thread, so
// the main thread never waits on the network. Time-outs are libcurl's own (the whole exchange,
// connection included). Only http and https are accepted, redirects are not followed, and loopback
// addresses never go through a proxy. Destroying the client cancels what is still in flight and
// joins the worker.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/WebClient.h"

namespace net {

class CurlWebClient final : public WebClient {
 public:
  // Starts the worker thread.
  CurlWebClient();
  // Cancels every unfinished request (they report Cancelled) and joins the worker.
  ~CurlWebClient() override;
  CurlWebClient(const CurlWebClient&) = delete;
  CurlWebClient& operator=(const CurlWebClient&) = delete;

  // Queues the GET for the worker; the body (up to WebResult::kMaxBody) and Retry-After are kept.
  std::unique_ptr<WebRequest> Get(const std::string& url, std::chrono::milliseconds timeout) override;

  struct Job;  // shared between a request and the worker

 private:
  void Run();

  std::mutex mutex_;
  std::vector<std::shared_ptr<Job>> incoming_;  // guarded by mutex_
  bool stopping_ = false;                       // guarded by mutex_
  void* multi_ = nullptr;                       // the CURLM handle; the worker's alone, but for wake-ups
  std::thread worker_;
};

}  // namespace net

/*
 * Each Get becomes a Job shared by the caller's CurlRequest and the worker thread in Run. Get
 * queues the job in incoming_ under mutex_ and wakes the worker, which gives it an easy handle,
 * drives the transfer and publishes the outcome through Finish. The request object then only reads
 * that outcome, under the job's own mutex. Once a job is queued, its body, error text and handle
 * belong to the worker and need no lock; abandoned is atomic because it crosses threads the other
 * way.
 */
#include "net/CurlWebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>

namespace net {

struct CurlWebClient::Job {
  std::string url;
  std::chrono::milliseconds timeout{0};
  std::atomic<bool> abandoned{false};  // the request object is gone
  std::array<char, CURL_ERROR_SIZE> errorText{};
  std::string body;  // the worker's until Finish
  bool bodyTooLarge = false;
  CURL* easy = nullptr;  // the worker's

  mutable std::mutex mutex;
  std::optional<WebResult> result;  // guarded by mutex

  // The first result wins and later ones are dropped, so an answer a caller has already seen can't
  // change.
  void Finish(WebResult r) {
    std::lock_guard lock(mutex);
    if (!result) result = std::move(r);
  }
};

namespace {

class CurlRequest final : public WebRequest {
 public:
  explicit CurlRequest(std::shared_ptr<CurlWebClient::Job> job) : job_(std::move(job)) {}
  // Only raises a flag. The worker's own shared_ptr keeps the job, and the buffers libcurl writes
  // into, alive until the handle is released.
  ~CurlRequest() override { job_->abandoned = true; }
  bool IsDone() const override {
    std::lock_guard lock(job_->mutex);
    return job_->result.has_value();
  }
  std::optional<WebResult> Result() const override {
    std::lock_guard lock(job_->mutex);
    return job_->result;
  }

 private:
  std::shared_ptr<CurlWebClient::Job> job_;
};

// Keeps the body; returning less than offered makes libcurl stop with a write error.
std::size_t Keep(char* data, std::size_t size, std::size_t count, void* user) {
  auto& job = *static_cast<CurlWebClient::Job*>(user);
  const std::size_t n = size * count;
  // The limit itself still fits: with 1,048,000 bytes held, a chunk of 576 is kept, while one of
  // 577 passes 1,048,576 and stops the transfer.
  if (job.body.size() + n > WebResult::kMaxBody) {
    job.bodyTooLarge = true;
    return 0;
  }
  job.body.append(data, n);
  return n;
}

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

// Builds the easy handle of a job; nullptr when libcurl cannot make one.
CURL* MakeEasy(CurlWebClient::Job& job) {
  CURL* easy = curl_easy_init();
  if (!easy) return nullptr;
  curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(job.timeout.count()));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.timeout.count()));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // time-outs without SIGALRM: we are not the main thread
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "TracePaint");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Keep);
  // libcurl keeps this pointer and the error buffer's without copying, so the job must outlive its
  // easy handle.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job.errorText.data());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
  return easy;
}

// Must run before the handle is released, since status and Retry-After are read from it. On
// CURLE_OK it also moves the body out of the job.
WebResult ResultOf(CurlWebClient::Job& job, CURLcode code) {
  WebResult r;
  long status = 0;
  curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  curl_off_t retryAfter = -1;
  // libcurl reports 0 when the header is absent, which leaves the field at -1.
  if (curl_easy_getinfo(job.easy, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0)
    r.retryAfterSeconds = static_cast<long>(retryAfter);
  // Tested before the code, because the stop made by Keep arrives as a plain write error and would
  // lose its cause.
  if (job.bodyTooLarge) {
    r.error = WebError::Connection;
    r.message = "the answer is larger than " + std::to_string(WebResult::kMaxBody) + " bytes";
    return r;
  }
  const std::string text = job.errorText[0] != '\0' ? std::string(job.errorText.data()) : curl_easy_strerror(code);
  switch (code) {
    case CURLE_OK:
      // An HTTP error is still a completed transfer for libcurl: a 404 arrives here as CURLE_OK,
      // becomes Status and keeps its body.
      if (status >= 400) {
        r.error = WebError::Status;
        r.message = "HTTP status " + std::to_string(status);
      }
      r.body = std::move(job.body);
      return r;
    case CURLE_OPERATION_TIMEDOUT:
      r.error = WebError::Timeout;
      break;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      r.error = WebError::Refused;
      break;
    default:
      r.error = WebError::Connection;
      break;
  }
  r.message = text;
  return r;
}

}  // namespace

CurlWebClient::CurlWebClient() {
  static std::once_flag globalInit;
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
  // Started last, since Run reads multi_ as soon as it begins. Without a multi handle there is no
  // worker, and Get fails each request at once.
  if (multi_) worker_ = std::thread([this] { Run(); });
}

CurlWebClient::~CurlWebClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  if (multi_) curl_multi_wakeup(Multi(multi_));
  if (worker_.joinable()) worker_.join();
  // These were queued after the worker's last pass. With the worker joined, nothing else would
  // finish them and their requests would stay pending.
  for (auto& job : incoming_) job->Finish({WebError::Cancelled, 0, "the web client shut down"});
  if (multi_) curl_multi_cleanup(Multi(multi_));
}

std::unique_ptr<WebRequest> CurlWebClient::Get(const std::string& url, std::chrono::milliseconds timeout) {
  auto job = std::make_shared<Job>();
  job->url = url;
  job->timeout = std::max(timeout, std::chrono::milliseconds(1));  // 0 would mean "no time-out" to libcurl
  if (!multi_) {
    job->Finish({WebError::Connection, 0, "the web layer could not start"});
  } else {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      job->Finish({WebError::Cancelled, 0, "the web client shut down"});
    } else {
      incoming_.push_back(job);
    }
  }
  if (multi_) curl_multi_wakeup(Multi(multi_));
  return std::make_unique<CurlRequest>(std::move(job));
}

void CurlWebClient::Run() {
  CURLM* multi = Multi(multi_);
  std::vector<std::shared_ptr<Job>> active;
  auto release = [&](const std::shared_ptr<Job>& job) {
    curl_multi_remove_handle(multi, job->easy);
    curl_easy_cleanup(job->easy);
    job->easy = nullptr;
  };
  while (true) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      for (auto& job : incoming_) {
        job->easy = MakeEasy(*job);
        // A handle that never joined the multi handle is only cleaned up, not removed, so release
        // isn't used here.
        if (!job->easy || curl_multi_add_handle(multi, job->easy) != CURLM_OK) {
          if (job->easy) curl_easy_cleanup(job->easy);
          job->easy = nullptr;
          job->Finish({WebError::Connection, 0, "the request could not be set up"});
          continue;
        }
        active.push_back(std::move(job));
      }
      incoming_.clear();
    }
    // A request nobody waits for any more is dropped at once.
    std::erase_if(active, [&](const std::shared_ptr<Job>& job) {
      if (!job->abandoned) return false;
      release(job);
      job->Finish({WebError::Cancelled, 0, "abandoned"});
      return true;
    });

    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = std::find_if(active.begin(), active.end(), [&](const auto& j) { return j->easy == msg->easy_handle; });
      if (it == active.end()) continue;
      // A copy, because the entry in active may be the last owner once the request object is gone.
      std::shared_ptr<Job> job = *it;
      active.erase(it);
      // Read before release: removing the handle from the multi handle invalidates msg.
      WebResult result = ResultOf(*job, msg->data.result);
      release(job);
      job->Finish(std::move(result));
    }
    // Sleeps until a socket is ready, a wake-up arrives or 50 ms pass (abandoned requests are
    // noticed on that tick).
    curl_multi_poll(multi, nullptr, 0, 50, nullptr);
  }
  // Handles must leave the multi handle before the destructor cleans that up after the join.
  for (auto& job : active) {
    release(job);
    job->Finish({WebError::Cancelled, 0, "the web client shut down"});
  }
}

}  // namespace net

#pragma once
// Where the remote-configuration client gets its values: nowhere ("off"), a document on disk
// ("file:PATH", read again on every fetch) or a web address (an HTTP GET through the project's
// web client). A backend answers one fetch at a time on the client's worker thread, or at once
// on the caller's thread when it needs no waiting I/O; such an answer may say how long it takes
// to arrive, and the client delivers it then.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace net {
class WebClient;
}

namespace sdk {

struct FetchAnswer {
  enum class Outcome { Success, Throttled, Error };
  Outcome outcome = Outcome::Error;
  std::map<std::string, std::string> parameters;  // on success
  std::chrono::seconds throttle{0};               // when throttled: how long fetches are refused
  std::string message;                            // what went wrong, for the call log
  std::chrono::milliseconds after{0};             // how long the answer takes to arrive
};

const char* ToString(FetchAnswer::Outcome outcome);

struct FetchRequest {
  std::string installationId;
  std::chrono::milliseconds timeout{10000};  // the whole fetch, connection included
  std::function<bool()> stopping;            // true once the client shuts down: give up at once
};

class RemoteConfigBackend {
 public:
  virtual ~RemoteConfigBackend() = default;
  // Performs one fetch. Called on a worker thread unless AnswersAtOnce().
  virtual FetchAnswer Fetch(const FetchRequest& request) = 0;
  // True for a backend that needs no waiting I/O, so its answer is made on the caller's thread
  // (and delivered `after` later).
  virtual bool AnswersAtOnce() const { return false; }
  // "off", "file:<path>" or the address, for the call log.
  virtual std::string Name() const = 0;
};

// Every fetch fails as an error; the game runs on its in-app defaults.
std::unique_ptr<RemoteConfigBackend> MakeOffBackend();
// Reads the document at `path` (a small local file) on every fetch and follows its "behaviour"
// part: the answer arrives after its latency, a hang or a latency beyond the time-out is a
// time-out.
std::unique_ptr<RemoteConfigBackend> MakeFileBackend(std::string path);
// GETs `url` with "installation=<id>" added to its query. 200 with a document is a success, 429 is
// throttled (for Retry-After seconds, at most a day, 60 when it gives none), 5xx, refused or timed out is an error.
// Uses `web` when given (it must outlive the backend), else a libcurl client of its own.
std::unique_ptr<RemoteConfigBackend> MakeHttpBackend(std::string url, net::WebClient* web = nullptr);

// Checks a backend choice ("off", "file:PATH", "http://..." or "https://...") without making it;
// on a fault, `why` says what is wrong.
bool IsBackendChoice(const std::string& choice, std::string* why);
// Makes the backend `choice` names; nullptr (and `why`) when it names none.
std::unique_ptr<RemoteConfigBackend> MakeBackend(const std::string& choice, std::string* why);

}  // namespace sdk

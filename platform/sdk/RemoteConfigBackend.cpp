/*
 * Answers remote configuration fetches from a source picked by a text choice: none at all, a
 * document on disk or a web address. MakeBackend checks the choice and builds the matching
 * backend, whose Fetch obtains the document, has it parsed and picks the parameters for the
 * request's installation id. Failures it detects come back as Error or Throttled answers with a
 * message. The file backend returns without sleeping and states its simulated delay in `after`,
 * while the HTTP one blocks the calling thread until the exchange ends or is given up.
 */
#include "sdk/RemoteConfigBackend.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/BoundedFile.h"
#include "net/CurlWebClient.h"
#include "sdk/RemoteConfigDocument.h"

namespace sdk {

const char* ToString(FetchAnswer::Outcome outcome) {
  switch (outcome) {
    case FetchAnswer::Outcome::Success:
      return "success";
    case FetchAnswer::Outcome::Throttled:
      return "throttled";
    case FetchAnswer::Outcome::Error:
      return "error";
  }
  // Reached only by a value outside the enumerators; with no default case, a compiler can warn
  // when a new outcome is not handled.
  return "unknown";
}

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

FetchAnswer Error(std::string message) {
  FetchAnswer a;
  a.outcome = FetchAnswer::Outcome::Error;
  a.message = std::move(message);
  return a;
}

FetchAnswer Throttled(std::chrono::seconds throttle, std::string message) {
  FetchAnswer a;
  a.outcome = FetchAnswer::Outcome::Throttled;
  a.throttle = throttle;
  a.message = std::move(message);
  return a;
}

class OffBackend final : public RemoteConfigBackend {
 public:
  FetchAnswer Fetch(const FetchRequest&) override { return Error("remote configuration is off"); }
  bool AnswersAtOnce() const override { return true; }
  std::string Name() const override { return "off"; }
};

class FileBackend final : public RemoteConfigBackend {
 public:
  explicit FileBackend(std::string path) : path_(std::move(path)) {}
  std::string Name() const override { return "file:" + path_; }
  bool AnswersAtOnce() const override { return true; }

  // Reads the file anew on each call, so an edit to the document shows at the next fetch.
  FetchAnswer Fetch(const FetchRequest& request) override {
    std::string why;
    const std::optional<std::string> text = engine::ReadBoundedFile(path_, &why);
    if (!text) return Error("remote configuration " + path_ + ": " + why);
    const auto doc = ParseRemoteConfigDocument(*text, path_, &why);
    if (!doc) return Error(why);
    const RemoteConfigBehaviour& b = doc->behaviour;
    const std::chrono::milliseconds latency(b.latencyMs);
    FetchAnswer a;
    // Tested before the outcome, so a slow document times out even if it asks for throttling. With
    // a timeout of 5000 ms, a latency of 5000 times out and 4999 still answers.
    if (b.outcome == RemoteConfigBehaviour::Outcome::Hang || latency >= request.timeout) {
      a = Error("timed out after " + std::to_string(request.timeout.count()) + " ms");
      a.after = request.timeout;
      return a;
    }
    switch (b.outcome) {
      case RemoteConfigBehaviour::Outcome::Error:
        a = Error("the document asks for an error");
        break;
      case RemoteConfigBehaviour::Outcome::Throttled:
        a = Throttled(std::chrono::seconds(b.throttleSeconds), "the document asks for throttling");
        break;
      // Hang cannot get here, having returned above.
      default:
        a.outcome = FetchAnswer::Outcome::Success;
        a.parameters = ParametersFor(*doc, request.installationId);
        break;
    }
    // Set after the switch because the error and throttled cases replace the whole answer, which
    // would lose a delay set earlier.
    a.after = latency;
    return a;
  }

 private:
  std::string path_;
};

// Installation ids are hex, but the query is escaped anyway: the id comes from a file.
std::string QueryEscape(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, since a negative value would be invalid for isalnum and as an index into hex. Byte
  // 0xE9 becomes "%E9".
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

class HttpBackend final : public RemoteConfigBackend {
 public:
  HttpBackend(std::string url, net::WebClient* web) : url_(std::move(url)), web_(web) {
    // A client passed in stays the caller's and must outlive this backend; own_ is filled only
    // when none is given.
    if (!web_) {
      own_ = std::make_unique<net::CurlWebClient>();
      web_ = own_.get();
    }
  }
  std::string Name() const override { return url_; }

  FetchAnswer Fetch(const FetchRequest& request) override {
    const std::string url = url_ + (url_.find('?') == std::string::npos ? "?" : "&") +
                            "installation=" + QueryEscape(request.installationId);
    auto pending = web_->Get(url, request.timeout);
    // The web client cuts the exchange at the time-out; the guard only protects against a client
    // that never reports.
    const auto guard = Clock::now() + request.timeout + 2s;
    while (!pending->IsDone()) {
      // `stopping` may be empty; when set, it is polled about every 2 ms, so a shutdown need not
      // wait out the timeout.
      if ((request.stopping && request.stopping()) || Clock::now() > guard) return Error("abandoned");
      std::this_thread::sleep_for(2ms);
    }
    const net::WebResult r = *pending->Result();
    // Handled ahead of the general failure checks, which would drop the retry time.
    if (r.status == 429) {
      // A server may send any number; more than a day is taken as a day, so the throttle end
      // stays a real date.
      constexpr long kLongestThrottle = 86400;
      // No usable retry time gives 60 seconds; 120 stays 120, and 200000 becomes 86400.
      const long seconds = r.retryAfterSeconds > 0 ? std::min(r.retryAfterSeconds, kLongestThrottle) : 60;
      return Throttled(std::chrono::seconds(seconds), "HTTP status 429");
    }
    if (!r.IsSuccess()) return Error(std::string(net::ToString(r.error)) + ": " + r.message);
    // Other successes, such as 204, are refused before parsing.
    if (r.status != 200) return Error("HTTP status " + std::to_string(r.status) + " without a document");
    std::string why;
    const auto doc = ParseRemoteConfigDocument(r.body, url_, &why);
    if (!doc) return Error(why);
    FetchAnswer a;
    a.outcome = FetchAnswer::Outcome::Success;
    a.parameters = ParametersFor(*doc, request.installationId);
    return a;
  }

 private:
  std::string url_;
  net::WebClient* web_ = nullptr;
  std::unique_ptr<net::CurlWebClient> own_;
};

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::unique_ptr<RemoteConfigBackend> MakeOffBackend() { return std::make_unique<OffBackend>(); }

std::unique_ptr<RemoteConfigBackend> MakeFileBackend(std::string path) {
  return std::make_unique<FileBackend>(std::move(path));
}

std::unique_ptr<RemoteConfigBackend> MakeHttpBackend(std::string url, net::WebClient* web) {
  return std::make_unique<HttpBackend>(std::move(url), web);
}

// Checks the form only, not whether the file exists or the host answers. `why` may be null and is
// written only on refusal.
bool IsBackendChoice(const std::string& choice, std::string* why) {
  auto fail = [&](const std::string& what) {
    if (why) *why = what;
    return false;
  };
  if (choice == "off") return true;
  if (StartsWith(choice, "file:")) {
    if (choice.size() == 5) return fail("\"file:\" needs a path after it");
    return true;
  }
  for (const char* scheme : {"http://", "https://"}) {
    if (!StartsWith(choice, scheme)) continue;
    if (choice.size() == std::string(scheme).size()) return fail("\"" + choice + "\" has no host");
    // Unsigned, so bytes from 0x80 up do not compare as negative and get refused.
    for (unsigned char c : choice)
      if (c <= 0x20 || c == 0x7f) return fail("\"" + choice + "\" contains a space or control character");
    return true;
  }
  return fail("\"" + choice + "\" is not off, file:PATH or an http/https address");
}

// Returns null for a refused choice, with the reason in `why`. Past the check, whatever is neither
// "off" nor "file:" must be a web address.
std::unique_ptr<RemoteConfigBackend> MakeBackend(const std::string& choice, std::string* why) {
  if (!IsBackendChoice(choice, why)) return nullptr;
  if (choice == "off") return MakeOffBackend();
  if (StartsWith(choice, "file:")) return MakeFileBackend(choice.substr(5));
  return MakeHttpBackend(choice);
}

}  // namespace sdk

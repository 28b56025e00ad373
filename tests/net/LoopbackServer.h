#pragma once
// A tiny HTTP server on 127.0.0.1 for the web-layer tests. It binds port 0 and keeps that port
// for its whole life; its mode says what a client meets there: an answer with a chosen status, a
// refused connection (the port is closed), or a connection that is accepted and never answered.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testnet {

enum class ServerMode { Answer, Refuse, Hang };

class LoopbackServer {
 public:
  explicit LoopbackServer(ServerMode mode = ServerMode::Answer, int status = 204);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Switches the mode; Refuse closes the port, the others open it again (same number).
  void SetMode(ServerMode mode, int status = 204);
  // Answers with `status`, the extra header lines (each ending in "\r\n") and `body` from now on.
  void SetAnswer(int status, std::string extraHeaders, std::string body);
  // "http://127.0.0.1:<port>/generate_204"
  std::string Url() const;
  // "http://127.0.0.1:<port>" followed by `path`.
  std::string UrlFor(const std::string& path) const;
  // The request targets (path and query) of the answered requests, oldest first.
  std::vector<std::string> Targets() const;
  // Connections accepted so far.
  int Accepted() const { return accepted_.load(); }

 private:
  void Open();
  void Close();
  void Serve();

  mutable std::mutex mutex_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> status_{204};
  std::atomic<ServerMode> mode_{ServerMode::Answer};
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::vector<int> hanging_;          // accepted and never answered; closed at the end
  std::string extraHeaders_;          // guarded by mutex_
  std::string body_;                  // guarded by mutex_
  std::vector<std::string> targets_;  // guarded by mutex_
  std::thread thread_;
};

}  // namespace testnet

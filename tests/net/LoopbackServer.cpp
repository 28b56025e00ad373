/*
 * Answers HTTP requests on the loopback address from one worker thread, while the test's thread
 * changes what clients meet. The worker looks at the listening socket afresh on each pass, so it
 * can be closed and opened again under it. The mutex covers the listener, the port, the extra
 * headers, the body and the recorded targets; the mode, the status, the stop flag and the accept
 * count are atomics. Connections are handled one at a time.
 */
#include "net/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testnet {

LoopbackServer::LoopbackServer(ServerMode mode, int status) {
  Open();  // even a refusing server first takes a port number, then closes it
  SetMode(mode, status);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
  // The worker must be joined before the sockets go: until then it fills hanging_ without a lock.
  stop_ = true;
  thread_.join();
  Close();
  for (int fd : hanging_) ::close(fd);
}

void LoopbackServer::SetMode(ServerMode mode, int status) {
  status_ = status;
  mode_ = mode;
  if (mode == ServerMode::Refuse) {
    Close();
  } else {
    Open();
  }
}

void LoopbackServer::SetAnswer(int status, std::string extraHeaders, std::string body) {
  {
    std::lock_guard lock(mutex_);
    extraHeaders_ = std::move(extraHeaders);
    body_ = std::move(body);
  }
  SetMode(ServerMode::Answer, status);
}

std::string LoopbackServer::Url() const { return UrlFor("/generate_204"); }

std::string LoopbackServer::UrlFor(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackServer::Targets() const {
  std::lock_guard lock(mutex_);
  return targets_;
}

void LoopbackServer::Open() {
  std::lock_guard lock(mutex_);
  if (listener_ >= 0) return;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // port_ is 0 at first, so the system picks a free port. It is read back below and bound again on
  // a later Open, which keeps addresses already given out usable.
  addr.sin_port = htons(static_cast<std::uint16_t>(port_));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    throw std::runtime_error("bind/listen on loopback failed");
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  listener_ = fd;
}

void LoopbackServer::Close() {
  std::lock_guard lock(mutex_);
  if (listener_ >= 0) ::close(listener_);
  listener_ = -1;
}

void LoopbackServer::Serve() {
  while (!stop_) {
    int fd = -1;
    {
      std::lock_guard lock(mutex_);
      fd = listener_;
      if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        // The poll does not wait, because the lock is held and a waiting poll would block Close
        // and Url. The pause comes after the lock is released.
        if (::poll(&p, 1, 0) > 0)
          fd = ::accept(listener_, nullptr, nullptr);
        else
          fd = -1;
      }
    }
    if (fd < 0) {
      ::usleep(2000);
      continue;
    }
    ++accepted_;
    if (mode_ == ServerMode::Hang) {
      // Kept open so the client sees neither an answer nor a close.
      hanging_.push_back(fd);
      continue;
    }
    // Read the request head (one GET, no body), then answer and close.
    std::string head;
    char buf[1024];
    // Reads until the blank line that ends the head. A client that closes, or stays silent for 1
    // s, ends the loop as well.
    while (head.find("\r\n\r\n") == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 1000) <= 0) break;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      head.append(buf, static_cast<std::size_t>(n));
    }
    const int status = status_;
    std::string reply;
    {
      std::lock_guard lock(mutex_);
      const auto sp1 = head.find(' ');
      const auto sp2 = sp1 == std::string::npos ? std::string::npos : head.find(' ', sp1 + 1);
      // For "GET /rc.json HTTP/1.1" the spaces are at 3 and 12, so the 8 characters from 4 on,
      // /rc.json, are stored. A head without two spaces stores nothing.
      if (sp2 != std::string::npos) targets_.push_back(head.substr(sp1 + 1, sp2 - sp1 - 1));
      reply = "HTTP/1.1 " + std::to_string(status) + " Test\r\n" + extraHeaders_ +
              "Content-Length: " + std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
    }
    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    ::close(fd);
  }
}

}  // namespace testnet

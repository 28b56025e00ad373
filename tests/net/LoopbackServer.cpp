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

std::string LoopbackServer::Url() const {
  std::lock_guard lock(mutex_);
  return "http://127.0.0.1:" + std::to_string(port_) + "/generate_204";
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
        if (::poll(&p, 1, 0) > 0) fd = ::accept(listener_, nullptr, nullptr);
        else fd = -1;
      }
    }
    if (fd < 0) {
      ::usleep(2000);
      continue;
    }
    ++accepted_;
    if (mode_ == ServerMode::Hang) {
      hanging_.push_back(fd);
      continue;
    }
    // Read the request head (one GET, no body), then answer and close.
    std::string head;
    char buf[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 1000) <= 0) break;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      head.append(buf, static_cast<std::size_t>(n));
    }
    const int status = status_;
    const std::string reply = "HTTP/1.1 " + std::to_string(status) + " Test\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    ::close(fd);
  }
}

}  // namespace testnet

#pragma once
// Multicast notification: subscribers are called in subscription order; raising with no
// subscriber does nothing; a subscriber may add or remove subscribers (itself included) while
// the event is being raised: removed ones are not called again, added ones wait for the next raise.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  // Subscribes a handler; the id removes it again.
  Id Add(Handler h) { return Add(nullptr, std::move(h)); }
  // Subscribes a handler owned by `owner`, so RemoveOwner(owner) drops all of the owner's handlers.
  Id Add(const void* owner, Handler h) {
    entries_.push_back({++lastId_, owner, std::move(h), true});
    return lastId_;
  }
  void Remove(Id id) {
    for (auto& e : entries_)
      if (e.id == id) e.live = false;
    Compact();
  }
  void RemoveOwner(const void* owner) {
    for (auto& e : entries_)
      if (e.owner == owner) e.live = false;
    Compact();
  }
  void Clear() {
    for (auto& e : entries_) e.live = false;
    Compact();
  }
  bool HasSubscribers() const {
    for (const auto& e : entries_)
      if (e.live) return true;
    return false;
  }
  int Count() const {
    int n = 0;
    for (const auto& e : entries_) n += e.live ? 1 : 0;
    return n;
  }
  // Calls every live handler in subscription order.
  void Invoke(Args... args) {
    ++raising_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!entries_[i].live) continue;
      Handler h = entries_[i].handler;  // copy: the handler may remove itself while running
      h(args...);
    }
    --raising_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    Id id;
    const void* owner;
    Handler handler;
    bool live;
  };
  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
  }
  std::vector<Entry> entries_;
  Id lastId_ = 0;
  int raising_ = 0;
};

}  // namespace engine

#pragma once
// Multicast event. A handler added twice runs twice; removal (also of the running handler) during a
// dispatch is safe: a removed handler is not called again, even later in the same dispatch.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

// Identifies a registration so that callers can ask "is this handler registered" and remove it,
// the way code elsewhere compares delegates: the owner object and a name for the method.
struct HandlerKey {
  const void* owner = nullptr;
  const char* method = "";
  bool operator==(const HandlerKey& o) const;
};

using EventToken = std::uint64_t;

namespace detail {
EventToken nextEventToken();
}

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  EventToken Add(Fn fn) { return Add(HandlerKey{}, std::move(fn)); }
  EventToken Add(HandlerKey key, Fn fn) {
    auto e = std::make_shared<Entry>();
    e->token = detail::nextEventToken();
    e->key = key;
    e->fn = std::move(fn);
    entries_.push_back(e);
    return e->token;
  }
  EventToken operator+=(Fn fn) { return Add(std::move(fn)); }

  bool Remove(EventToken token) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->token == token) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  // Removes the last registration with this key, as removing a delegate does.
  bool Remove(HandlerKey key) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      if ((*it)->key == key) {
        (*it)->removed = true;
        entries_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }
  // Removes every registration whose key names this owner.
  void RemoveOwner(const void* owner) {
    std::erase_if(entries_, [owner](const std::shared_ptr<Entry>& e) {
      if (e->key.owner != owner) return false;
      e->removed = true;
      return true;
    });
  }
  bool Contains(HandlerKey key) const {
    for (auto& e : entries_)
      if (e->key == key) return true;
    return false;
  }
  bool Contains(EventToken token) const {
    for (auto& e : entries_)
      if (e->token == token) return true;
    return false;
  }
  void Clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  void Invoke(Args... args) const {
    if (entries_.empty()) return;
    auto snapshot = entries_;
    for (auto& e : snapshot)
      if (!e->removed) e->fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    EventToken token = 0;
    HandlerKey key;
    Fn fn;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace eng

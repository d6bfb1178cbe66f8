#pragma once
// Subscriptions: a callback registered under a key (an entity, an event type, a focus handle, a window) that
// stays registered exactly as long as the `Subscription` object returned for it lives.
//
// `SubscriberSet` is the registry. It is always held by a shared_ptr, so a Subscription that outlives the
// registry (or the whole App) ends harmlessly. Callbacks may add or drop subscriptions, including their own,
// while they are being called: callers take a snapshot with `snapshot(key)` and call each entry that is still
// registered when its turn comes.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::move_only_function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
  Subscription(Subscription&&) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      end();
      unsubscribe_ = std::move(other.unsubscribe_);
    }
    return *this;
  }
  ~Subscription() { end(); }

  // Keeps the callback registered for the registry's whole life.
  void detach() && { unsubscribe_ = nullptr; }

 private:
  void end() {
    if (auto unsubscribe = std::exchange(unsubscribe_, nullptr)) unsubscribe();
  }
  std::move_only_function<void()> unsubscribe_;
};

template <class Key, class Callback>
class SubscriberSet : public std::enable_shared_from_this<SubscriberSet<Key, Callback>> {
 public:
  Subscription insert(Key key, Callback callback) {
    const std::uint64_t id = next_id_++;
    entries_[key].push_back({id, std::make_shared<Callback>(std::move(callback))});
    std::weak_ptr<SubscriberSet> weak = this->shared_from_this();
    return Subscription([weak, key = std::move(key), id] {
      if (auto self = weak.lock()) self->remove(key, id);
    });
  }

  // The callbacks registered under `key`, in registration order. Each is held weakly: one dropped while the
  // snapshot is being walked no longer locks.
  std::vector<std::weak_ptr<Callback>> snapshot(const Key& key) const {
    std::vector<std::weak_ptr<Callback>> out;
    if (auto it = entries_.find(key); it != entries_.end()) {
      for (const auto& entry : it->second) out.push_back(entry.callback);
    }
    return out;
  }

  bool empty(const Key& key) const { return !entries_.contains(key); }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Callback> callback;
  };

  void remove(const Key& key, std::uint64_t id) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    std::erase_if(it->second, [id](const Entry& entry) { return entry.id == id; });
    if (it->second.empty()) entries_.erase(it);
  }

  std::map<Key, std::vector<Entry>> entries_;
  std::uint64_t next_id_ = 0;
};

template <class Key, class Callback>
std::shared_ptr<SubscriberSet<Key, Callback>> make_subscriber_set() {
  return std::make_shared<SubscriberSet<Key, Callback>>();
}

}  // namespace ui

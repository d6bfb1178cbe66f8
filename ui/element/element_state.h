#pragma once
// State that elements keep across frames, keyed by global element id. State used in a frame lives on into the
// next; state whose id a frame did not draw is dropped at its end, so a changed id starts afresh.

#include <map>
#include <memory>
#include <typeindex>
#include <utility>

#include "ui/element/element_id.h"
#include "ui/panic.h"

namespace ui {

class ElementStateStore {
 public:
  // The state of type S under `id`, made with S{} the first time.
  template <class S>
  std::shared_ptr<S> get(const GlobalElementId& id) {
    auto found = current_.find(id);
    if (found == current_.end()) {
      auto previous = previous_.find(id);
      if (previous != previous_.end()) {
        found = current_.insert(std::move(*previous)).first;
        previous_.erase(previous);
      } else {
        found = current_.emplace(id, Entry{typeid(S), std::make_shared<S>()}).first;
      }
    }
    if (found->second.type != typeid(S)) panic("element state of another type under the same element id");
    return std::static_pointer_cast<S>(found->second.state);
  }

  // Ends a frame: what it did not use is dropped.
  void finish_frame() {
    previous_ = std::move(current_);
    current_.clear();
  }
  std::size_t size() const { return current_.size() + previous_.size(); }

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> state;
  };
  std::map<GlobalElementId, Entry> current_;
  std::map<GlobalElementId, Entry> previous_;
};

}  // namespace ui

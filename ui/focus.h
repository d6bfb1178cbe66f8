#pragma once
// Focus handles name the elements that can hold the keyboard focus.
//
// A `FocusHandle` is a shared, clonable handle to one focus id; compare handles by identity (==). An element
// tracks a handle during a frame (DispatchTree::set_focus_id), which puts it on the focus path; a window's
// focused element is one focus id (Window::focus). The focus path runs from the root of the last drawn frame to
// the element tracking the focused id, and "contains the focused element" means lying on that path.
// A `WeakFocusHandle` upgrades only while some strong handle still exists.

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>

namespace ui {

class Window;

struct FocusId {
  std::uint64_t value = 0;
  auto operator<=>(const FocusId&) const = default;
};

namespace detail {
struct FocusState {
  FocusId id;
  int tab_index = 0;
  bool tab_stop = false;
};
}  // namespace detail

class WeakFocusHandle;

class FocusHandle {
 public:
  explicit FocusHandle(FocusId id) : state_(std::make_shared<detail::FocusState>(detail::FocusState{id})) {}

  FocusId id() const { return state_->id; }

  FocusHandle& tab_stop(bool value) {
    state_->tab_stop = value;
    return *this;
  }
  FocusHandle& tab_index(int value) {
    state_->tab_index = value;
    return *this;
  }
  bool is_tab_stop() const { return state_->tab_stop; }
  int get_tab_index() const { return state_->tab_index; }

  void focus(Window& window) const;
  bool is_focused(const Window& window) const;
  // Focused, or an ancestor of the focused element in the last drawn frame.
  bool contains_focused(const Window& window) const;

  WeakFocusHandle downgrade() const;

  bool operator==(const FocusHandle& other) const { return id() == other.id(); }

 private:
  friend class WeakFocusHandle;
  explicit FocusHandle(std::shared_ptr<detail::FocusState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::FocusState> state_;
};

class WeakFocusHandle {
 public:
  WeakFocusHandle() = default;
  FocusId id() const { return id_; }
  std::optional<FocusHandle> upgrade() const {
    if (auto state = state_.lock()) return FocusHandle(std::move(state));
    return std::nullopt;
  }
  bool operator==(const WeakFocusHandle& other) const { return id_ == other.id_; }

 private:
  friend class FocusHandle;
  WeakFocusHandle(const std::shared_ptr<detail::FocusState>& state) : state_(state), id_(state->id) {}
  std::weak_ptr<detail::FocusState> state_;
  FocusId id_;
};

inline WeakFocusHandle FocusHandle::downgrade() const { return WeakFocusHandle(state_); }

}  // namespace ui

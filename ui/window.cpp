/*
 * Keeps the app's windows by id and runs each one's focus, frames and input. Drawing fills next_,
 * present_frame moves it into current_, and the dispatch methods, focus paths and tab moves read
 * only current_, so input acts on what was last presented. Keystrokes, actions and window events
 * run inside an App update and walk their listeners forward, then in reverse, until the shared
 * propagation switch in App is off. Focus, activation and appearance changes take hold at once,
 * but their listeners are told by queued effects, which find the window again by id and do nothing
 * if it has closed.
 */
#include "ui/window.h"

#include <algorithm>
#include <ranges>

namespace ui {

// ---- App's window bookkeeping

WindowHandle App::open_window(const WindowOptions& options, std::function<void(Window&, App&)> build) {
  const WindowId id{++next_window_id_};
  auto window = std::make_unique<Window>(*this, id, platform_->open_window(options));
  Window& ref = *window;
  // Registered before the update, so that build and the effects queued there can find the window
  // by its id.
  windows_.emplace(id, std::move(window));
  ref.set_viewport_size(options.size);
  // Activation only queues its effect here, and that effect takes its listener snapshot when it
  // runs, so an observer registered by build still hears of it.
  update([&](App& app) {
    if (options.focus) ref.set_active(true);
    if (build) build(ref, app);
  });
  return ref.handle();
}

// Null for an unknown or closed id. The pointer does not own the window, so code that runs later
// keeps the id and asks again.
Window* App::window(WindowId id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<WindowId> App::window_ids() const {
  std::vector<WindowId> ids;
  for (const auto& [id, window] : windows_) ids.push_back(id);
  return ids;
}

void App::close_window(WindowId id) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  // Handles fail from now on; the window itself lives until the current update ends, because the close may
  // come from one of its own listeners.
  std::shared_ptr<Window> closing = std::move(it->second);
  windows_.erase(it);
  queue_effect([closing](App& app) mutable {
    // Released before the hooks run rather than with the closure afterwards, so the effect does
    // not keep the window alive while they are told.
    closing.reset();
    for (const auto& weak : app.window_closed_hooks_->snapshot(0)) {
      if (auto hook = weak.lock()) (*hook)(app);
    }
  });
}

// Offered to each window; one whose current frame did not draw the blink ignores it.
void App::set_blink_shown(EntityId blink, bool shown) {
  for (auto& [id, window] : windows_) window->set_blink_shown(blink, shown);
}

void App::invalidate_windows_showing(EntityId entity) {
  for (auto& [id, window] : windows_) {
    if (window->drew_view(entity)) window->invalidate();
  }
}

// ---- focus handles

void FocusHandle::focus(Window& window) const { window.focus(*this); }

bool FocusHandle::is_focused(const Window& window) const { return window.focused_id() == id(); }

// True for the focused handle itself as well, since the path ends with it. If the current frame
// did not draw the focused element, the path is that one id and its ancestors answer false.
bool FocusHandle::contains_focused(const Window& window) const {
  const auto path = window.focus_path();
  return std::ranges::find(path, id()) != path.end();
}

// ---- Window

Window::Window(App& app, WindowId id, std::unique_ptr<PlatformWindow> platform_window)
    : app_(app), id_(id), platform_window_(std::move(platform_window)) {}

bool Window::should_close() {
  if (!should_close_) return true;
  return app_.update([&](App& app) { return should_close_(*this, app); });
}

Window::~Window() = default;

// The focus is held weakly: once the element's last handle is gone, nothing counts as focused.
// focused_ still carries the id then, which refocus_drawn_ancestor needs.
std::optional<FocusHandle> Window::focused() const { return focused_ ? focused_->upgrade() : std::nullopt; }

std::optional<FocusId> Window::focused_id() const {
  if (auto handle = focused()) return handle->id();
  return std::nullopt;
}

std::vector<FocusId> Window::focus_path_of(std::optional<FocusId> focus) const {
  if (!focus) return {};
  auto path = current_.dispatch_shared->focus_path(*focus);
  // A handle may be focused before a frame draws it. Focus 7 missing from the tree gives {7}, so
  // the last element still names the focus for deliver_focus_change.
  if (path.empty()) path.push_back(*focus);
  return path;
}

std::vector<FocusId> Window::focus_path() const { return focus_path_of(focused_id()); }

void Window::focus(const FocusHandle& handle) {
  if (focused_id() == handle.id()) return;
  change_focus(handle.downgrade());
}

void Window::blur() {
  if (!focused_id()) return;
  change_focus(std::nullopt);
}

// Both paths are taken now, on either side of the assignment and from the same tree, because a new
// frame may have replaced that tree by the time the effect runs.
void Window::change_focus(std::optional<WeakFocusHandle> next) {
  FocusEvent event;
  event.previous_focus_path = focus_path();
  focused_ = std::move(next);
  event.current_focus_path = focus_path();
  app_.queue_effect([handle = handle(), event = std::move(event)](App& app) {
    if (Window* window = app.window(handle.id())) window->deliver_focus_change(event);
  });
}

// Only the ends of the paths count, and blur comes before focus. From {1, 2, 5} to {1, 2, 8}, the
// blur listeners of 5 run, then the focus listeners of 8; those on 1 and 2 hear nothing.
void Window::deliver_focus_change(const FocusEvent& event) {
  auto last = [](const std::vector<FocusId>& path) {
    return path.empty() ? std::nullopt : std::optional<FocusId>(path.back());
  };
  const auto previous = last(event.previous_focus_path);
  const auto current = last(event.current_focus_path);
  if (previous == current) return;
  if (previous) {
    for (const auto& weak : blur_listeners_->snapshot(*previous)) {
      if (auto listener = weak.lock()) (*listener)(event, *this, app_);
    }
  }
  if (current) {
    for (const auto& weak : focus_listeners_->snapshot(*current)) {
      if (auto listener = weak.lock()) (*listener)(event, *this, app_);
    }
  }
}

void Window::refocus_drawn_ancestor() {
  // Only when the focused element was drawn and is gone (its handle may have gone with it); a handle focused
  // before its first frame is left alone.
  if (!focused_ || drawn_focus_path_.empty() || drawn_focus_path_.back().id() != focused_->id()) return;
  const DispatchTree& tree = *current_.dispatch_shared;
  if (std::optional<FocusId> focus = focused_id(); focus && tree.focusable_node(*focus)) return;
  // Nearest first: with an old path of {1, 4, 9} where 9 and 4 are no longer drawn, the focus goes
  // to 1. A node can still be in the tree after its handle is gone, so a failed upgrade continues
  // towards the root.
  for (const WeakFocusHandle& weak : drawn_focus_path_ | std::views::reverse) {
    if (!tree.focusable_node(weak.id())) continue;
    if (std::optional<FocusHandle> handle = weak.upgrade()) {
      change_focus(handle->downgrade());
      return;
    }
  }
}

// Without a scope the tab scope around the focus is used and the move wraps; with one it stops at
// the ends. False means that the focus was not moved and nothing was asked of the next frame.
bool Window::move_focus(std::optional<DispatchNodeId> scope, int delta, bool outermost) {
  const auto tree = current_.dispatch_shared;
  const bool wrap = !scope;
  if (!scope) scope = tree->tab_scope(focused_id());
  const std::vector<DispatchNodeId> stops = tree->tab_stops(scope, outermost);
  if (stops.empty()) return false;
  // Where the focus stands among the stops: on one, or inside one (a button in a list row).
  std::optional<std::size_t> at;
  if (std::optional<DispatchNodeId> node = focused_id() ? tree->focusable_node(*focused_id()) : std::nullopt) {
    for (std::size_t i = 0; i < stops.size(); ++i) {
      // The search goes on after a match, so if stops contain one another the last one listed
      // wins.
      if (tree->is_inside(*node, stops[i])) at = i;
    }
  }
  std::size_t next = 0;
  const auto count = static_cast<std::ptrdiff_t>(stops.size());
  if (!at) {
    next = delta > 0 ? 0 : stops.size() - 1;
  } else {
    std::ptrdiff_t moved = static_cast<std::ptrdiff_t>(*at) + delta;
    if (wrap) {
      // The remainder of a negative number is negative in C++, hence the added count. With 3
      // stops, going back from 0 gives -1, then 2; going forward from 2 gives 3, then 0.
      moved = ((moved % count) + count) % count;
    } else if (moved < 0 || moved >= count) {
      return false;
    }
    next = static_cast<std::size_t>(moved);
  }
  std::optional<FocusHandle> handle = tree->node(stops[next]).focus_handle->upgrade();
  if (!handle) return false;
  focus(*handle);
  // Set even when the focus stays put: a single stop wraps onto itself and focus() returns early,
  // yet the next frame should still scroll it into view. focus() itself requests no frame, so
  // invalidate() does.
  reveal_focus_ = true;
  invalidate();
  return true;
}

Subscription Window::on_focus(const FocusHandle& handle, FocusListener listener) {
  return focus_listeners_->insert(handle.id(), std::move(listener));
}

Subscription Window::on_blur(const FocusHandle& handle, FocusListener listener) {
  return blur_listeners_->insert(handle.id(), std::move(listener));
}

// The listeners get no old or new value and read the window's state when they run. Activating and
// deactivating within one update calls them twice, and both times they find the window inactive.
void Window::notify_window_listeners(const std::shared_ptr<SubscriberSet<int, WindowListener>>& listeners) {
  app_.queue_effect([handle = handle(), weak_set = std::weak_ptr(listeners)](App& app) {
    Window* window = app.window(handle.id());
    auto set = weak_set.lock();
    if (window == nullptr || !set) return;
    for (const auto& weak : set->snapshot(0)) {
      if (auto listener = weak.lock()) (*listener)(*window, app);
    }
  });
}

void Window::set_active(bool active) {
  if (active_ == active) return;
  active_ = active;
  notify_window_listeners(activation_observers_);
}

void Window::set_appearance(WindowAppearance appearance) {
  if (appearance_ == appearance) return;
  appearance_ = appearance;
  notify_window_listeners(appearance_observers_);
}

// ---- frames

void Window::handle_input(const FocusHandle& focus, std::shared_ptr<InputHandler> handler) {
  // A frame has one text-input client: a later call replaces the earlier one.
  next_.input_handler.emplace(focus.id(), std::move(handler));
}

void Window::present_frame() {
  // The finished tree becomes shared and constant, so a dispatch still walking the previous tree
  // keeps it alive through its own pointer. This has to precede the move of next_, which carries
  // the shared tree into current_.
  next_.dispatch_shared = std::make_shared<const DispatchTree>(std::move(next_.dispatch));
  current_ = std::move(next_);
  next_ = Frame{};
  dirty_ = false;
  blink_changes_.clear();
  reveal_focus_ = false;
  const DispatchTree& tree = *current_.dispatch_shared;
  // When the focused element was not drawn, the older path is kept on purpose:
  // refocus_drawn_ancestor searches it for an ancestor that is still there.
  if (std::optional<FocusId> focus = focused_id(); focus && tree.focusable_node(*focus)) {
    drawn_focus_path_.clear();
    for (DispatchNodeId id : tree.dispatch_path(*focus)) {
      if (tree.node(id).focus_handle) drawn_focus_path_.push_back(*tree.node(id).focus_handle);
    }
  }
}

void Window::invalidate() {
  // One request is enough until present_frame clears the flag. It starts out set, so a new window
  // requests nothing here before its first frame is presented.
  if (dirty_) return;
  dirty_ = true;
  platform_window_->request_frame();
}

void Window::set_blink_shown(EntityId blink, bool shown) {
  if (!current_.blinks.contains(blink)) return;
  // Worked out before the change is recorded, since needs_blink() is true afterwards. A blink that
  // hides and shows again before the repaint leaves one entry with the last value and makes one
  // request.
  const bool asked = dirty_ || needs_blink();
  blink_changes_[blink] = shown;
  if (!asked) platform_window_->request_frame();
}

InputHandler* Window::input_handler() {
  const auto& registered = current_.input_handler;
  // The focus may have moved since the frame was drawn; the client then gets no input, and neither
  // does it when nothing is focused.
  if (!registered || focused_id() != registered->first) return nullptr;
  return registered->second.get();
}

// ---- dispatch

bool Window::dispatch_keystroke(const Keystroke& keystroke) {
  return app_.update([&](App& app) {
    modifiers_ = keystroke.modifiers;
    app.run_keystroke_interceptors(KeystrokeEvent{keystroke}, *this);
    refocus_drawn_ancestor();

    // Fetched after the interceptors and the refocus, as both can change the focus. The path is
    // then fixed: a listener that moves the focus does not redirect the rest of the key-down and
    // action dispatch.
    const auto tree = current_.dispatch_shared;  // this frame's listeners live through the dispatch
    const auto path = tree->dispatch_path(focused_id());
    if (dispatch_key_down(*tree, path, KeyDownEvent{keystroke})) return true;

    std::vector<std::unique_ptr<Action>> actions;
    for (const KeyBinding* binding : app.keymap().bindings_for_input(keystroke, tree->context_stack(path))) {
      // Cloned before any listener runs, so the actions do not depend on the keymap's bindings
      // staying as they are during the dispatch.
      actions.push_back(binding->action().boxed_clone());
    }
    for (const auto& action : actions) {
      if (dispatch_action_on_path(*tree, path, *action)) return true;
    }

    // Equality rules out the other modifiers, so Ctrl+Tab does not move the focus. If no tab stop
    // takes the focus, the keystroke goes on to the text input below.
    const Modifiers plain_or_shift{.shift = keystroke.modifiers.shift};
    if (keystroke.key == "tab" && keystroke.modifiers == plain_or_shift) {
      if (keystroke.modifiers.shift ? focus_previous() : focus_next()) return true;
    }

    if (keystroke.key_char) {
      // The focus is read afresh here, so text does not reach a client whose element lost it
      // during the dispatch. The copy keeps the handler alive even if its own call leads to a new
      // frame.
      if (auto handler = current_.input_handler; handler && handler->first == focused_id()) {
        handler->second->replace_text_in_range(std::nullopt, *keystroke.key_char, *this, app);
        return true;
      }
    }
    return false;
  });
}

bool Window::dispatch_key_down(const DispatchTree& tree, const std::vector<DispatchNodeId>& path,
                               const KeyDownEvent& event) {
  // The switch belongs to the App and may be left off by an earlier dispatch. Key-down listeners
  // leave it on unless they stop the keystroke, so merely seeing a key does not consume it.
  app_.set_propagating(true);
  for (DispatchNodeId id : path) {
    for (const auto& listener : tree.node(id).key_down_listeners) {
      listener(event, DispatchPhase::Capture, *this, app_);
      if (!app_.propagating()) return true;
    }
  }
  for (DispatchNodeId id : path | std::views::reverse) {
    for (const auto& listener : tree.node(id).key_down_listeners) {
      listener(event, DispatchPhase::Bubble, *this, app_);
      if (!app_.propagating()) return true;
    }
  }
  return false;
}

bool Window::dispatch_action_on_path(const DispatchTree& tree, const std::vector<DispatchNodeId>& path,
                                     const Action& action) {
  const ActionTypeId type = action.type_id();
  app_.set_propagating(true);
  for (DispatchNodeId id : path) {
    for (const auto& [listener_type, listener] : tree.node(id).action_listeners) {
      if (listener_type != type) continue;
      listener(action, DispatchPhase::Capture, *this, app_);
      if (!app_.propagating()) return true;
    }
  }
  for (DispatchNodeId id : path | std::views::reverse) {
    for (const auto& [listener_type, listener] : tree.node(id).action_listeners) {
      if (listener_type != type) continue;
      // Bubbling reverses the default: a listener that does nothing about propagation has handled
      // the action, and only one that turns the switch back on lets the next be tried.
      app_.set_propagating(false);
      listener(action, DispatchPhase::Bubble, *this, app_);
      if (!app_.propagating()) return true;
    }
  }
  return app_.dispatch_global_action(action);
}

// Unlike a keystroke, this does not first move a lost focus to a drawn ancestor; it takes the
// focus as it stands.
bool Window::dispatch_action(const Action& action) {
  return app_.update([&](App&) {
    const auto tree = current_.dispatch_shared;
    return dispatch_action_on_path(*tree, tree->dispatch_path(focused_id()), action);
  });
}

bool Window::dispatch_window_event(const WindowEvent& event) {
  std::optional<GesturePhase> gesture;
  std::visit(
      [&](const auto& e) {
        // Chosen at compile time by member name: an event type that has a position, modifiers or
        // phase member is picked up here without being listed.
        if constexpr (requires { e.position; }) {
          mouse_position_ = e.position;
          pointer_in_window_ = true;
        }
        if constexpr (requires { e.modifiers; }) modifiers_ = e.modifiers;
        if constexpr (requires { e.phase; }) gesture = e.phase;
      },
      event);
  // The old owner is forgotten before the listeners run, so that one of them can claim the new
  // gesture.
  if (gesture == GesturePhase::Began) gesture_owner_.reset();
  if (std::holds_alternative<MouseExitEvent>(event)) {
    // Whatever a frame drew hovered is drawn again as it is without the pointer.
    pointer_in_window_ = false;
    invalidate();
  }
  // Inside the update: a listener may close the window, which then goes when the update ends.
  return app_.update([&](App& app) {
    default_prevented_ = false;
    // Copied: a listener may present a new frame.
    const auto listeners = current_.event_listeners;
    // A lambda, so that stopping early returns only from here and the gesture cleanup below still
    // runs.
    auto run_listeners = [&] {
      app.set_propagating(true);
      for (const auto& listener : listeners) {
        listener(event, DispatchPhase::Capture, *this, app);
        if (!app.propagating()) return true;
      }
      for (const auto& listener : listeners | std::views::reverse) {
        listener(event, DispatchPhase::Bubble, *this, app);
        if (!app.propagating()) return true;
      }
      return false;
    };
    bool stopped = run_listeners();
    // Cleared only after the listeners ran, so the owner can still recognise the end of its own
    // gesture.
    if (gesture == GesturePhase::Ended || gesture == GesturePhase::Cancelled) gesture_owner_.reset();
    return stopped;
  });
}

void Window::defer(std::move_only_function<void(Window&, App&)> f) {
  // Keeps the handle, not a pointer, as the window may be gone when this runs. The lambda is
  // mutable because calling the stored function needs non-const access.
  app_.defer([handle = handle(), f = std::move(f)](App& app) mutable {
    if (Window* window = app.window(handle.id())) f(*window, app);
  });
}

}  // namespace ui

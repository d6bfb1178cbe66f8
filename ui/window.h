#pragma once
// A window: focus, activation, keyboard and pointer dispatch, and the per-frame records they use.
//
// Frames. While a frame is drawn, the drawing code fills the *next* frame's records: the dispatch tree
// (`next_dispatch_tree`), the text-input client (`handle_input`), window-level event listeners
// (`on_window_event`) and the views drawn (`mark_view_rendered`). `present_frame` makes them the current
// frame's, replacing the previous frame's listeners. A notify of a drawn view invalidates the window. A blink (a
// caret) the frame drew (`mark_blink_drawn`) shows and hides without a new frame: `set_blink_shown` asks the
// platform to show the change in the scene it painted last (`take_blink_changes`).
//
// Keystrokes (`dispatch_keystroke`), in order:
//   1. the app-wide interceptors see it (they never consume it);
//   2. key-down listeners along the focus path, capture (root → focused) then bubble; `stop_propagation` ends
//      the keystroke there;
//   3. the bindings that apply (keymap.h, precedence order) each offer their action along the focus path until
//      one is handled: capture phase root → focused (a listener ends it with `stop_propagation`), then bubble
//      focused → root, where the switch is cleared before each listener and the dispatch ends after a listener
//      that does not call `propagate`; then the application-level listeners (App::on_action);
//   4. Tab and Shift+Tab that nothing took move the focus to the next or previous tab stop (dispatch_tree.h);
//   5. a keystroke that typed text and was not handled goes to the focused text-input client as
//      replace_text_in_range(none, text).
// Everything runs inside one App update, so effects are delivered when the keystroke is done.
//
// Focus. A keystroke whose focused element the last frame no longer drew (a list row that closed with its
// list) first moves the focus to the nearest element of its old focus path that is still drawn, so keys keep
// reaching the panel around it. `focus(handle)` moves the focus; the focus and blur listeners run as effects. A
// listener on a handle fires on focus when the last element of the previous focus path is another and the current one
// is the handle, and on blur in the reverse case; a change between two other elements fires neither.

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/app.h"
#include "ui/dispatch_tree.h"
#include "ui/focus.h"
#include "ui/geometry.h"
#include "ui/input_events.h"
#include "ui/input_handler.h"
#include "ui/platform.h"
#include "ui/subscription.h"

namespace ui {

inline constexpr const char* WINDOW_NOT_FOUND = "window not found";

// A weak reference to a window, usable after the window closed: `update` then fails with "window not found".
class WindowHandle {
 public:
  WindowHandle() = default;
  explicit WindowHandle(WindowId id) : id_(id) {}
  WindowId id() const { return id_; }

  // f(Window&, App&) inside an App update.
  template <class F>
  auto update(App& app, F&& f) const -> std::expected<std::invoke_result_t<F&, Window&, App&>, std::string>;

  bool operator==(const WindowHandle&) const = default;

 private:
  WindowId id_;
};

// What a window-bound task carries: the App and its window.
struct AsyncWindowContext {
  App& app;
  WindowHandle window;

  template <class F>
  auto update(F&& f) const {
    return window.update(app, std::forward<F>(f));
  }
};

struct FocusEvent {
  std::vector<FocusId> previous_focus_path;
  std::vector<FocusId> current_focus_path;
};

class Window {
 public:
  using FocusListener = std::function<void(const FocusEvent&, Window&, App&)>;
  using WindowListener = std::function<void(Window&, App&)>;
  using EventListener = std::function<void(const WindowEvent&, DispatchPhase, Window&, App&)>;

  Window(App& app, WindowId id, std::unique_ptr<PlatformWindow> platform_window);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  WindowId id() const { return id_; }
  WindowHandle handle() const { return WindowHandle(id_); }
  App& app() { return app_; }
  PlatformWindow& platform_window() { return *platform_window_; }

  // ---- focus
  std::optional<FocusHandle> focused() const;
  std::optional<FocusId> focused_id() const;
  void focus(const FocusHandle& handle);
  void blur();
  // The focus path of the focused element in the last presented frame (just the focused id when that frame
  // did not draw it); empty when nothing is focused.
  std::vector<FocusId> focus_path() const;
  // Moves the focus by keyboard to the next (`delta` 1) or previous (−1) tab stop of the tab scope of the last
  // drawn frame, wrapping around; from outside the scope the first or the last stop. False when there is none.
  bool focus_next() { return move_focus(std::nullopt, 1, false); }
  bool focus_previous() { return move_focus(std::nullopt, -1, false); }
  // The same among the outermost tab stops inside `scope`, without wrapping (arrow keys in a list).
  bool move_focus(std::optional<DispatchNodeId> scope, int delta, bool outermost);
  // A keyboard move asks the next frame to scroll the focused element into view.
  bool focus_reveal_pending() const { return reveal_focus_; }
  Subscription on_focus(const FocusHandle& handle, FocusListener listener);
  Subscription on_blur(const FocusHandle& handle, FocusListener listener);

  // ---- activation and appearance (set by the platform)
  bool is_window_active() const { return active_; }
  void set_active(bool active);
  Subscription observe_activation(WindowListener listener) {
    return activation_observers_->insert(0, std::move(listener));
  }
  WindowAppearance appearance() const { return appearance_; }
  void set_appearance(WindowAppearance appearance);
  Subscription observe_appearance(WindowListener listener) {
    return appearance_observers_->insert(0, std::move(listener));
  }

  // ---- closing
  // The desktop asks to close the window (its close button, the window manager's key): `listener` answers whether
  // it may close now; false keeps it open. A window without one closes.
  void on_should_close(std::function<bool(Window&, App&)> listener) { should_close_ = std::move(listener); }
  // Asks the listener in an App update (called by the platform).
  bool should_close();

  // ---- metrics
  Pixels rem_size() const { return rem_size_; }
  void set_rem_size(Pixels size) { rem_size_ = size; }
  float scale_factor() const { return scale_factor_; }
  void set_scale_factor(float factor) { scale_factor_ = factor; }
  Size viewport_size() const { return viewport_size_; }
  void set_viewport_size(Size size) { viewport_size_ = size; }
  Modifiers modifiers() const { return modifiers_; }
  Point mouse_position() const { return mouse_position_; }
  // False once the pointer left the window (MouseExitEvent), until a pointer event places it in the window again:
  // meanwhile nothing is hovered.
  bool pointer_in_window() const { return pointer_in_window_; }

  // ---- platform requests
  void show_character_palette() { platform_window_->show_character_palette(); }
  void begin_window_drag() { platform_window_->begin_window_drag(); }
  void perform_titlebar_double_click() { platform_window_->perform_titlebar_double_click(); }

  // ---- frames
  DispatchTree& next_dispatch_tree() { return next_.dispatch; }
  // The text-input client of the next frame, used while `focus` is the focused element.
  void handle_input(const FocusHandle& focus, std::shared_ptr<InputHandler> handler);
  // A window-level listener of the next frame for the event type E (WindowEvent's alternatives); it sees
  // both phases: f(const E&, DispatchPhase, Window&, App&).
  template <class E, class F>
  void on_window_event(F f) {
    next_.event_listeners.push_back(
        [f = std::move(f)](const WindowEvent& event, DispatchPhase phase, Window& window, App& app) {
          if (const E* typed = std::get_if<E>(&event)) f(*typed, phase, window, app);
        });
  }
  void mark_view_rendered(EntityId view) { next_.rendered_views.insert(view); }
  void mark_blink_drawn(EntityId blink) { next_.blinks.insert(blink); }
  void present_frame();
  const DispatchTree& rendered_dispatch_tree() const { return *current_.dispatch_shared; }
  bool drew_view(EntityId view) const { return current_.rendered_views.contains(view); }
  bool needs_frame() const { return dirty_; }
  void invalidate();
  // Blink `blink` now shows or hides; when the current frame drew it, the platform is asked to repaint.
  void set_blink_shown(EntityId blink, bool shown);
  // The current frame's blinks that changed since it was drawn, each as it is now; forgotten once taken, and when
  // a new frame is presented (which drew every blink as it was).
  std::map<EntityId, bool> take_blink_changes() { return std::exchange(blink_changes_, {}); }
  bool needs_blink() const { return !blink_changes_.empty(); }
  // The current frame's text-input client, when its element holds the focus.
  InputHandler* input_handler();

  // ---- dispatch (called by the platform; each runs as one App update)
  bool dispatch_keystroke(const Keystroke& keystroke);
  // Offers `action` along the focus path and then to the application-level listeners (menus use this).
  bool dispatch_action(const Action& action);
  // Window-level listeners: capture in registration order, then bubble in reverse; true when stopped. The pointer
  // leaving the window (MouseExitEvent) ends every hover, so the window is drawn again.
  bool dispatch_window_event(const WindowEvent& event);
  void prevent_default() { default_prevented_ = true; }
  bool default_prevented() const { return default_prevented_; }
  // The touch gesture in progress belongs to the listener that claimed its began phase (an input names its
  // entity); the window forgets the owner when the gesture ends or is cancelled, and at the next began phase.
  void claim_gesture(EntityId owner) { gesture_owner_ = owner; }
  std::optional<EntityId> gesture_owner() const { return gesture_owner_; }

  // ---- deferred work and tasks
  // Runs f(Window&, App&) after the current update; dropped if the window has closed by then.
  void defer(std::move_only_function<void(Window&, App&)> f);
  // f(AsyncWindowContext) -> Task<R>.
  template <class F>
  auto spawn(F f) {
    return app_.spawn([f = std::move(f), handle = handle()](App& app) mutable {
      return f(AsyncWindowContext{app, handle});
    });
  }

 private:
  struct Frame {
    DispatchTree dispatch;
    std::shared_ptr<const DispatchTree> dispatch_shared = std::make_shared<const DispatchTree>();
    std::optional<std::pair<FocusId, std::shared_ptr<InputHandler>>> input_handler;
    std::vector<EventListener> event_listeners;
    std::set<EntityId> rendered_views;
    std::set<EntityId> blinks;
  };

  std::vector<FocusId> focus_path_of(std::optional<FocusId> focus) const;
  void change_focus(std::optional<WeakFocusHandle> next);
  void deliver_focus_change(const FocusEvent& event);
  void refocus_drawn_ancestor();
  void notify_window_listeners(const std::shared_ptr<SubscriberSet<int, WindowListener>>& listeners);
  bool dispatch_key_down(const DispatchTree& tree, const std::vector<DispatchNodeId>& path, const KeyDownEvent& event);
  bool dispatch_action_on_path(const DispatchTree& tree, const std::vector<DispatchNodeId>& path, const Action& action);

  App& app_;
  WindowId id_;
  std::unique_ptr<PlatformWindow> platform_window_;

  std::optional<WeakFocusHandle> focused_;
  std::shared_ptr<SubscriberSet<FocusId, FocusListener>> focus_listeners_ =
      make_subscriber_set<FocusId, FocusListener>();
  std::shared_ptr<SubscriberSet<FocusId, FocusListener>> blur_listeners_ =
      make_subscriber_set<FocusId, FocusListener>();

  bool active_ = false;
  WindowAppearance appearance_ = WindowAppearance::Light;
  std::shared_ptr<SubscriberSet<int, WindowListener>> activation_observers_ =
      make_subscriber_set<int, WindowListener>();
  std::shared_ptr<SubscriberSet<int, WindowListener>> appearance_observers_ =
      make_subscriber_set<int, WindowListener>();

  std::function<bool(Window&, App&)> should_close_;

  Pixels rem_size_ = 16;
  float scale_factor_ = 1;
  Size viewport_size_;
  Modifiers modifiers_;
  Point mouse_position_;
  bool pointer_in_window_ = true;
  bool default_prevented_ = false;
  bool reveal_focus_ = false;
  // The handles on the focus path of the last frame that drew the focused element, root first.
  std::vector<WeakFocusHandle> drawn_focus_path_;
  std::optional<EntityId> gesture_owner_;
  bool dirty_ = true;
  std::map<EntityId, bool> blink_changes_;

  Frame next_;
  Frame current_;
};

template <class F>
auto WindowHandle::update(App& app, F&& f) const
    -> std::expected<std::invoke_result_t<F&, Window&, App&>, std::string> {
  using R = std::invoke_result_t<F&, Window&, App&>;
  Window* window = app.window(id_);
  if (window == nullptr) return std::unexpected(std::string(WINDOW_NOT_FOUND));
  return app.update([&](App& app) -> std::expected<R, std::string> {
    if constexpr (std::is_void_v<R>) {
      f(*window, app);
      return {};
    } else {
      return f(*window, app);
    }
  });
}

}  // namespace ui

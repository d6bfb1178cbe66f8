#pragma once
// The application: the root of the UI layer's state, on the UI thread.
//
// How the pieces fit:
//   App          owns the globals, the entity id counter, the effect queue, the executors, the action registry
//                and key map, the clipboard and the windows. Everything runs on the UI thread.
//   Entity<T>    (entity.h) application state, changed only inside `update`, each update with a Context<T>
//                (context.h) that can notify, emit events, subscribe, observe, spawn tasks and defer work.
//   Effects      notify, emit and defer queue effects; they are delivered in order when the outermost update
//                ends (`App::update` scopes App-level work the same way), never inside the update that queued
//                them. Observers and subscribers run inside updates of their own entities.
//   Tasks        (task.h, executor.h) coroutines on the UI thread, cancelled when their handle is dropped.
//   Window       (window.h) focus, activation and keyboard dispatch along the focus path of its last frame.
//   Platform     (platform.h) the loop, clipboard, URL opener and windows; the test platform
//                (test_platform/) is headless and fully deterministic.
//
// How an application starts its window on the Qt platform (ui/qt/qt_root_window.h); the root view is any T
// with `AnyElement render(Window&, Context<T>&)`, rendered afresh every frame after it (or a view it drew)
// notifies:
//
//   auto platform = std::make_shared<ui::QtPlatform>(argc, argv);
//   ui::App app(platform);
//   app.run([](ui::App& app) {
//       ui::open_qt_root_window<RootView>(app, {"Title", {980, 760}}, [](ui::Window& window, ui::App& app) {
//           auto root = app.new_entity<RootView>([&](ui::Context<RootView>& cx) { return RootView(window, cx); });
//           window.focus(root.read(app).focus_handle);
//           return root;
//       });
//   });
//   return 0;   // run returns when the loop ends

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/action.h"
#include "ui/asset_source.h"
#include "ui/clipboard.h"
#include "ui/entity.h"
#include "ui/executor.h"
#include "ui/focus.h"
#include "ui/keymap.h"
#include "ui/keystroke.h"
#include "ui/menu.h"
#include "ui/panic.h"
#include "ui/platform.h"
#include "ui/subscription.h"
#include "ui/task.h"

namespace ui {

struct WindowId {
  std::uint64_t value = 0;
  auto operator<=>(const WindowId&) const = default;
};

// A keystroke about to be dispatched in a window, as the app-wide interceptors see it.
struct KeystrokeEvent {
  Keystroke keystroke;
};

class App {
 public:
  explicit App(std::shared_ptr<Platform> platform);
  App(const App&) = delete;
  App& operator=(const App&) = delete;
  ~App();

  Platform& platform() { return *platform_; }

  // Runs the platform's loop; `on_launch` is called once on the UI thread after start-up.
  void run(std::move_only_function<void(App&)> on_launch);

  // ---- globals: one value per type for the App's lifetime
  template <class G>
  bool has_global() const {
    return globals_.contains(std::type_index(typeid(G)));
  }
  // The installed global; a missing one is a programming error.
  template <class G>
  G& global() {
    G* value = try_global<G>();
    if (value == nullptr) panic(std::string("no global of type ") + typeid(G).name() + " is installed");
    return *value;
  }
  template <class G>
  G* try_global() {
    auto it = globals_.find(std::type_index(typeid(G)));
    return it == globals_.end() ? nullptr : static_cast<G*>(it->second.get());
  }
  // The installed global, installing G{} first when there is none.
  template <class G>
  G& default_global() {
    if (!has_global<G>()) set_global(G{});
    return global<G>();
  }
  // Installs or replaces.
  template <class G>
  void set_global(G value) {
    globals_[std::type_index(typeid(G))] = std::make_shared<G>(std::move(value));
  }

  // ---- entities and updates (templates in context.h)
  // `build(Context<T>&) -> T` runs inside the creation, with the new entity's context.
  template <class T, class Build>
  Entity<T> new_entity(Build&& build);

  // Runs f(App&) as one update: effects it queues are delivered when the outermost update ends.
  template <class F>
  decltype(auto) update(F&& f) {
    UpdateScope scope(*this);
    return std::forward<F>(f)(*this);
  }

  // Runs `f` after the current update and the effects queued before it; at once when nothing is updating.
  void defer(std::move_only_function<void(App&)> f);

  // Queues `subscriber` for every notify of `entity`; used by Context::observe.
  Subscription observe_entity(EntityId entity, std::function<void(App&)> subscriber) {
    return observers_->insert(entity, std::move(subscriber));
  }
  // Queues `subscriber` for every event of type E emitted by `emitter`; used by Context::subscribe.
  template <class E>
  Subscription subscribe_to_events(EntityId emitter, std::function<void(const E&, App&)> subscriber) {
    return event_subscribers_->insert({emitter, std::type_index(typeid(E))},
                                      [subscriber = std::move(subscriber)](const void* event, App& app) {
                                        subscriber(*static_cast<const E*>(event), app);
                                      });
  }
  void notify(EntityId entity);
  template <class E>
  void emit(EntityId emitter, E event) {
    auto shared = std::make_shared<E>(std::move(event));
    queue_effect([emitter, shared](App& app) { app.deliver_event(emitter, std::type_index(typeid(E)), shared.get()); });
  }

  // ---- executors and time
  ForegroundExecutor& foreground_executor() { return *foreground_; }
  const BackgroundExecutor& background_executor() const { return background_; }
  // f(App&) -> Task<R>, started on a later turn of the UI loop.
  template <class F>
  auto spawn(F f) {
    return foreground_->spawn([f = std::move(f), this]() mutable { return f(*this); });
  }
  Task<void> timer(Duration delay) const { return foreground_->timer(delay); }
  Instant now() const { return foreground_->now(); }

  // ---- actions and keys
  const ActionRegistry& actions() const { return actions_; }
  // A new action named `name`, built from `value` (JSON null when there is none).
  BuildActionResult build_action(std::string_view name) const { return actions_.build_action(name); }
  BuildActionResult build_action(std::string_view name, const nlohmann::json& value) const {
    return actions_.build_action(name, value);
  }
  void bind_keys(std::vector<KeyBinding> bindings) { keymap_.add_bindings(std::move(bindings)); }
  const Keymap& keymap() const { return keymap_; }

  // An application-level listener for A, offered after the focus path's bubble phase: f(const A&, App&).
  template <ActionType A, class F>
  void on_action(F f) {
    global_action_listeners_.emplace_back(action_type_id<A>(),
                                          [f = std::move(f)](const Action& a, App& app) { f(*a.as<A>(), app); });
  }
  // Offers `action` to the application-level listeners; true when one handled it.
  bool dispatch_global_action(const Action& action);

  // Called for every keystroke of every window before it is dispatched; observes without consuming.
  Subscription intercept_keystrokes(std::function<void(const KeystrokeEvent&, Window&, App&)> interceptor) {
    return keystroke_interceptors_->insert(0, std::move(interceptor));
  }
  void run_keystroke_interceptors(const KeystrokeEvent& event, Window& window);

  // The switch of the dispatch in progress: a bubble-phase listener that does not call `propagate` ends the
  // dispatch; a capture-phase listener ends it with `stop_propagation`.
  void propagate() { propagate_ = true; }
  void stop_propagation() { propagate_ = false; }
  bool propagating() const { return propagate_; }
  void set_propagating(bool value) { propagate_ = value; }

  // ---- focus
  FocusHandle new_focus_handle() { return FocusHandle(FocusId{++next_focus_id_}); }

  // ---- platform services
  void write_to_clipboard(ClipboardItem item) { platform_->clipboard().write(std::move(item)); }
  std::optional<ClipboardItem> read_from_clipboard() { return platform_->clipboard().read(); }
  Task<ClipboardReadResult> read_from_clipboard_async();
  void write_primary_selection(std::string text) { platform_->clipboard().write_primary(std::move(text)); }
  std::optional<std::string> read_primary_selection() { return platform_->clipboard().read_primary(); }
  void open_url(std::string_view url) { platform_->open_url(url); }
  // Hands the menus to the platform, with the key map as it stands for their shortcuts.
  void set_menus(std::vector<Menu> menus) { platform_->set_menus(menus, keymap_); }
  // The embedded files; absent until the application attaches its source.
  void set_asset_source(std::shared_ptr<const AssetSource> assets) { assets_ = std::move(assets); }
  const AssetSource* asset_source() const { return assets_.get(); }
  void activate() { platform_->activate(); }

  // The app-wide reduce-motion flag, starting from the OS preference.
  bool reduce_motion() const { return reduce_motion_; }
  void set_reduce_motion(bool value) { reduce_motion_ = value; }

  // ---- windows (implemented in window.cpp)
  // Opens a window and calls `build(window, app)` inside an update to set it up.
  WindowHandle open_window(const WindowOptions& options, std::function<void(Window&, App&)> build);
  Window* window(WindowId id);
  std::vector<WindowId> window_ids() const;
  // The window closed: handles to it fail at once; it is dropped when the current update ends, and then the
  // window-closed hooks run.
  void close_window(WindowId id);
  Subscription on_window_closed(std::function<void(App&)> hook) {
    return window_closed_hooks_->insert(0, std::move(hook));
  }
  // Marks the windows that drew `entity` for a new frame.
  void invalidate_windows_showing(EntityId entity);
  // Shows or hides blink `blink` (a caret) in the windows that drew it, without a new frame.
  void set_blink_shown(EntityId blink, bool shown);

  // ---- quitting
  // Runs once, whatever causes the quit.
  Subscription on_app_quit(std::function<void(App&)> hook) { return quit_hooks_->insert(0, std::move(hook)); }
  // Runs the quit hooks (once) and ends the platform's loop.
  void quit();

  // Internals for templates in context.h and window.h.
  struct UpdateScope {
    explicit UpdateScope(App& app) : app(app) { ++app.update_depth_; }
    ~UpdateScope() {
      if (--app.update_depth_ == 0) app.flush_effects();
    }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;
    App& app;
  };
  EntityId next_entity_id() { return EntityId{++next_entity_id_}; }
  void queue_effect(std::move_only_function<void(App&)> effect);

 private:
  using Hooks = SubscriberSet<int, std::function<void(App&)>>;

  void flush_effects();
  void deliver_event(EntityId emitter, std::type_index type, const void* event);

  std::shared_ptr<Platform> platform_;
  std::shared_ptr<const AssetSource> assets_;
  std::unique_ptr<ForegroundExecutor> foreground_;
  BackgroundExecutor background_;
  ActionRegistry actions_;
  Keymap keymap_;

  std::unordered_map<std::type_index, std::shared_ptr<void>> globals_;
  std::uint64_t next_entity_id_ = 0;
  std::uint64_t next_focus_id_ = 0;
  std::uint64_t next_window_id_ = 0;

  int update_depth_ = 0;
  bool flushing_ = false;
  std::vector<std::move_only_function<void(App&)>> effects_;

  std::shared_ptr<SubscriberSet<EntityId, std::function<void(App&)>>> observers_ =
      make_subscriber_set<EntityId, std::function<void(App&)>>();
  std::shared_ptr<SubscriberSet<std::pair<EntityId, std::type_index>, std::function<void(const void*, App&)>>>
      event_subscribers_ =
          make_subscriber_set<std::pair<EntityId, std::type_index>, std::function<void(const void*, App&)>>();
  std::shared_ptr<SubscriberSet<int, std::function<void(const KeystrokeEvent&, Window&, App&)>>>
      keystroke_interceptors_ = make_subscriber_set<int, std::function<void(const KeystrokeEvent&, Window&, App&)>>();
  std::shared_ptr<Hooks> quit_hooks_ = make_subscriber_set<int, std::function<void(App&)>>();
  std::shared_ptr<Hooks> window_closed_hooks_ = make_subscriber_set<int, std::function<void(App&)>>();
  std::vector<std::pair<ActionTypeId, std::function<void(const Action&, App&)>>> global_action_listeners_;

  bool propagate_ = true;
  bool reduce_motion_ = false;
  bool quitting_ = false;

  std::map<WindowId, std::unique_ptr<Window>> windows_;
};

}  // namespace ui

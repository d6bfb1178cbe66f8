/*
 * Drives the application's updates: work queues effects, and they are drained in order once the
 * outermost update scope closes. Observers, event subscribers, interceptors and quit hooks are
 * called from snapshots of weak references, so one released by an earlier callback is skipped.
 */
#include "ui/app.h"

#include "ui/window.h"

namespace ui {

// The later initialisers read `platform_`, not the moved-from parameter, so `platform_` must stay
// declared before them.
App::App(std::shared_ptr<Platform> platform)
    : platform_(std::move(platform)),
      foreground_(std::make_unique<ForegroundExecutor>(platform_->dispatcher())),
      background_(platform_->dispatcher()),
      reduce_motion_(platform_->reduce_motion()) {}

App::~App() {
  // Coroutines may refer to the App, so they end first; then what windows and globals hold.
  foreground_->cancel_all();
  windows_.clear();
  globals_.clear();
  effects_.clear();
}

void App::run(std::move_only_function<void(App&)> on_launch) {
  platform_->run([this, on_launch = std::move(on_launch)]() mutable { update([&](App& app) { on_launch(app); }); });
}

void App::defer(std::move_only_function<void(App&)> f) { queue_effect(std::move(f)); }

void App::notify(EntityId entity) {
  queue_effect([entity](App& app) {
    app.invalidate_windows_showing(entity);
    for (const auto& weak : app.observers_->snapshot(entity)) {
      if (auto observer = weak.lock()) (*observer)(app);
    }
  });
}

void App::queue_effect(std::move_only_function<void(App&)> effect) {
  effects_.push_back(std::move(effect));
  if (update_depth_ == 0) flush_effects();
}

void App::flush_effects() {
  // Each effect's own scope ends at depth zero and calls back here; the flag turns that nested
  // call away.
  if (flushing_) return;
  flushing_ = true;
  // Effects may append while running, so the size is read on every pass: if the only effect queues
  // another, that one runs next at index 1.
  for (std::size_t i = 0; i < effects_.size(); ++i) {
    // Moved out first, because an append may reallocate the vector during the call.
    auto effect = std::move(effects_[i]);
    UpdateScope scope(*this);
    effect(*this);
  }
  effects_.clear();
  flushing_ = false;
}

void App::deliver_event(EntityId emitter, std::type_index type, const void* event) {
  for (const auto& weak : event_subscribers_->snapshot({emitter, type})) {
    if (auto subscriber = weak.lock()) (*subscriber)(event, *this);
  }
}

bool App::dispatch_global_action(const Action& action) {
  for (std::size_t i = 0; i < global_action_listeners_.size(); ++i) {
    if (global_action_listeners_[i].first != action.type_id()) continue;
    // A copy, since the listener may register others and reallocate the list.
    auto listener = global_action_listeners_[i].second;
    // Handling is the default: a listener must call `propagate()` to let the next one see the
    // action.
    propagate_ = false;
    listener(action, *this);
    if (!propagate_) return true;
  }
  return false;
}

void App::run_keystroke_interceptors(const KeystrokeEvent& event, Window& window) {
  for (const auto& weak : keystroke_interceptors_->snapshot(0)) {
    if (auto interceptor = weak.lock()) (*interceptor)(event, window, *this);
  }
}

Task<ClipboardReadResult> App::read_from_clipboard_async() {
  auto core = std::make_shared<detail::TaskCore<ClipboardReadResult>>();
  core->mark_started();
  // The callback holds the core weakly, so a result arriving after its owners are gone is dropped.
  std::weak_ptr<detail::TaskCore<ClipboardReadResult>> weak = core;
  platform_->clipboard().read_async([weak](ClipboardReadResult result) {
    if (auto core = weak.lock()) {
      core->value.emplace(std::move(result));
      core->finish();
    }
  });
  return Task<ClipboardReadResult>(std::move(core));
}

void App::quit() {
  if (quitting_) return;
  // Set before the hooks run, so a hook that calls `quit` returns at once.
  quitting_ = true;
  update([](App& app) {
    for (const auto& weak : app.quit_hooks_->snapshot(0)) {
      if (auto hook = weak.lock()) (*hook)(app);
    }
  });
  platform_->quit();
}

}  // namespace ui

#pragma once
// Context<T>: what an update of an entity of type T can do, and the entity templates that need it.
//
//   cx.notify()                     the entity changed: its observers run and windows that drew it redraw
//   cx.emit(event)                  typed event to the entity's subscribers
//   cx.subscribe<E>(other, f)       f(T&, Entity<U>&, const E&, Context<T>&) for each E that `other` emits
//   cx.observe(other, f)            f(T&, Entity<U>&, Context<T>&) whenever `other` notifies
//   cx.spawn(f)                     f(WeakEntity<T>, App&) -> Task<R> on the UI thread
//   cx.defer(f)                     f(T&, Context<T>&) after the current update
//   cx.listener(f)                  wraps f(T&, const Event&, Window&, Context<T>&) as an element callback
// Callbacks run inside an update of this entity, reached through a weak handle: once the entity is released
// they do nothing. Subscriptions last as long as the returned Subscription.

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "ui/app.h"
#include "ui/entity.h"
#include "ui/focus.h"
#include "ui/panic.h"
#include "ui/subscription.h"
#include "ui/window.h"

namespace ui {

namespace detail {

// Marks an entity as being updated for the guard's lifetime.
class BorrowGuard {
 public:
  explicit BorrowGuard(EntityCellBase& cell) : cell_(cell) {
    if (cell_.updating) panic("an entity was updated or read while it was already being updated");
    cell_.updating = true;
  }
  ~BorrowGuard() { cell_.updating = false; }
  BorrowGuard(const BorrowGuard&) = delete;
  BorrowGuard& operator=(const BorrowGuard&) = delete;

 private:
  EntityCellBase& cell_;
};

}  // namespace detail

template <class T>
class Context {
 public:
  Context(App& app, std::shared_ptr<detail::EntityCell<T>> cell) : app_(app), cell_(std::move(cell)) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  App& app() { return app_; }
  operator App&() { return app_; }

  EntityId entity_id() const { return cell_->id; }
  Entity<T> entity() const { return Entity<T>(cell_); }
  WeakEntity<T> weak_entity() const { return WeakEntity<T>(cell_); }

  void notify() { app_.notify(cell_->id); }

  template <class E>
  void emit(E event) {
    app_.emit(cell_->id, std::move(event));
  }

  template <class E, class U, class F>
  Subscription subscribe(const Entity<U>& emitter, F f) {
    return app_.subscribe_to_events<E>(emitter.entity_id(), [self = weak_entity(), emitter = emitter.downgrade(),
                                                             f = std::move(f)](const E& event, App& app) mutable {
      auto source = emitter.upgrade();
      if (!source) return;
      (void)self.update(app, [&](T& state, Context<T>& cx) { f(state, *source, event, cx); });
    });
  }

  // Like subscribe, within `window`: f(T&, Entity<U>&, const E&, Window&, Context<T>&); nothing once the window
  // has closed.
  template <class E, class U, class F>
  Subscription subscribe_in(const Entity<U>& emitter, Window& window, F f) {
    return app_.subscribe_to_events<E>(emitter.entity_id(), [self = weak_entity(), emitter = emitter.downgrade(),
                                                             window = window.handle(),
                                                             f = std::move(f)](const E& event, App& app) mutable {
      auto source = emitter.upgrade();
      if (!source) return;
      (void)self.update_in(app, window, [&](T& state, Window& w, Context<T>& cx) { f(state, *source, event, w, cx); });
    });
  }

  template <class U, class F>
  Subscription observe(const Entity<U>& observed, F f) {
    return app_.observe_entity(observed.entity_id(), [self = weak_entity(), observed = observed.downgrade(),
                                                      f = std::move(f)](App& app) mutable {
      auto source = observed.upgrade();
      if (!source) return;
      (void)self.update(app, [&](T& state, Context<T>& cx) { f(state, *source, cx); });
    });
  }

  // f(T&, Window&, Context<T>&) whenever the window's activation changes.
  template <class F>
  Subscription observe_window_activation(Window& window, F f) {
    return window.observe_activation(bind_window_callback(std::move(f)));
  }

  // f(T&, Window&, Context<T>&) when `handle` gains the focus.
  template <class F>
  Subscription on_focus(const FocusHandle& handle, Window& window, F f) {
    return window.on_focus(
        handle, [g = bind_window_callback(std::move(f))](const FocusEvent&, Window& w, App& app) { g(w, app); });
  }

  // f(T&, Window&, Context<T>&) when `handle` loses the focus.
  template <class F>
  Subscription on_blur(const FocusHandle& handle, Window& window, F f) {
    return window.on_blur(
        handle, [g = bind_window_callback(std::move(f))](const FocusEvent&, Window& w, App& app) { g(w, app); });
  }

  template <class F>
  auto spawn(F f) {
    return app_.spawn([f = std::move(f), self = weak_entity()](App& app) mutable { return f(self, app); });
  }

  // f(WeakEntity<T>, AsyncWindowContext) -> Task<R>.
  template <class F>
  auto spawn_in(Window& window, F f) {
    return window.spawn(
        [f = std::move(f), self = weak_entity()](AsyncWindowContext cx) mutable { return f(self, cx); });
  }

  template <class F>
  void defer(F f) {
    app_.defer([self = weak_entity(), f = std::move(f)](App& app) mutable {
      (void)self.update(app, [&](T& state, Context<T>& cx) { f(state, cx); });
    });
  }

  // An element callback (const Event&, Window&, App&) that runs f(T&, const Event&, Window&, Context<T>&)
  // inside an update of this entity, and nothing once it is released.
  template <class F>
  auto listener(F f) {
    return [self = weak_entity(), f = std::move(f)](const auto& event, Window& window, App& app) {
      (void)self.update(app, [&](T& state, Context<T>& cx) { f(state, event, window, cx); });
    };
  }

  FocusHandle focus_handle() { return app_.new_focus_handle(); }
  void propagate() { app_.propagate(); }
  void stop_propagation() { app_.stop_propagation(); }

 private:
  template <class F>
  std::function<void(Window&, App&)> bind_window_callback(F f) {
    return [self = weak_entity(), f = std::move(f)](Window& window, App& app) mutable {
      (void)self.update(app, [&](T& state, Context<T>& cx) { f(state, window, cx); });
    };
  }

  App& app_;
  std::shared_ptr<detail::EntityCell<T>> cell_;
};

// ---- entity templates

template <class T, class Build>
Entity<T> App::new_entity(Build&& build) {
  auto cell = std::make_shared<detail::EntityCell<T>>(next_entity_id());
  UpdateScope scope(*this);
  {
    detail::BorrowGuard borrow(*cell);
    Context<T> cx(*this, cell);
    cell->state.emplace(std::forward<Build>(build)(cx));
  }
  return Entity<T>(std::move(cell));
}

template <class T>
const T& Entity<T>::read(const App&) const {
  if (cell_->updating) panic("an entity was read while it was being updated");
  return *cell_->state;
}

template <class T>
template <class F>
decltype(auto) Entity<T>::update(App& app, F&& f) const {
  auto keep = cell_;  // the state outlives the update even if the last handle goes inside it
  App::UpdateScope scope(app);
  detail::BorrowGuard borrow(*keep);
  if (!keep->state) panic("an entity was updated before it was built");
  Context<T> cx(app, keep);
  return std::forward<F>(f)(*keep->state, cx);
}

template <class T>
template <class F>
auto WeakEntity<T>::update(App& app, F&& f) const
    -> std::expected<std::invoke_result_t<F&, T&, Context<T>&>, std::string> {
  using R = std::invoke_result_t<F&, T&, Context<T>&>;
  auto entity = upgrade();
  if (!entity) return std::unexpected(std::string(ENTITY_RELEASED));
  if constexpr (std::is_void_v<R>) {
    entity->update(app, f);
    return {};
  } else {
    return entity->update(app, f);
  }
}

template <class T>
template <class F>
auto WeakEntity<T>::update_in(App& app, const WindowHandle& window, F&& f) const
    -> std::expected<std::invoke_result_t<F&, T&, Window&, Context<T>&>, std::string> {
  using R = std::invoke_result_t<F&, T&, Window&, Context<T>&>;
  Window* w = app.window(window.id());
  if (w == nullptr) return std::unexpected(std::string(WINDOW_NOT_FOUND));
  return update(app, [&](T& state, Context<T>& cx) -> R { return f(state, *w, cx); });
}

}  // namespace ui

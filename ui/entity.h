#pragma once
// Entities: state owned by the App and reached through handles.
//
//   Entity<T>      strong, clonable; the state lives while any strong handle exists, and dropping the last one
//                  destroys it at once (its members' destructors end subscriptions and cancel tasks).
//   WeakEntity<T>  does not keep the state alive; `upgrade()` and `update()` fail once it is released, the
//                  latter with the error "entity released". Listeners, subscriptions and tasks hold these.
//
// `update(app, f)` calls f(state, Context<T>&) and is the only way to change the state. Updating an entity
// that is already being updated (directly or through another handle) is a programming error and aborts;
// updating other entities inside an update is fine. Effects queued inside (notify, emit, defer) are delivered
// when the outermost update ends. `read(app)` gives const access between updates.
//
// The templates that need App and Context are defined in ui/context.h; include "ui/ui.h" to use entities.

#include <compare>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace ui {

class App;
class Window;
class WindowHandle;
template <class T>
class Context;
template <class T>
class WeakEntity;

struct EntityId {
  std::uint64_t value = 0;
  auto operator<=>(const EntityId&) const = default;
};

inline constexpr const char* ENTITY_RELEASED = "entity released";

namespace detail {

struct EntityCellBase {
  explicit EntityCellBase(EntityId id) : id(id) {}
  virtual ~EntityCellBase() = default;
  EntityId id;
  bool updating = false;
};

template <class T>
struct EntityCell : EntityCellBase {
  using EntityCellBase::EntityCellBase;
  std::optional<T> state;  // empty while the entity is being built
};

}  // namespace detail

template <class T>
class Entity {
 public:
  explicit Entity(std::shared_ptr<detail::EntityCell<T>> cell) : cell_(std::move(cell)) {}

  EntityId entity_id() const { return cell_->id; }
  WeakEntity<T> downgrade() const { return WeakEntity<T>(cell_); }

  const T& read(const App& app) const;

  template <class F>
  decltype(auto) update(App& app, F&& f) const;

  // Same entity (identity, not state).
  bool operator==(const Entity& other) const { return cell_ == other.cell_; }

 private:
  friend class App;
  std::shared_ptr<detail::EntityCell<T>> cell_;
};

template <class T>
class WeakEntity {
 public:
  WeakEntity() = default;
  explicit WeakEntity(const std::shared_ptr<detail::EntityCell<T>>& cell) : cell_(cell), id_(cell->id) {}

  EntityId entity_id() const { return id_; }

  std::optional<Entity<T>> upgrade() const {
    if (auto cell = cell_.lock()) return Entity<T>(std::move(cell));
    return std::nullopt;
  }

  // f(T&, Context<T>&) inside an update, or the error "entity released".
  template <class F>
  auto update(App& app, F&& f) const -> std::expected<std::invoke_result_t<F&, T&, Context<T>&>, std::string>;

  // f(T&, Window&, Context<T>&) inside an update of this entity within `window`; fails with "window not found"
  // when the window is gone and "entity released" when the entity is.
  template <class F>
  auto update_in(App& app, const WindowHandle& window, F&& f) const
      -> std::expected<std::invoke_result_t<F&, T&, Window&, Context<T>&>, std::string>;

  bool operator==(const WeakEntity& other) const { return id_ == other.id_; }

 private:
  std::weak_ptr<detail::EntityCell<T>> cell_;
  EntityId id_;
};

}  // namespace ui

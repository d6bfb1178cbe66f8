#pragma once
// Actions: small value types named by a path ("input::Backspace") that key bindings and menus produce and
// element listeners handle.
//
// An action type is a plain struct with a static name and equality; fields are allowed:
//
//   struct Backspace {
//       static constexpr std::string_view action_name = "input::Backspace";
//       bool operator==(const Backspace&) const = default;
//   };
//   struct Enter {
//       static constexpr std::string_view action_name = "input::Enter";
//       bool secondary = false;
//       bool shift = false;
//       bool operator==(const Enter&) const = default;   // compares the fields in declaration order
//   };
//   KELDO_UI_REGISTER_ACTION(Backspace);   // at namespace scope, beside the type
//
// A unit type like Backspace is declared and registered in one line: `KELDO_UI_UNIT_ACTION("input", Backspace);`.
//
// `make_action(Enter{.secondary = true})` boxes a value behind the type-erased `Action` interface; `as<A>()`
// gets it back. Registration happens before `main`: each registered type (and each type ever boxed) links a
// builder into a process-wide list, and every App builds its `ActionRegistry` from that list, indexed by name
// and by type identity. Types without fields build from any JSON value; types with fields refuse with
// "<name> cannot be built from JSON".

#include <concepts>
#include <expected>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ui {

// Identity of an action type: the address of a per-type tag.
struct ActionTypeId {
  const void* tag = nullptr;
  auto operator<=>(const ActionTypeId&) const = default;
};

template <class A>
ActionTypeId action_type_id() {
  static const char tag = 0;
  return ActionTypeId{&tag};
}

template <class A>
concept ActionType = requires {
  { A::action_name } -> std::convertible_to<std::string_view>;
}
&&std::equality_comparable<A>&& std::copy_constructible<A>;

namespace detail {
template <ActionType A>
class ActionModel;
}  // namespace detail

class Action {
 public:
  virtual ~Action() = default;
  virtual std::string_view name() const = 0;
  virtual ActionTypeId type_id() const = 0;
  // Same type and equal fields.
  virtual bool partial_eq(const Action& other) const = 0;
  virtual std::unique_ptr<Action> boxed_clone() const = 0;

  // The value, when this action is of type A.
  template <ActionType A>
  const A* as() const;
  template <ActionType A>
  bool equals(const A& value) const {
    const A* mine = as<A>();
    return mine != nullptr && *mine == value;
  }
};

using BuildActionResult = std::expected<std::unique_ptr<Action>, std::string>;

// The record each action type gives the registry.
struct ActionRegistration {
  std::string_view name;
  BuildActionResult (*build)(const nlohmann::json& value);
  std::optional<nlohmann::json> (*json_schema)();
  std::vector<std::string_view> deprecated_aliases;
  ActionTypeId type_id;
  std::optional<std::string_view> deprecation_message;
  std::optional<std::string_view> documentation;
};

namespace detail {

// Links a builder into the process-wide list; called by static initialisers. Returns true.
bool add_action_builder(ActionRegistration (*builder)());
const std::vector<ActionRegistration (*)()>& action_builders();

// The JSON schema of an action type that declares none: nothing. Out of line, so that this header only names the
// JSON type.
std::optional<nlohmann::json> no_json_schema();

template <ActionType A>
class ActionModel final : public Action {
 public:
  explicit ActionModel(A value) : value(std::move(value)) { (void)REGISTERED; }

  std::string_view name() const override { return A::action_name; }
  ActionTypeId type_id() const override { return action_type_id<A>(); }
  bool partial_eq(const Action& other) const override { return other.equals(value); }
  std::unique_ptr<Action> boxed_clone() const override { return std::make_unique<ActionModel>(value); }

  static BuildActionResult build(const nlohmann::json& /*value*/) {
    if constexpr (std::is_empty_v<A>) {
      return std::make_unique<ActionModel>(A{});
    } else {
      return std::unexpected(std::string(A::action_name) + " cannot be built from JSON");
    }
  }

  static ActionRegistration registration() {
    return ActionRegistration{
        .name = A::action_name,
        .build = &ActionModel::build,
        .json_schema = &no_json_schema,
        .deprecated_aliases = {},
        .type_id = action_type_id<A>(),
        .deprecation_message = std::nullopt,
        .documentation = std::nullopt,
    };
  }

  static inline const bool REGISTERED = add_action_builder(&ActionModel::registration);

  A value;
};

}  // namespace detail

template <ActionType A>
const A* Action::as() const {
  return type_id() == action_type_id<A>() ? &static_cast<const detail::ActionModel<A>*>(this)->value : nullptr;
}

template <ActionType A>
std::unique_ptr<Action> make_action(A value) {
  return std::make_unique<detail::ActionModel<A>>(std::move(value));
}

#define KELDO_UI_REGISTER_ACTION(Type) \
  [[maybe_unused]] inline const bool keldo_ui_action_registered_##Type = ::ui::detail::ActionModel<Type>::REGISTERED

// Declares the unit action type `Type`, named `prefix` "::" and the type's name (`prefix` is a string literal),
// and registers it. At namespace scope.
#define KELDO_UI_UNIT_ACTION(prefix, Type)                             \
  struct Type {                                                        \
    static constexpr std::string_view action_name = prefix "::" #Type; \
    bool operator==(const Type&) const = default;                      \
  };                                                                   \
  KELDO_UI_REGISTER_ACTION(Type)

// The actions known to one App, built from the process-wide list when the App is created.
class ActionRegistry {
 public:
  ActionRegistry();

  // A new action named `name`, built from `value` (JSON null when there is none); fails for an unknown name or a
  // type that refuses.
  BuildActionResult build_action(std::string_view name) const;
  BuildActionResult build_action(std::string_view name, const nlohmann::json& value) const;
  const ActionRegistration* by_name(std::string_view name) const;
  const ActionRegistration* by_type(ActionTypeId type) const;
  std::vector<std::string_view> all_names() const;

 private:
  std::map<std::string, ActionRegistration, std::less<>> by_name_;
  std::map<ActionTypeId, std::string_view> name_by_type_;
};

}  // namespace ui

#pragma once
// Actions: small value types named by a path ("input::Backspace") that key bindings and menus produce and
// element listeners handle.
//
// Define one with `ActionBase`:
//
//   struct Backspace : ui::ActionBase<Backspace> {
//       static constexpr std::string_view action_name = "input::Backspace";
//       bool operator==(const Backspace&) const = default;
//   };
//   struct Enter : ui::ActionBase<Enter> {
//       static constexpr std::string_view action_name = "input::Enter";
//       static constexpr bool has_fields = true;   // cannot be built from JSON
//       bool secondary = false;
//       bool shift = false;
//       bool operator==(const Enter&) const = default;   // compares the fields in declaration order
//   };
//   KELDO_UI_REGISTER_ACTION(Backspace);   // at namespace scope, beside the type
//
// Registration happens before `main`: each registered type links a builder into a process-wide list, and
// every App builds its `ActionRegistry` from that list, indexed by name and by type identity. Unit types build
// from any JSON value; types with fields refuse with "<name> cannot be built from JSON".

#include <expected>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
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

class Action {
public:
    virtual ~Action() = default;
    virtual std::string_view name() const = 0;
    virtual ActionTypeId type_id() const = 0;
    // Same type and equal fields.
    virtual bool partial_eq(const Action& other) const = 0;
    virtual std::unique_ptr<Action> boxed_clone() const = 0;

    template <class A>
    const A* as() const {
        return type_id() == action_type_id<A>() ? static_cast<const A*>(this) : nullptr;
    }
};

using BuildActionResult = std::expected<std::unique_ptr<Action>, std::string>;

// The record each action type gives the registry.
struct ActionRegistration {
    std::string_view name;
    BuildActionResult (*build)(nlohmann::json value);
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
}  // namespace detail

template <class Derived>
class ActionBase : public Action {
public:
    static constexpr bool has_fields = false;

    std::string_view name() const override { return Derived::action_name; }
    ActionTypeId type_id() const override { return action_type_id<Derived>(); }
    bool partial_eq(const Action& other) const override {
        const auto* same = other.as<Derived>();
        return same != nullptr && *same == static_cast<const Derived&>(*this);
    }
    std::unique_ptr<Action> boxed_clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

    static BuildActionResult build(nlohmann::json /*value*/) {
        if constexpr (Derived::has_fields) {
            return std::unexpected(std::string(Derived::action_name) + " cannot be built from JSON");
        } else {
            return std::make_unique<Derived>();
        }
    }

    static ActionRegistration registration() {
        return ActionRegistration{
            .name = Derived::action_name,
            .build = &ActionBase::build,
            .json_schema = [] { return std::optional<nlohmann::json>(); },
            .deprecated_aliases = {},
            .type_id = action_type_id<Derived>(),
            .deprecation_message = std::nullopt,
            .documentation = std::nullopt,
        };
    }

    // Odr-used by KELDO_UI_REGISTER_ACTION, which makes its initialiser run before `main`.
    static inline const bool registered = detail::add_action_builder(&ActionBase::registration);
};

#define KELDO_UI_REGISTER_ACTION(Type) \
    [[maybe_unused]] inline const bool keldo_ui_action_registered_##Type = ::ui::ActionBase<Type>::registered

// The actions known to one App, built from the process-wide list when the App is created.
class ActionRegistry {
public:
    ActionRegistry();

    // A new action named `name`, built from `value`; fails for an unknown name or a type that refuses.
    BuildActionResult build_action(std::string_view name, nlohmann::json value = nullptr) const;
    const ActionRegistration* by_name(std::string_view name) const;
    const ActionRegistration* by_type(ActionTypeId type) const;
    std::vector<std::string_view> all_names() const;

private:
    std::map<std::string, ActionRegistration, std::less<>> by_name_;
    std::map<ActionTypeId, std::string_view> name_by_type_;
};

}  // namespace ui

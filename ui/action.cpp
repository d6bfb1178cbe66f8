/*
 * Gathers builder functions in a process-wide list, which each registry runs once at construction
 * to fill two maps: name to record, and type to name. Building an action finds its record by name
 * and calls the record's build function. A builder added later does not reach a registry that
 * already exists.
 */
#include "ui/action.h"

#include <nlohmann/json.hpp>

#include "ui/panic.h"

namespace ui {

namespace detail {

namespace {
std::vector<ActionRegistration (*)()>& builders() {
  // Constructed on first use, so static initialisers in other source files can add builders
  // whatever order they run in.
  static std::vector<ActionRegistration (*)()> list;
  return list;
}
}  // namespace

// Returns a value so that the initialiser of a static constant can make the call.
bool add_action_builder(ActionRegistration (*builder)()) {
  builders().push_back(builder);
  return true;
}

const std::vector<ActionRegistration (*)()>& action_builders() { return builders(); }

std::optional<nlohmann::json> no_json_schema() { return std::nullopt; }

}  // namespace detail

ActionRegistry::ActionRegistry() {
  for (auto builder : detail::action_builders()) {
    ActionRegistration record = builder();
    const std::string name(record.name);
    if (auto it = by_name_.find(name); it != by_name_.end()) {
      // One type registered from several places is fine; two types under one name are not.
      if (it->second.type_id == record.type_id) continue;
      panic("two action types are registered under the name " + name);
    }
    name_by_type_[record.type_id] = record.name;
    by_name_.emplace(name, std::move(record));
  }
}

BuildActionResult ActionRegistry::build_action(std::string_view name) const { return build_action(name, nullptr); }

BuildActionResult ActionRegistry::build_action(std::string_view name, const nlohmann::json& value) const {
  const ActionRegistration* record = by_name(name);
  if (record == nullptr) return std::unexpected("no action is registered under the name " + std::string(name));
  return record->build(value);
}

const ActionRegistration* ActionRegistry::by_name(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : &it->second;
}

// Takes two steps, type to name and then name to record, so records are stored only in `by_name_`.
const ActionRegistration* ActionRegistry::by_type(ActionTypeId type) const {
  auto it = name_by_type_.find(type);
  return it == name_by_type_.end() ? nullptr : by_name(it->second);
}

std::vector<std::string_view> ActionRegistry::all_names() const {
  std::vector<std::string_view> names;
  for (const auto& [name, record] : by_name_) names.push_back(record.name);
  return names;
}

}  // namespace ui

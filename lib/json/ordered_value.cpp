/*
 * The copying, moving and destroying members are defined here, where the JSON type is complete,
 * because `unique_ptr` needs the full type to delete it. Copying a moved-from value gives another
 * empty one instead of dereferencing null.
 */
#include "lib/json/ordered_value.h"

#include <nlohmann/json.hpp>

namespace json_text {

OrderedValue::OrderedValue(nlohmann::ordered_json value)
    : value_(std::make_unique<nlohmann::ordered_json>(std::move(value))) {}

OrderedValue::OrderedValue(const OrderedValue& other)
    : value_(other.value_ ? std::make_unique<nlohmann::ordered_json>(*other.value_) : nullptr) {}

OrderedValue::OrderedValue(OrderedValue&& other) noexcept = default;

OrderedValue& OrderedValue::operator=(const OrderedValue& other) {
  if (this != &other) value_ = other.value_ ? std::make_unique<nlohmann::ordered_json>(*other.value_) : nullptr;
  return *this;
}

OrderedValue& OrderedValue::operator=(OrderedValue&& other) noexcept = default;

OrderedValue::~OrderedValue() = default;

}  // namespace json_text

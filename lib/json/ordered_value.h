#pragma once
// One ordered JSON value held out of line, so that the records that carry one (an edit request's input) can be
// named in many files without compiling the JSON library in each. Copies are deep.

#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace json_text {

class OrderedValue {
 public:
  OrderedValue(nlohmann::ordered_json value);  // implicit, so that a built value converts where a field wants one
  OrderedValue(const OrderedValue& other);
  OrderedValue(OrderedValue&& other) noexcept;
  OrderedValue& operator=(const OrderedValue& other);
  OrderedValue& operator=(OrderedValue&& other) noexcept;
  ~OrderedValue();

  const nlohmann::ordered_json& value() const { return *value_; }

 private:
  std::unique_ptr<nlohmann::ordered_json> value_;  // empty only once moved from
};

}  // namespace json_text

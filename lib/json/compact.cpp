#include "lib/json/compact.h"

#include <nlohmann/json.hpp>

namespace json_text {

std::string compact(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace json_text

#pragma once
// Element ids: a name, or a (name, index) pair for one of many siblings ("alternative", 3). An element's global
// id is the path of ids from the root down to it; it keys the state an element keeps across frames.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

struct ElementId {
  std::string name;
  std::optional<std::int64_t> index;

  ElementId(std::string name) : name(std::move(name)) {}
  ElementId(const char* name) : name(name) {}
  ElementId(std::string name, std::int64_t index) : name(std::move(name)), index(index) {}

  auto operator<=>(const ElementId&) const = default;
  bool operator==(const ElementId&) const = default;
};

using GlobalElementId = std::vector<ElementId>;

}  // namespace ui

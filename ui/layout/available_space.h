#pragma once
// The space a layout is given on one axis: a definite length, or as little (min-content) or as much
// (max-content) as its content allows.

#include <cstdint>
#include <optional>

#include "ui/geometry.h"

namespace ui {

struct AvailableSpace {
  enum class Kind : std::uint8_t { Definite, MinContent, MaxContent };
  Kind kind = Kind::MaxContent;
  Pixels value = 0;  // for Definite

  static constexpr AvailableSpace definite(Pixels v) { return {Kind::Definite, v}; }
  static constexpr AvailableSpace min_content() { return {Kind::MinContent, 0}; }
  static constexpr AvailableSpace max_content() { return {Kind::MaxContent, 0}; }

  bool is_definite() const { return kind == Kind::Definite; }
  std::optional<Pixels> as_definite() const { return is_definite() ? std::optional(value) : std::nullopt; }
  bool operator==(const AvailableSpace&) const = default;
};

struct AvailableSize {
  AvailableSpace width;
  AvailableSpace height;
  bool operator==(const AvailableSize&) const = default;
};

// Sizes already decided for a box, per axis.
struct KnownSize {
  std::optional<Pixels> width;
  std::optional<Pixels> height;
  bool operator==(const KnownSize&) const = default;
};

}  // namespace ui

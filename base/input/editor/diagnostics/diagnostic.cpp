/*
 * Gives the JSON holder value semantics over a unique pointer: copies allocate their own JSON
 * value, while moves hand over the pointer and leave the source null, a state that copying and
 * comparing accept.
 */
#include "base/input/editor/diagnostics/diagnostic.h"

#include <nlohmann/json.hpp>

namespace base::input::diagnostics {

DiagnosticData::DiagnosticData(nlohmann::json value) : value_(std::make_unique<nlohmann::json>(std::move(value))) {}

DiagnosticData::DiagnosticData(const DiagnosticData& other)
    : value_(other.value_ ? std::make_unique<nlohmann::json>(*other.value_) : nullptr) {}

DiagnosticData::DiagnosticData(DiagnosticData&& other) noexcept = default;

DiagnosticData& DiagnosticData::operator=(const DiagnosticData& other) {
  if (this != &other) value_ = other.value_ ? std::make_unique<nlohmann::json>(*other.value_) : nullptr;
  return *this;
}

DiagnosticData& DiagnosticData::operator=(DiagnosticData&& other) noexcept = default;

// Defined here, where the JSON type is complete, as deleting through the pointer requires.
DiagnosticData::~DiagnosticData() = default;

bool operator==(const DiagnosticData& a, const DiagnosticData& b) {
  // With a null side, they are equal only if both are null.
  if (!a.value_ || !b.value_) return a.value_ == b.value_;
  return *a.value_ == *b.value_;
}

}  // namespace base::input::diagnostics

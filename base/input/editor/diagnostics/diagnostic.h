#pragma once

// The records of one diagnostic as a language server reports it: range, severity, code, message, related places
// and free-form data.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/input/model/rope_ext.h"
#include "base/shared_string.h"

namespace base::input::diagnostics {

// The records of a language server's diagnostic.
enum class DiagnosticSeverity : std::uint8_t { Error, Warning, Information, Hint };

struct Range {
  rope_ext::Position start;
  rope_ext::Position end;
  friend bool operator==(const Range&, const Range&) = default;
};

struct CodeDescription {
  SharedString href;
  friend bool operator==(const CodeDescription&, const CodeDescription&) = default;
};

struct Location {
  SharedString uri;
  Range range;
  friend bool operator==(const Location&, const Location&) = default;
};

struct DiagnosticRelatedInformation {
  Location location;
  SharedString message;
  friend bool operator==(const DiagnosticRelatedInformation&, const DiagnosticRelatedInformation&) = default;
};

// A diagnostic's free-form data: one JSON value, held out of line so that the many files that see a diagnostic
// need not compile the JSON library. Copies are deep and equality compares the values, as for the value itself.
class DiagnosticData {
 public:
  DiagnosticData(nlohmann::json value);  // implicit, so that `diagnostic.data = value` reads as for a plain value
  DiagnosticData(const DiagnosticData& other);
  DiagnosticData(DiagnosticData&& other) noexcept;
  DiagnosticData& operator=(const DiagnosticData& other);
  DiagnosticData& operator=(DiagnosticData&& other) noexcept;
  ~DiagnosticData();

  const nlohmann::json& value() const { return *value_; }

  friend bool operator==(const DiagnosticData& a, const DiagnosticData& b);

 private:
  std::unique_ptr<nlohmann::json> value_;  // empty only once moved from
};

struct Diagnostic {
  Range range;
  DiagnosticSeverity severity = DiagnosticSeverity::Error;
  std::optional<SharedString> code;
  std::optional<CodeDescription> code_description;
  std::optional<SharedString> source;
  SharedString message;
  std::optional<std::vector<DiagnosticRelatedInformation>> related_information;
  std::optional<std::vector<std::int32_t>> tags;
  std::optional<DiagnosticData> data;
  friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

}  // namespace base::input::diagnostics

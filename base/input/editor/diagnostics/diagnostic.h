#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/input/base/rope_ext.h"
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

struct Diagnostic {
  Range range;
  DiagnosticSeverity severity = DiagnosticSeverity::Error;
  std::optional<SharedString> code;
  std::optional<CodeDescription> code_description;
  std::optional<SharedString> source;
  SharedString message;
  std::optional<std::vector<DiagnosticRelatedInformation>> related_information;
  std::optional<std::vector<std::int32_t>> tags;
  std::optional<nlohmann::json> data;
  friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

}  // namespace base::input::diagnostics

/*
 * Turns the diagnostics that a set returns for the visible bytes into underlines colored by
 * severity, in the order the set yields them.
 */
#include "base/input/editor/diagnostics/diagnostic_highlights.h"

namespace base::input::diagnostics {
namespace {

ui::Hsla color_of(DiagnosticSeverity severity, const DiagnosticColors& colors) {
  switch (severity) {
    case DiagnosticSeverity::Error:
      return colors.error;
    case DiagnosticSeverity::Warning:
      return colors.warning;
    case DiagnosticSeverity::Information:
      return colors.info;
    case DiagnosticSeverity::Hint:
      return colors.hint;
  }
  // Reached only by a value outside the four enumerators, which then takes the error color.
  return colors.error;
}

}  // namespace

std::vector<DiagnosticHighlight> diagnostic_highlights(const DiagnosticSet& set, ByteRange visible,
                                                       const DiagnosticColors& colors) {
  std::vector<DiagnosticHighlight> highlights;
  // Only a starting capacity; the vector grows past four when more entries come.
  highlights.reserve(4);
  for (const DiagnosticEntry& entry : set.entries_in(visible)) {
    highlights.push_back({entry.range, ui::UnderlineStyle{color_of(entry.diagnostic.severity, colors), 1, true}});
  }
  return highlights;
}

}  // namespace base::input::diagnostics

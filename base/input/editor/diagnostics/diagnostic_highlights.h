#pragma once

// The wavy underlines that show an editor's diagnostics in the visible text, coloured by severity.

#include <vector>

#include "base/input/editor/diagnostics/diagnostic_set.h"
#include "base/input/model/range.h"
#include "ui/style/color.h"
#include "ui/text/text_run.h"

namespace base::input::diagnostics {

// The editor style's diagnostic colours, in its order; all transparent by default.
struct DiagnosticColors {
  ui::Hsla warning;
  ui::Hsla info;
  ui::Hsla hint;
  ui::Hsla error;
};

// A diagnostic's underline over its byte range: the only part of the text's style it sets.
struct DiagnosticHighlight {
  ByteRange range;
  ui::UnderlineStyle underline;
  friend bool operator==(const DiagnosticHighlight&, const DiagnosticHighlight&) = default;
};

// A wavy 1 px underline in the severity's colour for every entry that reaches into the visible bytes, in start
// order.
std::vector<DiagnosticHighlight> diagnostic_highlights(const DiagnosticSet& set, ByteRange visible,
                                                       const DiagnosticColors& colors);

}  // namespace base::input::diagnostics

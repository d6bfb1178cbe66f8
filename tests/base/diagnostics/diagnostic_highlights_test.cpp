/*
 * Checks how a DiagnosticSet becomes underline highlights for a visible byte range. Each test
 * entry carries only a severity and a range, since the severity picks the colour from
 * DiagnosticColors and the range is passed through unclipped.
 */
#include "base/input/editor/diagnostics/diagnostic_highlights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base::input::diagnostics {
namespace {

DiagnosticEntry entry(std::size_t start, std::size_t end, DiagnosticSeverity severity) {
  Diagnostic diagnostic;
  diagnostic.severity = severity;
  return {diagnostic, {start, end}};
}

TEST(DiagnosticHighlights, WavyUnderlinesColouredBySeverity) {
  DiagnosticSet set(rope::Rope(std::string(300, 'x')));
  set.insert({entry(90, 105, DiagnosticSeverity::Error), entry(120, 130, DiagnosticSeverity::Warning),
              entry(140, 150, DiagnosticSeverity::Information), entry(160, 170, DiagnosticSeverity::Hint),
              entry(200, 210, DiagnosticSeverity::Error)});
  const DiagnosticColors colors{ui::rgb(0xFFAA00), ui::rgb(0x0000FF), ui::rgb(0x888888), ui::rgb(0xFF0000)};
  auto wavy = [](ui::Hsla color) { return ui::UnderlineStyle{color, 1, true}; };
  // The entry at 90..105 starts before the visible range but reaches into it, so it is kept whole;
  // the one at 200..210 starts at the exclusive end and is left out.
  EXPECT_EQ(diagnostic_highlights(set, {100, 200}, colors),
            (std::vector<DiagnosticHighlight>{{{90, 105}, wavy(colors.error)},
                                              {{120, 130}, wavy(colors.warning)},
                                              {{140, 150}, wavy(colors.info)},
                                              {{160, 170}, wavy(colors.hint)}}));
  // The default style leaves every underline transparent.
  for (const DiagnosticHighlight& highlight : diagnostic_highlights(set, {0, 300}, DiagnosticColors{})) {
    EXPECT_EQ(highlight.underline.color->a, 0.0f);
  }
  // Reset drops the entries along with the old text, so even the full 13 bytes of the new text
  // give no highlights.
  set.reset(rope::Rope("after an edit"));
  EXPECT_TRUE(diagnostic_highlights(set, {0, 13}, colors).empty());
}

}  // namespace
}  // namespace base::input::diagnostics

#include "src/window/document_marks.h"

#include <utility>

#include "src/analysis/result.h"
#include "src/document/syntax.h"
#include "src/spelling/spelling.h"
#include "src/text_change/text_change.h"
#include "src/text_change/text_change_marks.h"
#include "src/theme/theme.h"

namespace keldo_writer {

std::string DocumentMarks::analyze(const std::string& text, std::span<const std::string> terms,
                                   const theme::Theme& palette, bool writing_mode, ui::App& app) {
  syntax::Reread reread;
  parsed = syntax::reparse(std::move(parsed), parsed_text, text, &reread);
  parsed_text = text;
  const syntax::Document& document = parsed;
  document.update_prose_view(prose, text, reread);
  analysis::Analysis result = analyzer.analyze(text, prose, terms, std::move(findings));
  counts = result;  // the analysis' counters, without its findings
  findings = std::move(result.findings);

  std::string checked = spelling::exclude_terms(text, prose, terms);
  misspellings.clear();
  spelling_marks.clear(app);

  text_change::FindingMarks marks = text_change::finding_marks(findings, palette, writing_mode);
  sentence_marks.set(std::move(marks.sentences), app);
  word_marks.set(std::move(marks.words), app);
  removal_marks.set(std::move(marks.removals), app);
  syntax_marks.set(text_change::syntax_marks(document, palette), app);
  return checked;
}

}  // namespace keldo_writer

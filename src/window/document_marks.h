#pragma once
// DocumentMarks: what the root view lays over the document after each change: the six decoration sets in the
// editor, the analyzer that remembers each line's analysis, its findings and counts, and the misspellings with
// the pending spelling check and the suggestion for the misspelling at the caret.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/input/editor/decoration_collection.h"
#include "src/analysis/analysis.h"
#include "src/analysis/result.h"
#include "src/document/syntax.h"
#include "src/spelling/spelling.h"
#include "ui/task.h"

namespace theme {
struct Theme;
}
namespace ui {
class App;
}

namespace keldo_writer {

// The spelling card's state: the misspelt word at the caret, the checker's guesses and the word's range.
struct SpellingSuggestion {
  std::string word;
  std::vector<std::string> suggestions;  // at most five
  spelling::Misspelling range;
  bool operator==(const SpellingSuggestion&) const = default;
};

struct DocumentMarks {
  base::input::decorations::RangeDecorationCollection word_marks;
  base::input::decorations::RangeDecorationCollection sentence_marks;
  base::input::decorations::RangeDecorationCollection review_marks;
  base::input::decorations::TextDecorationCollection removal_marks;
  base::input::decorations::TextDecorationCollection syntax_marks;
  base::input::decorations::TextDecorationCollection spelling_marks;
  std::vector<spelling::Misspelling> misspellings;
  std::optional<ui::Task<void>> spelling_task;
  // The misspelling at the caret, with the checker's guesses, while the caret is in one.
  std::optional<SpellingSuggestion> spelling_suggestion;
  std::vector<analysis::Finding> findings;
  // Remembers the analysis of every line, so that a keystroke reads only the lines it changed.
  analysis::Analyzer analyzer;
  // The counters of the last analysis, shown by the footer.
  analysis::Counters counts;
  // The last analysed text and its Markdown model, from which the next text's model is made by reading again
  // only the blocks the edit reached.
  std::string parsed_text;
  syntax::Document parsed;
  std::string prose;  // its prose view

  // Analyses `text` with the writer's `terms`: the findings and counts, the finding marks (none in writing mode)
  // and the Markdown styling; the misspellings and their marks are cleared until the next spelling check answers.
  // Returns the text that check reads: the prose with the writer's terms blanked.
  std::string analyze(const std::string& text, std::span<const std::string> terms, const theme::Theme& palette,
                      bool writing_mode, ui::App& app);
};

}  // namespace keldo_writer

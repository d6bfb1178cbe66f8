#pragma once
// DocumentMarks: what the root view lays over the document after each change: the six decoration sets in the
// editor, the analyzer that remembers each line's analysis, its findings and counts (of a big change, read away
// from the UI thread: AwayReading), and the spelling marks with what of the text they no longer answer for, the
// pending spelling check and the suggestion for the misspelling at the caret.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/input/state/decoration_collection.h"
#include "base/input/state/state_event.h"
#include "lib/text/shared_ends.h"
#include "lib/text/text_buffer.h"
#include "src/analysis/analysis.h"
#include "src/analysis/result.h"
#include "src/document/syntax.h"
#include "src/spelling/spelling.h"
#include "src/spelling/unchecked.h"
#include "src/text_change/followed_marks.h"
#include "src/text_change/text_change_marks.h"
#include "ui/task.h"

namespace rope {
class Rope;
}
namespace review {
struct Issue;
}
namespace theme {
struct Theme;
}
namespace ui {
class App;
}

namespace window {

// The spelling card's state: the misspelt word at the caret, the checker's guesses and the word's range.
struct SpellingSuggestion {
  std::string word;
  std::optional<spelling::Guesses> suggestions;  // at most five; none while the checker works them out
  spelling::Misspelling range;
  bool operator==(const SpellingSuggestion&) const = default;
};

// A change that brings at least this many bytes (a paste of a long document) is read away from the UI thread, which
// meanwhile shows the text and takes keys.
inline std::atomic<std::size_t> away_reading_bytes{std::size_t{256} << 10};

// How a reading away from the UI thread runs: `run(app, work)` runs an analysis' `work` on another thread and gives
// the task that ends once it has run, `read_model` a document model's. By default on the application's background
// executor; a test holds readings back.
struct ReadingRunner {
  std::function<ui::Task<void>(ui::App&, std::function<void()>)> run;
  std::function<ui::Task<void>(ui::App&, std::function<void()>)> read_model;
};

// A big change read away from the UI thread, in two steps: first the document model of `text` changed by
// `text_edit` and its prose (`model`), which come back to the UI thread at once; then the analysis of the text and
// its prose from the one before `edit` (the analyzer and its findings are away with it from the start).
struct AwayReading {
  keldo_text::TextBuffer text;
  keldo_text::TextBuffer prose;
  keldo_text::TextEdit edit;
  bool edit_known = false;  // whether `edit` holds an edit the model's steps made
  // The model's step: the model of the text before `text_edit`, and the bytes it removed when they were few.
  bool model = false;
  document::Document parsed;
  keldo_text::TextEdit text_edit;
  std::optional<std::string> removed;
  // The styles of its syntax marks, and the marks made of the model in them.
  text_change::SyntaxStyles styles;
  std::vector<text_change::TextDecoration> syntax;
  std::vector<std::string> terms;
  analysis::Analyzer analyzer;
  analysis::Findings findings;  // the last run's, handed back to the analyzer, then this one's
  analysis::Counters counts;

  void run();
};

struct DocumentMarks {
  base::input::decorations::RangeDecorationCollection word_marks;
  base::input::decorations::RangeDecorationCollection sentence_marks;
  base::input::decorations::RangeDecorationCollection review_marks;
  base::input::decorations::TextDecorationCollection removal_marks;
  base::input::decorations::TextDecorationCollection syntax_marks;
  // The misspelt words the spelling passes found, moved by the editor with the text: the one list of them.
  base::input::decorations::TextDecorationCollection spelling_marks;
  std::optional<ui::Task<void>> spelling_task;
  // The misspelling at the caret, with the checker's guesses, while the caret is in one; and the wait for its
  // guesses, dropped with the next suggestion.
  std::optional<SpellingSuggestion> spelling_suggestion;
  std::optional<ui::Task<void>> spelling_guesses;
  // How many of the findings from the start stand in order for the search for the finding at the caret.
  std::size_t ordered_findings = 0;
  // Remembers the analysis of every line, so that a keystroke reads only the lines it changed.
  analysis::Analyzer analyzer;
  // The counters of the last analysis, shown by the footer.
  analysis::Counters counts;
  // The document's text, kept in step with the editor's by its edits, and the editor's `text_version` it is; its
  // Markdown model, from which the next text's model is made by reading again only the blocks an edit reached.
  // Both are held with room at their ends, so that a key moves only the bytes on its shorter side.
  keldo_text::TextBuffer text;
  std::uint64_t text_version = 0;
  bool followed = false;  // whether `text` was ever read
  // Counts the changes of `text`'s content: an edit that put back the very bytes it replaced does not count.
  std::uint64_t content_version = 0;
  document::Document parsed;
  keldo_text::TextBuffer prose;  // its prose view
  // The bytes the edit `follow` last made took away, when they were few: an edit of plain words in a long
  // paragraph is then moved with rather than read again.
  std::optional<std::string> removed;

  // Brings `text` to the editor's `now` at `version`: by `change`, the edit the editor reported, when it leads from
  // the version held to this one, else by reading the whole text. Returns the edit of `text`.
  keldo_text::TextEdit follow(const rope::Rope& now, std::uint64_t version,
                              const base::input::state::InputEvent::Change* change);
  // Analyses `text`, changed by `edit` since the last analysis, with the writer's `terms`: the findings and
  // counts, the finding marks (none in writing mode) and the Markdown styling; the lines the edit changed, in the
  // text or in its prose, await the next spelling pass.
  void analyze(const keldo_text::TextEdit& edit, std::span<const std::string> terms, const theme::Theme& palette,
               bool writing_mode, ui::App& app);

  // ---- a big change read away from the UI thread
  // Whether the analysis is away: the findings are then none, and the counts and the finding marks those of the
  // text before the change (the marks moved with the edits); once the model is back, it and its syntax marks
  // follow every edit.
  bool away() const { return away_ != nullptr; }
  // Whether the model is away too: the syntax marks are then those of the text before the change, moved with the
  // edits, and the spelling check waits for it.
  bool model_away() const { return away_ != nullptr && away_->model; }
  // Hands the model of `text` changed by `edit`, then its analysis with `terms`, to a reading: the reading to run.
  std::shared_ptr<AwayReading> send_away(const keldo_text::TextEdit& edit, std::span<const std::string> terms,
                                         const theme::Theme& palette);
  // While the reading is away: once the model is back, reads it and the syntax marks after `edit`, which `follow`
  // made; the rest waits for the reading to come back.
  void defer(const keldo_text::TextEdit& edit, const theme::Theme& palette, ui::App& app);
  // Takes the reading back once it has run. Of the model's step: catches the model up with the edits made since
  // and makes the syntax marks anew, and the analysis goes on (a big change made since sends the model on). Of the
  // analysis: catches up with the edits made since, then makes all finding marks anew (a big change made since in
  // turn sends the reading on). The reading to run, else none.
  std::shared_ptr<AwayReading> come_back(std::span<const std::string> terms, const theme::Theme& palette,
                                         bool writing_mode, ui::App& app);

  // ---- the spelling marks, whose set the editor holds as `held` (in the order of their starts)
  std::vector<text_change::TextDecoration> held_spelling_marks(const base::input::state::Editor& editor) const;
  const base::input::decorations::DecorationIndex<text_change::TextDecoration>& held_spelling_set(
      const base::input::state::Editor& editor) const;
  // A spelling pass under way: the lines it checks again and the terms it blanks in them.
  struct SpellingPass {
    std::vector<keldo_text::ByteRange> lines;
    std::vector<std::string> terms;
    bool whole = false;  // all of the text
  };
  // After each analysis: the marks of words that the edit changed go (the others stay as the editor moved them);
  // all are styled again in another palette.
  void mend_spelling(const base::input::state::Editor& editor, const theme::Theme& palette, ui::App& app);
  // The pass that checks again what the marks no longer answer for, with the writer's `terms` (all of the text
  // under other terms), and its parts; none when the marks answer for all of the text.
  std::optional<SpellingPass> begin_spelling(std::span<const std::string> terms, std::vector<spelling::Part>& parts);
  // Brings the marks to what `pass` found (`checked`): those of its lines are spliced in place of the marks held
  // there. True when the others may be stale (the checker's dictionaries changed since they were found): all of
  // the text then awaits the next pass.
  bool end_spelling(const SpellingPass& pass, spelling::Checked checked, const base::input::state::Editor& editor,
                    ui::App& app);
  // The checker accepts `word` from now on: its marks go at once, and the lines of every mark await the next pass
  // (only a word marked can be accepted now), under the dictionaries' new state.
  void learned_spelling(std::string_view word, std::span<const text_change::TextDecoration> held, ui::App& app);
  // Whether the last pass answers for `range` of the text: no change since has met it.
  bool spelling_checked(keldo_text::ByteRange range) const { return !unchecked_spelling_.meets(range); }
  // The index of the innermost finding holding `caret`, as `window::finding_at` finds it.
  std::optional<std::size_t> finding_at(std::uint64_t caret) const;
  // The findings of the last analysis, as they stand in the text: how many, the `k`th, and a copy of them all.
  std::size_t finding_count() const { return findings_.size(); }
  analysis::Finding finding(std::size_t k) const;
  analysis::Findings findings() const;
  // Drops the review's `issues` that a finding covers (`review::drop_covered`).
  void drop_covered(std::vector<review::Issue>& issues) const;

 private:
  // Brings the syntax marks to `parsed`, whose spans `reread` says were read again: the marks of the spans before
  // and after them, which the editor moved with its edits, are kept; all are made anew when the palette changed.
  void mark_syntax(const document::Reread& reread, const theme::Theme& palette, ui::App& app);
  // Makes all syntax marks anew from `parsed`.
  void remark_syntax(const theme::Theme& palette, ui::App& app);
  // The model's step come back: the analysis to run, or the model's step again.
  std::shared_ptr<AwayReading> model_back(const theme::Theme& palette, ui::App& app);
  // Brings the sentence, word and removal marks to `findings`, making only those of the findings that changed.
  void mark_findings(const theme::Theme& palette, bool writing_mode, ui::App& app);
  // Brings `ordered_findings` to `findings`, looking at only those the analyzer changed when it can.
  void order_findings();
  // The model and prose of `text`, changed by `edit` since they were read; the spans read again. Returns the edit
  // of the text and its prose, which awaits the next spelling pass.
  keldo_text::TextEdit read(const keldo_text::TextEdit& edit, document::Reread& reread);
  // The reading away, and the edits of the text and its prose made since it left, each with the bytes it brought
  // (while the model is away, of the text alone, with the bytes it removed when they were few).
  struct Deferred {
    keldo_text::TextEdit edit;
    std::string text;
    std::string prose;
    std::optional<std::string> removed;
  };
  std::shared_ptr<AwayReading> away_;
  std::vector<Deferred> deferred_;
  text_change::FollowedMarks followed_marks_;
  // The last analysis' findings, some held apart from their places as `findings_moved_` says: a keystroke touches
  // only those between its place and the last one's.
  analysis::Findings findings_;
  analysis::FindingsMoved findings_moved_;
  // The edit of the last analysis, until `mend_spelling` has dropped the marks it reached; what of the text the
  // spelling marks no longer answer for; the terms, the style and the state of the checker's dictionaries they were
  // made under (none: the next pass's is taken, as after a word learned here).
  std::optional<keldo_text::TextEdit> spelling_edit_;
  spelling::Unchecked unchecked_spelling_;
  std::vector<std::string> spelling_terms_;
  std::optional<ui::HighlightStyle> spelling_style_;
  std::optional<std::uint64_t> spelling_dictionary_;
  // The styles the syntax marks were made with; none before the first marks.
  std::optional<text_change::SyntaxStyles> syntax_styles_;
  // Whether the lines' own findings of the last analysis all stood in order.
  bool lines_ordered_ = false;
};

}  // namespace window

#include "src/window/document_marks.h"

#include <malloc.h>

#include <algorithm>
#include <utility>

#include "lib/rope/rope.h"

#include "src/analysis/result.h"
#include "src/document/syntax.h"
#include "src/review/covered.h"
#include "src/spelling/spelling.h"
#include "src/text_change/text_change.h"
#include "src/theme/theme.h"
#include "src/window/card_at_caret.h"

namespace window {

keldo_text::TextEdit DocumentMarks::follow(const rope::Rope& now, std::uint64_t version,
                                           const base::input::state::InputEvent::Change* change) {
  const std::size_t size = text.size();
  removed.reset();
  if (followed && version == text_version) return {size, size, size};
  if (followed && change != nullptr && change->base_version == text_version && change->text_version == version) {
    const keldo_text::ByteRange replaced = change->replaced;
    const std::size_t start = replaced.start;
    if (start <= replaced.end && replaced.end <= size &&
        size - (replaced.end - start) + change->new_length == now.len()) {
      std::string inserted = now.slice(start, start + change->new_length);
      const std::string_view was = text.view().substr(start, replaced.end - start);
      if (was != inserted) ++content_version;
      constexpr std::size_t FEW = 64;
      if (was.size() <= FEW) removed = std::string(was);
      text.replace(start, replaced.end - start, inserted);
      text_version = version;
      return {start, replaced.end, start + change->new_length};
    }
  }
  std::string read = now.to_string();
  if (!followed || read != text.view()) ++content_version;
  text = keldo_text::TextBuffer(read);
  text_version = version;
  followed = true;
  return {0, size, text.size()};
}

namespace {

// One edit that does what `first` and then `second` did.
keldo_text::TextEdit joined(const keldo_text::TextEdit& first, const keldo_text::TextEdit& second) {
  const std::size_t end = std::max(first.end, second.old_end);  // in the text between the two
  return {std::min(first.start, second.start), end - first.end + first.old_end, end - second.old_end + second.end};
}

// Edits a few bytes apart are analysed together: typing is one edit a key.
constexpr std::size_t JOINED_SLACK = 64;

// Brings `parsed` and its `prose` to `text`, changed by `edit` (which took away `removed`, when known): the spans
// read again in `reread`; returns the edit of the text and its prose.
keldo_text::TextEdit reread_model(document::Document& parsed, keldo_text::TextBuffer& prose, std::string_view text,
                                  const keldo_text::TextEdit& edit, const std::optional<std::string>& removed,
                                  document::Reread& reread) {
  parsed = document::reparse(std::move(parsed), edit, text, &reread,
                             removed ? std::optional<std::string_view>(*removed) : std::nullopt);
  return keldo_text::covering(edit, parsed.update_prose_view(prose, text, reread));
}

}  // namespace

void AwayReading::run() {
  if (model) {
    document::Reread reread;
    const keldo_text::TextEdit changed = reread_model(parsed, prose, text.view(), text_edit, removed, reread);
    edit = edit_known ? joined(edit, changed) : changed;
    edit_known = true;
    syntax = text_change::syntax_marks(parsed.spans.settled(), styles);
    // The thread goes on to other work, and the next big reading may run on another: what this one read with is
    // let go.
    document::free_reading_memory();
    return;
  }
  analysis::Analysis result = analyzer.analyze(text.view(), prose.view(), terms, std::move(findings), edit);
  counts = result;
  findings = std::move(result.findings);
}

keldo_text::TextEdit DocumentMarks::read(const keldo_text::TextEdit& edit, document::Reread& reread) {
  if (removed && removed->size() != edit.old_end - edit.start) removed.reset();
  const keldo_text::TextEdit changed = reread_model(parsed, prose, text.view(), edit, removed, reread);
  unchecked_spelling_.edit(changed);
  spelling_edit_ = edit;
  return changed;
}

void DocumentMarks::analyze(const keldo_text::TextEdit& edit, std::span<const std::string> terms,
                            const theme::Theme& palette, bool writing_mode, ui::App& app) {
  document::Reread reread;
  const keldo_text::TextEdit changed = read(edit, reread);
  analysis::Analysis result =
      analyzer.analyze_held(text.view(), prose.view(), terms, std::move(findings_), findings_moved_, changed);
  counts = result;  // the analysis' counters, without its findings
  findings_ = std::move(result.findings);
  findings_moved_ = result.moved;
  order_findings();

  mark_findings(palette, writing_mode, app);
  mark_syntax(reread, palette, app);
}

std::shared_ptr<AwayReading> DocumentMarks::send_away(const keldo_text::TextEdit& edit,
                                                      std::span<const std::string> terms, const theme::Theme& palette) {
  auto reading = std::make_shared<AwayReading>();
  reading->styles = text_change::syntax_styles(palette);
  reading->text = text;
  reading->prose = std::move(prose);
  reading->model = true;
  reading->parsed = std::move(parsed);
  reading->text_edit = edit;
  reading->removed = std::move(removed);
  unchecked_spelling_.edit(edit);
  spelling_edit_ = edit;
  reading->terms.assign(terms.begin(), terms.end());
  reading->analyzer = std::exchange(analyzer, {});
  // The reading runs on settled findings: none held apart.
  findings_moved_.settle(findings_);
  findings_moved_ = {};
  reading->findings = std::exchange(findings_, {});
  ordered_findings = 0;
  lines_ordered_ = false;
  away_ = reading;
  return reading;
}

void DocumentMarks::defer(const keldo_text::TextEdit& edit, const theme::Theme& palette, ui::App& app) {
  if (model_away()) {
    // The model catches up with it when it comes back; the spelling marks it reached go meanwhile.
    unchecked_spelling_.edit(edit);
    spelling_edit_ = edit;
    if (edit.changes_nothing()) return;
    deferred_.push_back(
        {edit, std::string(text.view().substr(edit.start, edit.end - edit.start)), {}, std::move(removed)});
    return;
  }
  document::Reread reread;
  const keldo_text::TextEdit changed = read(edit, reread);
  mark_syntax(reread, palette, app);  // in the palette of the moment, also when nothing changed
  if (changed.changes_nothing()) return;
  const auto bytes = [&](const keldo_text::TextBuffer& of) {
    return std::string(of.view().substr(changed.start, changed.end - changed.start));
  };
  deferred_.push_back({changed, bytes(text), bytes(prose), {}});
}

std::shared_ptr<AwayReading> DocumentMarks::model_back(const theme::Theme& palette, ui::App& app) {
  std::shared_ptr<AwayReading> reading = away_;
  parsed = std::move(reading->parsed);
  prose = std::move(reading->prose);
  const std::vector<Deferred> since = std::exchange(deferred_, {});
  for (std::size_t k = 0; k < since.size(); ++k) {
    const Deferred& deferred = since[k];
    const keldo_text::TextEdit& e = deferred.edit;
    reading->text.replace(e.start, e.old_end - e.start, deferred.text);
    if (e.end - e.start >= away_reading_bytes) {
      // A big change made while the model was away: the rest are read with it, away again.
      reading->text_edit = e;
      for (++k; k < since.size(); ++k) {
        const keldo_text::TextEdit& next = since[k].edit;
        reading->text.replace(next.start, next.old_end - next.start, since[k].text);
        reading->text_edit = joined(reading->text_edit, next);
      }
      reading->removed.reset();
      reading->parsed = std::move(parsed);
      reading->prose = std::move(prose);
      return reading;
    }
    document::Reread reread;
    reading->edit =
        joined(reading->edit, reread_model(parsed, prose, reading->text.view(), e, deferred.removed, reread));
  }
  // The model and prose stand for `text` now: what the spelling marks answer for and the syntax marks follow it,
  // and the analysis goes on from the text it last read.
  unchecked_spelling_.add({reading->edit.start, reading->edit.end});
  // The marks made away stand for this model when no key came meanwhile and the palette stayed.
  if (since.empty() && reading->styles == text_change::syntax_styles(palette)) {
    syntax_marks.set(std::move(reading->syntax), app);
    syntax_styles_ = std::move(reading->styles);
  } else {
    remark_syntax(palette, app);
  }
  reading->syntax = {};
  reading->prose = prose;
  reading->model = false;
  return reading;
}

std::shared_ptr<AwayReading> DocumentMarks::come_back(std::span<const std::string> terms, const theme::Theme& palette,
                                                      bool writing_mode, ui::App& app) {
  if (model_away()) return model_back(palette, app);
  std::shared_ptr<AwayReading> reading = std::exchange(away_, nullptr);
  // The reading's text and prose are brought through the edits made since, as they are analysed.
  const std::vector<Deferred> since = std::exchange(deferred_, {});
  const auto make = [&](const Deferred& deferred) {
    const keldo_text::TextEdit& e = deferred.edit;
    reading->text.replace(e.start, e.old_end - e.start, deferred.text);
    reading->prose.replace(e.start, e.old_end - e.start, deferred.prose);
  };
  bool again = !std::ranges::equal(terms, reading->terms);
  reading->terms.assign(terms.begin(), terms.end());
  for (std::size_t k = 0; k < since.size();) {
    keldo_text::TextEdit group = since[k].edit;
    make(since[k]);
    for (++k; k < since.size(); ++k) {
      const keldo_text::TextEdit& e = since[k].edit;
      const keldo_text::TextEdit both = joined(group, e);
      if (both.end - both.start > (group.end - group.start) + (e.end - e.start) + JOINED_SLACK) break;
      make(since[k]);
      group = both;
    }
    reading->edit = group;
    if (group.end - group.start >= away_reading_bytes) {
      // A big change made while the reading was away: the rest are read with it, away again.
      for (; k < since.size(); ++k) {
        make(since[k]);
        reading->edit = joined(reading->edit, since[k].edit);
      }
      away_ = reading;
      return reading;
    }
    reading->run();
    again = false;
  }
  if (again) {  // the terms changed while it was away
    reading->edit = {text.size(), text.size(), text.size()};
    reading->run();
  }
  analyzer = std::move(reading->analyzer);
  findings_ = std::move(reading->findings);
  findings_moved_ = {};
  counts = reading->counts;
  order_findings();
  // The reading's copies of the text and prose are done with, and what its threads read with lies freed in their
  // arenas, out of reach of the marks made next on this thread: both go back to the system first.
  reading->text = {};
  reading->prose = {};
  malloc_trim(0);
  // The sets hold the marks of the text before the reading, moved by the edits since: all are made anew.
  followed_marks_.forget();
  mark_findings(palette, writing_mode, app);
  return nullptr;
}

void DocumentMarks::order_findings() {
  const analysis::FindingsChange& change = analyzer.change();
  const std::size_t lines = change.lines;
  // The findings the analyzer kept at either end stand as they stood (those at the end moved with the text): only
  // those between, and where they meet the kept ones, are looked at.
  if (lines_ordered_ && change.known && lines <= findings_.size() && change.front + change.back <= lines) {
    const std::size_t checked = std::min(lines - change.back + 1, lines);
    const std::size_t reach = ordered_reach(findings_, change.front, checked, findings_moved_);
    ordered_findings = reach == checked ? lines : reach;
  } else {
    ordered_findings = ordered_reach(findings_, 0, findings_.size(), findings_moved_);
  }
  lines_ordered_ = ordered_findings >= lines;
}

std::optional<std::size_t> DocumentMarks::finding_at(std::uint64_t caret) const {
  return window::finding_at(findings_, ordered_findings, caret, findings_moved_);
}

analysis::Finding DocumentMarks::finding(std::size_t k) const { return findings_moved_.placed(findings_, k); }

void DocumentMarks::drop_covered(std::vector<review::Issue>& issues) const {
  review::drop_covered(issues, findings_, findings_moved_);
}

analysis::Findings DocumentMarks::findings() const {
  analysis::Findings all = findings_;
  analysis::FindingsMoved(findings_moved_).settle(all);
  return all;
}

namespace {

// Hands a list of marks to its set: whole, or spliced into the marks the set holds. False when the set does not
// hold the marks to keep.
template <class Decoration>
bool apply(const base::input::decorations::DecorationCollectionHandle<Decoration>& set,
           text_change::MarkSplice<Decoration> splice, ui::App& app) {
  if (splice.whole) {
    set.set(std::move(splice.middle), app);
    return true;
  }
  return set.splice(splice.keep_front, splice.keep_back, std::move(splice.middle), app);
}

}  // namespace

void DocumentMarks::mark_findings(const theme::Theme& palette, bool writing_mode, ui::App& app) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    text_change::FindingMarkSplices marks = followed_marks_.follow(
        findings_, analyzer.change(), text.view(), prose.view(), palette, writing_mode, findings_moved_);
    const bool sentences = apply(sentence_marks, std::move(marks.sentences), app);
    const bool words = apply(word_marks, std::move(marks.words), app);
    const bool removals = apply(removal_marks, std::move(marks.removals), app);
    if (sentences && words && removals) return;
    followed_marks_.forget();  // the sets no longer hold the marks last made: all are made again
  }
}

void DocumentMarks::mark_syntax(const document::Reread& reread, const theme::Theme& palette, ui::App& app) {
  const document::MovedList<document::Span>& spans = parsed.spans;
  // The spans are grouped by top-level block in the text's order, and those read again are the blocks' from
  // `reread.start` to `reread.end`, or none when only the model's text moved.
  const auto first_from = [&](std::size_t at) {
    return static_cast<std::size_t>(
        std::ranges::partition_point(spans, [at](const document::Span& span) { return span.start < at; }) -
        spans.begin());
  };
  const std::size_t first = first_from(reread.start);
  const std::size_t last = std::max(first, first_from(reread.end));
  text_change::SyntaxStyles styles = text_change::syntax_styles(palette);
  // A block read again mostly yields the spans it had, moved with the edit as the editor moved their marks: only
  // the marks of the spans that differ from those held are made.
  const auto same = [&](std::size_t i, const text_change::TextDecoration& held) {
    return text_change::is_syntax_mark(held, spans[first + i], styles);
  };
  const auto make = [&](std::size_t i) { return text_change::syntax_mark(spans[first + i], styles); };
  if (syntax_styles_ == styles && syntax_marks.splice_made(first, spans.size() - last, last - first, same, make, app)) {
    // A span outside them that ended where the bytes read again start took them in where the editor left its
    // mark out of them (text typed at a quote's end): such a mark is made again. Each span lies in its top-level
    // block, so only those of the blocks that end there or later, before the bytes read again, can; every span
    // after those bytes ends past them.
    const document::MovedList<document::Range>& blocks = parsed.blocks;
    const auto block =
        std::ranges::partition_point(blocks, [&](const document::Range& range) { return range.end < reread.start; });
    const std::size_t before = block == blocks.end() ? first : std::min(first, first_from((*block).start));
    bool held = true;
    for (std::size_t i = before; held && i < first; ++i) {
      if (spans.end(i) < reread.start || spans.end(i) > reread.end) continue;
      const auto same_span = [&](std::size_t, const text_change::TextDecoration& mark) {
        return text_change::is_syntax_mark(mark, spans[i], styles);
      };
      const auto make_span = [&](std::size_t) { return text_change::syntax_mark(spans[i], styles); };
      held = syntax_marks.splice_made(i, spans.size() - i - 1, 1, same_span, make_span, app);
    }
    if (held) return;
  }
  remark_syntax(palette, app);
}

void DocumentMarks::remark_syntax(const theme::Theme& palette, ui::App& app) {
  text_change::SyntaxStyles styles = text_change::syntax_styles(palette);
  syntax_marks.set(text_change::syntax_marks(parsed.spans.settled(), styles), app);
  syntax_styles_ = std::move(styles);
}

const base::input::decorations::DecorationIndex<text_change::TextDecoration>& DocumentMarks::held_spelling_set(
    const base::input::state::Editor& editor) const {
  static const base::input::decorations::DecorationIndex<text_change::TextDecoration> NONE;
  const auto* held = editor.extras.text_decorations.find(spelling_marks.id());
  return held == nullptr ? NONE : held->entries;
}

std::vector<text_change::TextDecoration> DocumentMarks::held_spelling_marks(
    const base::input::state::Editor& editor) const {
  return held_spelling_set(editor).to_vector();
}

void DocumentMarks::mend_spelling(const base::input::state::Editor& editor, const theme::Theme& palette, ui::App& app) {
  // Read where they stand in the editor's chunks: a key takes out none of the marks it does not reach.
  const auto& held_set = held_spelling_set(editor);
  const std::size_t count = held_set.size();
  const std::optional<keldo_text::TextEdit> edit = std::exchange(spelling_edit_, std::nullopt);
  std::pair<std::size_t, std::size_t> reached{count, count};
  if (edit && !edit->changes_nothing()) {
    reached = text_change::spelling_marks_reaching(held_set, {edit->start, edit->end});
  }
  const auto [first, last] = reached;
  ui::HighlightStyle style = text_change::spelling_style(palette);
  if (spelling_style_ == style) {
    if (first < last) (void)spelling_marks.splice(first, count - last, {}, app);
    return;
  }
  const std::vector<text_change::TextDecoration> held = held_set.to_vector();
  std::vector<text_change::TextDecoration> restyled(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(first));
  restyled.insert(restyled.end(), held.begin() + static_cast<std::ptrdiff_t>(last), held.end());
  for (text_change::TextDecoration& mark : restyled) mark.style = style;
  spelling_marks.set(std::move(restyled), app);
  spelling_style_ = std::move(style);
}

std::optional<DocumentMarks::SpellingPass> DocumentMarks::begin_spelling(std::span<const std::string> terms,
                                                                         std::vector<spelling::Part>& parts) {
  if (model_away()) return std::nullopt;  // the prose is the model's: the pass follows the model's coming back
  if (!std::ranges::equal(terms, spelling_terms_) || !spelling::terms_blank_by_line(terms)) unchecked_spelling_.all();
  if (unchecked_spelling_.empty()) return std::nullopt;
  SpellingPass pass{
      unchecked_spelling_.lines(text.view()), {terms.begin(), terms.end()}, unchecked_spelling_.holds_all()};
  parts.clear();
  parts.reserve(pass.lines.size());
  for (const keldo_text::ByteRange& line : pass.lines) {
    parts.push_back(spelling::part(text.view(), prose.view(), terms, line));
  }
  return pass;
}

bool DocumentMarks::end_spelling(const SpellingPass& pass, spelling::Checked checked,
                                 const base::input::state::Editor& editor, ui::App& app) {
  const auto& held = held_spelling_set(editor);
  const ui::HighlightStyle style = spelling_style_.value_or(ui::HighlightStyle{});
  bool fits = true;
  // The set moves on with each splice: `held` is read only to make them.
  for (text_change::SpellingSplice& splice :
       text_change::spelling_splices(held, pass.lines, checked.misspellings, style)) {
    fits = fits && spelling_marks.splice(splice.keep_front, splice.keep_back, std::move(splice.middle), app);
  }
  unchecked_spelling_.clear();
  spelling_terms_ = pass.terms;
  if (pass.lines.empty()) return false;  // nothing was asked
  // The marks kept stand beside those found only under the same dictionaries; none are kept after a whole pass,
  // and after a word learned here the new state is taken.
  const bool same =
      checked.dictionary && (pass.whole || !spelling_dictionary_ || checked.dictionary == spelling_dictionary_);
  if (fits && same) {
    spelling_dictionary_ = checked.dictionary;
    return false;
  }
  // Marks found under other dictionaries, or a set that no longer held what the splices were made from.
  unchecked_spelling_.all();
  spelling_dictionary_.reset();
  return true;
}

void DocumentMarks::learned_spelling(std::string_view word, std::span<const text_change::TextDecoration> held,
                                     ui::App& app) {
  std::vector<text_change::TextDecoration> kept;
  kept.reserve(held.size());
  for (const text_change::TextDecoration& mark : held) {
    unchecked_spelling_.add(mark.range);
    const keldo_text::ByteRange r = mark.range;
    if (r.end > text.size() || text.view().substr(r.start, r.end - r.start) != word) kept.push_back(mark);
  }
  if (kept.size() != held.size()) spelling_marks.set(std::move(kept), app);
  spelling_dictionary_.reset();
}

}  // namespace window

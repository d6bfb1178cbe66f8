/*
 * Carries an input's row layout and, for the code editor, keeps a pluggable highlighter, the
 * tracked auto-closed pairs and the fold candidates in step with edits. An edit first goes through
 * ensure_highlighter, which fills the shared cell from the factory and marks it stale; a driven
 * edit is then passed on to the highlighter. While the cell is stale, refresh_highlighter hands
 * over the whole text and replaces the fold candidates, after which merge_fold_candidates covers
 * the edited lines. Pair tracking is separate: it needs the edit's range in the old text. Layouts
 * other than the code editor fall through these operations with an empty or zero result.
 */
#include "base/input/state/layout_mode.h"

#include <algorithm>
#include <limits>

#include "ui/panic.h"

namespace base::input::mode {

HighlighterCell::Borrow::Borrow(HighlighterCell& cell) : cell_(cell) {
  // The flag stays set until this Borrow is destroyed, so a caller has to let one borrow end
  // before it calls anything that borrows the same cell.
  if (cell_.borrowed_) ui::panic("the syntax highlighter was borrowed while it was already in use");
  cell_.borrowed_ = true;
}

std::vector<ui::Highlight> SyntaxHighlighter::highlights(std::size_t start, std::size_t end, const rope::Rope&,
                                                         const highlighting::HighlightStyleResolver&) {
  // One unstyled highlight over start..end already meets the rule that highlights cover the range
  // without gaps.
  return {ui::Highlight{start, end, {}}};
}

bool ensure_highlighter(HighlighterCell& cell, const HighlighterFactory* factory, std::string_view language_name) {
  auto highlighter = cell.borrow_mut();
  // An empty std::function throws when called, so both the pointer and the function are tested. A
  // factory that returns null leaves the cell empty: the result is false and the next edit asks
  // the factory again.
  if (factory != nullptr && *factory && *highlighter == nullptr) {
    *highlighter = (*factory)(language_name);
    // Marked on creation because the flag may have been cleared for an earlier highlighter;
    // without it the new one would not be given the whole text.
    cell.mark_stale();
  }
  return *highlighter != nullptr;
}

LayoutMode LayoutMode::code_editor(language::EditorLanguage language) {
  CodeEditor editor;
  editor.language = std::move(language);
  return LayoutMode(std::move(editor));
}

indent::TabSize LayoutMode::tab_size() const {
  if (const auto* plain = std::get_if<Plain>(&kind_)) return plain->tab_size;
  if (const auto* editor = code_editor()) return editor->tab_size;
  return indent::TabSize{};
}

std::shared_ptr<const language_config::LanguageConfig> LayoutMode::language_config() const {
  const CodeEditor* editor = code_editor();
  if (editor == nullptr) return nullptr;
  return editor->language.languages.settings().resolve(editor->language.name.view());
}

std::uint8_t LayoutMode::syntax_context_at(const rope::Rope& text, std::size_t offset) const {
  const CodeEditor* editor = code_editor();
  if (editor == nullptr) return 0;
  const std::shared_ptr<const language::LanguageProvider> provider = editor->language.languages.settings().provider;
  language::SyntaxContextCache& cache = *editor->language.syntax_cache;
  // The context provider is looked up again just when the registry's provider has changed, not for
  // each offset. The cache sits behind a pointer, which is why this const method can fill it.
  if (cache.provider != provider) {
    cache.provider = provider;
    cache.context_provider =
        provider ? provider->syntax_context_provider(provider->language_name(editor->language.name.view()).view())
                 : nullptr;
  }
  // This copy of the pointer keeps the context provider alive through the call, even if the cache
  // is refilled meanwhile.
  const std::shared_ptr<const language::SyntaxContextProvider> contexts = cache.context_provider;
  return contexts ? contexts->context_at(text, offset) : 0;
}

void LayoutMode::update_auto_grow(const display_map::DisplayMap& display_map) {
  if (auto* grow = std::get_if<AutoGrow>(&kind_)) {
    // std::clamp requires its lower bound not to exceed the upper. With min_rows 3 and max_rows 1
    // the upper bound is raised to 3, so the result is 3 rows.
    grow->rows =
        std::clamp(display_map.wrapper().row_count(), grow->min_rows, std::max(grow->min_rows, grow->max_rows));
  }
}

void LayoutMode::track_auto_closed_pair(std::size_t opener_start, std::size_t opener_end, std::size_t closer_start,
                                        std::size_t closer_end) {
  if (CodeEditor* editor = code_editor()) {
    editor->auto_closed_pairs.push_back({opener_start, opener_end, closer_start, closer_end});
  }
}

namespace {

// Moves an offset by a signed amount and saturates at both ends instead of wrapping round: 2
// shifted by -3 gives 0.
std::size_t shifted(std::size_t offset, long long delta) {
  if (delta < 0) {
    const auto back = static_cast<unsigned long long>(-delta);
    return offset > back ? offset - static_cast<std::size_t>(back) : 0;
  }
  const auto ahead = static_cast<std::size_t>(delta);
  return offset > std::numeric_limits<std::size_t>::max() - ahead ? std::numeric_limits<std::size_t>::max()
                                                                  : offset + ahead;
}

}  // namespace

// Sorts each pair by where the edit lies. Take an opener at 4..5 and a closer at 5..6: inserting
// one byte at 4 moves both, giving 5..6 and 6..7; inserting it at 5 moves the closer alone, to
// 6..7; inserting it at 6 or later changes nothing; replacing 4..5 drops the pair.
void LayoutMode::adjust_auto_closed_pair(ByteRange range, std::size_t inserted_len) {
  CodeEditor* editor = code_editor();
  if (editor == nullptr) return;
  const std::size_t removed = range.end > range.start ? range.end - range.start : 0;
  // Signed, as an edit may shorten the text: replacing five bytes with two gives -3.
  const long long delta = static_cast<long long>(inserted_len) - static_cast<long long>(removed);
  std::vector<auto_close::AutoClosedPair> kept;
  kept.reserve(editor->auto_closed_pairs.size());
  for (auto_close::AutoClosedPair pair : editor->auto_closed_pairs) {
    if (range.end <= pair.opener_start) {
      pair.opener_start = shifted(pair.opener_start, delta);
      pair.opener_end = shifted(pair.opener_end, delta);
      pair.closer_start = shifted(pair.closer_start, delta);
      pair.closer_end = shifted(pair.closer_end, delta);
    } else if (range.start >= pair.opener_end && range.end <= pair.closer_start) {
      pair.closer_start = shifted(pair.closer_start, delta);
      pair.closer_end = shifted(pair.closer_end, delta);
    } else if (range.start < pair.closer_end) {
      continue;  // the edit touches the opener or the closer
    }
    kept.push_back(pair);
  }
  editor->auto_closed_pairs = std::move(kept);
}

const std::vector<auto_close::AutoClosedPair>& LayoutMode::auto_closed_pairs() const {
  // The function returns a reference, so the empty list must outlive the call.
  static const std::vector<auto_close::AutoClosedPair> none;
  const CodeEditor* editor = code_editor();
  return editor ? editor->auto_closed_pairs : none;
}

void LayoutMode::update_highlighter(const HighlighterEditRequest& request, bool drive, ui::Window& window,
                                    ui::App& app) {
  CodeEditor* editor = code_editor();
  if (editor == nullptr) return;
  // Creation comes before the test of `drive`, so an input that does not drive its highlighter
  // still gets one. The borrow taken inside ends on return, which leaves the cell free for the
  // borrow below.
  if (!ensure_highlighter(*editor->highlighter, editor->highlighter_factory.get(), editor->language.name.view()))
    return;
  if (!drive) return;
  const rope_ext::InputEdit edit =
      replacement_input_edit(request.old_text, request.new_text, request.range, request.inserted);
  auto highlighter = editor->highlighter->borrow_mut();
  if (*highlighter) (*highlighter)->update(edit, request.new_text, editor->folding, window, app);
}

void LayoutMode::update_highlighter_batch(const std::vector<std::pair<rope_ext::InputEdit, rope::Rope>>& edits,
                                          bool drive, ui::Window& window, ui::App& app) {
  CodeEditor* editor = code_editor();
  // An empty batch returns before a highlighter is created.
  if (editor == nullptr || edits.empty()) return;
  if (!ensure_highlighter(*editor->highlighter, editor->highlighter_factory.get(), editor->language.name.view()))
    return;
  if (!drive) return;
  auto highlighter = editor->highlighter->borrow_mut();
  if (*highlighter) (*highlighter)->update_batch(edits, editor->folding, window, app);
}

void LayoutMode::reset_highlighter() {
  if (CodeEditor* editor = code_editor()) editor->highlighter->borrow_mut()->reset();
}

void LayoutMode::merge_fold_candidates(display_map::DisplayMap& display_map, const rope::Rope& text, std::size_t start,
                                       std::size_t inserted_len) {
  CodeEditor* editor = code_editor();
  if (editor == nullptr || !editor->folding || !editor->highlighter->has_highlighter()) return;
  // Both ends are kept within the new text: start 90 with 20 inserted bytes in a text of 100 gives
  // 90..100. A pure deletion gives an empty range, and the merge then covers the one row it lies
  // in.
  start = std::min(start, text.len());
  const std::size_t end = std::min(start + inserted_len, text.len());
  std::vector<display_map::LineRange> ranges =
      (*editor->highlighter->borrow_mut())->fold_candidates_in(start, end, text);
  display_map.fold_map().merge_candidates_for_edit(text.offset_to_point(start).row, text.offset_to_point(end).row,
                                                   std::move(ranges));
}

void LayoutMode::refresh_highlighter(display_map::DisplayMap& display_map, const rope::Rope& text, ui::Window& window,
                                     ui::App& app) {
  CodeEditor* editor = code_editor();
  // needs_refresh is false for an empty cell, so the highlighter can be used below without a null
  // test.
  if (editor == nullptr || !editor->highlighter->needs_refresh()) return;
  {
    // The inner scope ends the borrow before the folds are refreshed. The update comes first, so
    // that the fold candidates are asked of a highlighter that has this text.
    auto highlighter = editor->highlighter->borrow_mut();
    (*highlighter)->update(std::nullopt, text, editor->folding, window, app);
    if (editor->folding) display_map.fold_map().set_candidates((*highlighter)->fold_candidates_in(0, text.len(), text));
  }
  editor->highlighter->mark_refreshed();
  if (editor->folding) display_map.refresh_folds();
}

}  // namespace base::input::mode

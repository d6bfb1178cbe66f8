#pragma once

// How many rows an input shows and, for the document editor, the language machinery that travels with the layout:
// the language and its configuration, the syntax context, the syntax highlighter, the feature switches and the
// closers that auto-closing inserted.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/input/editor/diagnostics/diagnostic_set.h"
#include "base/input/editor/display_map/display_map.h"
#include "base/input/editor/display_map/fold_map.h"
#include "base/input/editor/indent.h"
#include "base/input/editor/language.h"
#include "base/input/model/auto_close.h"
#include "base/input/model/range.h"
#include "base/input/model/replacement_input_edit.h"
#include "lib/rope/rope.h"
#include "ui/text/highlight.h"

namespace ui {
class App;
class Window;
}  // namespace ui

namespace base::input::highlighting {
class HighlightStyleResolver;
}

namespace base::input::mode {

// A syntax highlighter an owner plugs into the document editor. It receives every edit with byte offsets and
// row/column points, so it can reparse only what changed.
class SyntaxHighlighter {
 public:
  virtual ~SyntaxHighlighter() = default;
  // One edit, with the text after it; no edit when the highlighter is to take the whole text anew.
  virtual void update(std::optional<rope_ext::InputEdit> edit, const rope::Rope& text, bool folding, ui::Window& window,
                      ui::App& app) = 0;
  // The edits of one batch in the order they were applied, each with the text right after it.
  virtual void update_batch(const std::vector<std::pair<rope_ext::InputEdit, rope::Rope>>& edits, bool folding,
                            ui::Window& window, ui::App& app) = 0;
  // The foldable line ranges that start inside start..end of the text.
  virtual std::vector<display_map::LineRange> fold_candidates_in(std::size_t start, std::size_t end,
                                                                 const rope::Rope& text) = 0;
  // The highlights of start..end (whole lines) of the text, sorted by start and covering the range without gaps:
  // the frame's runs follow them byte for byte. A highlighter that styles nothing leaves this as it is.
  virtual std::vector<ui::Highlight> highlights(std::size_t start, std::size_t end, const rope::Rope& text,
                                                const highlighting::HighlightStyleResolver& styles);
};

using HighlighterFactory = std::function<std::unique_ptr<SyntaxHighlighter>(std::string_view language_name)>;

// The single-threaded shared home of a layout's highlighter. Borrowing it twice at once is a programming error
// (a highlighter call that edits the same input again) and stops the program.
class HighlighterCell {
 public:
  class Borrow {
   public:
    explicit Borrow(HighlighterCell& cell);
    ~Borrow() { cell_.borrowed_ = false; }
    Borrow(const Borrow&) = delete;
    Borrow& operator=(const Borrow&) = delete;
    std::unique_ptr<SyntaxHighlighter>& operator*() { return cell_.highlighter_; }
    std::unique_ptr<SyntaxHighlighter>* operator->() { return &cell_.highlighter_; }

   private:
    HighlighterCell& cell_;
  };

  Borrow borrow_mut() { return Borrow(*this); }
  bool has_highlighter() const { return highlighter_ != nullptr; }
  // A highlighter new to the cell has not yet been given the whole text, nor asked for all its folds.
  bool needs_refresh() const { return highlighter_ != nullptr && stale_; }
  void mark_stale() { stale_ = true; }
  void mark_refreshed() { stale_ = false; }

 private:
  std::unique_ptr<SyntaxHighlighter> highlighter_;
  bool borrowed_ = false;
  bool stale_ = true;
};

// One replacement as the highlighter is told of it: the edited range of the old text, both texts and the
// inserted text.
struct HighlighterEditRequest {
  ByteRange range;
  rope::Rope old_text;
  rope::Rope new_text;
  std::string inserted;
};

// Creates the highlighter when the cell holds none and a factory is given. Result: whether one exists now.
bool ensure_highlighter(HighlighterCell& cell, const HighlighterFactory* factory, std::string_view language_name);

// A one-row (or fixed-row) field.
struct Plain {
  std::size_t rows = 1;
  indent::TabSize tab_size{};
};

// A text area whose row count follows its text between two bounds.
struct AutoGrow {
  std::size_t rows = 1;
  std::size_t min_rows = 1;
  std::size_t max_rows = 1;
};

// The document editor's layout.
struct CodeEditor {
  language::EditorLanguage language;
  std::shared_ptr<HighlighterCell> highlighter = std::make_shared<HighlighterCell>();
  std::shared_ptr<const HighlighterFactory> highlighter_factory;
  diagnostics::DiagnosticSet diagnostics{rope::Rope()};
  std::vector<auto_close::AutoClosedPair> auto_closed_pairs;
  indent::TabSize tab_size{};
  bool line_numbers = true;
  bool indent_guides = true;
  bool folding = true;
  bool auto_close = true;
  bool auto_indent = true;
};

class LayoutMode {
 public:
  using Kind = std::variant<Plain, AutoGrow, CodeEditor>;

  LayoutMode() = default;
  LayoutMode(Kind kind) : kind_(std::move(kind)) {}

  // A code-editor layout for the language, every feature switched on, tab size 2 with spaces.
  static LayoutMode code_editor(language::EditorLanguage language);

  Kind& kind() { return kind_; }
  const Kind& kind() const { return kind_; }
  CodeEditor* code_editor() { return std::get_if<CodeEditor>(&kind_); }
  const CodeEditor* code_editor() const { return std::get_if<CodeEditor>(&kind_); }
  bool is_auto_grow() const { return std::holds_alternative<AutoGrow>(kind_); }

  // The tab size in force; the auto-grow layout, which carries none, counts as 2 with spaces.
  indent::TabSize tab_size() const;
  // The language's configuration: the registry's last entry of the same canonical name, else the provider's
  // configuration for that name. None for the plain and auto-grow layouts.
  std::shared_ptr<const language_config::LanguageConfig> language_config() const;
  // The syntactic context at the offset: 0 unless the language's provider supplies a context provider.
  std::uint8_t syntax_context_at(const rope::Rope& text, std::size_t offset) const;
  // Auto-grow only: the row count becomes the wrap-row count clamped into min_rows..max_rows.
  void update_auto_grow(const display_map::DisplayMap& display_map);

  // Code editor only: records a closer inserted by auto-closing for the opener before it.
  void track_auto_closed_pair(std::size_t opener_start, std::size_t opener_end, std::size_t closer_start,
                              std::size_t closer_end);
  // Code editor only, before the text changes: moves the tracked pairs for an edit of `range` (of the text before
  // it) by `inserted_len` bytes and drops those whose opener or closer it touches.
  void adjust_auto_closed_pair(ByteRange range, std::size_t inserted_len);
  // The tracked pairs; empty for layouts that track none.
  const std::vector<auto_close::AutoClosedPair>& auto_closed_pairs() const;

  // Code editor only: makes sure a highlighter exists and, with `drive` (the document editor), hands it the edit;
  // a plain input only creates it.
  void update_highlighter(const HighlighterEditRequest& request, bool drive, ui::Window& window, ui::App& app);
  // The same for the edits of one batch, in the order they were applied, each with the text right after it: the
  // highlighter hears of them in one call.
  void update_highlighter_batch(const std::vector<std::pair<rope_ext::InputEdit, rope::Rope>>& edits, bool drive,
                                ui::Window& window, ui::App& app);
  // Drops the highlighter; the next edit makes a fresh one through the factory.
  void reset_highlighter();
  // Code editor with folding and a highlighter, after one edit: the foldable ranges the highlighter finds in the
  // edited lines of the new text (start..start + inserted_len) replace the candidates that started there.
  void merge_fold_candidates(display_map::DisplayMap& display_map, const rope::Rope& text, std::size_t start,
                             std::size_t inserted_len);
  // Editor only, once a highlighter new to the layout exists: it takes the whole text and, with folding, every
  // foldable range of it becomes a candidate. Nothing otherwise.
  void refresh_highlighter(display_map::DisplayMap& display_map, const rope::Rope& text, ui::Window& window,
                           ui::App& app);

 private:
  Kind kind_{Plain{}};
};

}  // namespace base::input::mode

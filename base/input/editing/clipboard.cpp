#include "base/input/editing/clipboard.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/input/editing/text_input_client.h"
#include "base/input/movement/movement.h"
#include "base/input/movement/movement_scroll.h"
#include "base/input/state/instantiate_modes.h"
#include "ui/task.h"

namespace base::input::state {

namespace detail {

void warn_clipboard_read_failed(std::string_view error) {
  spdlog::warn("failed to read the clipboard for paste: {}", error);
}

// A line per selection, in text order, when the editor has as many selections as the text has lines.
template <kind::InputModeKind M>
std::optional<std::vector<RangeEdit>> line_per_selection(InputBaseState<M>& self, std::string_view text) {
  if (self.selections.size() <= 1) return std::nullopt;
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (lines.size() != self.selections.size()) return std::nullopt;
  std::vector<cursor::Selection> ordered = self.selections.all();
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const cursor::Selection& a, const cursor::Selection& b) { return a.start < b.start; });
  std::vector<RangeEdit> edits;
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    edits.push_back(RangeEdit{ByteRange{ordered[i].start, ordered[i].end}, std::string(lines[i])});
  }
  return edits;
}

}  // namespace detail

template <kind::InputModeKind M>
void insert_clipboard(InputBaseState<M>& self, const ui::ClipboardItem& item, ui::Window& window,
                      ui::Context<InputBaseState<M>>& cx) {
  std::optional<std::string> text = item.text();
  if (!text || text->empty()) {
    cx.template emit<InputEvent>(InputEvent{InputEvent::PasteNonText{}});
    return;
  }
  self.history.set_next_change_kind(undo_manager::ChangeKind::Other);
  if constexpr (M::EDITOR) {
    if (self.selections.size() > 1) self.selections.merge_overlapping();
  } else {
    std::erase(*text, '\n');
  }

  std::optional<std::vector<RangeEdit>> lines;
  if constexpr (M::EDITOR) lines = detail::line_per_selection(self, *text);
  if (lines) {
    self.replace_text_in_ranges(std::move(*lines), window, cx);
  } else {
    // A pasted carriage return stays, even in a one-line field: only its line feeds were taken out.
    if (!self.replaying_history && detail::is_number_mask(self.mask)) {
      if (auto normalized = mask_pattern::normalize_number_input(*text)) text = std::move(normalized);
    }
    self.command_edit = true;
    detail::replace_cleaned_text(self, std::nullopt, *text, window, cx);
    self.command_edit = false;
  }
  // After the edit the document editor leaves this to the next frame, which wraps the pasted text once, in the
  // fonts the owner's marks show it in, and knows the editor's bounds that follow the new text. The caret keeps the
  // room round it that keys keep, so moving it along its row then leaves the view.
  scroll_to_with_padding(self, caret_position(self), ScrollDirection::Either, true, cx);
}

namespace detail {

// The selected texts, in text order and joined by "\n"; none when there is nothing to copy: no text selected, or
// a masked field.
template <kind::InputModeKind M>
std::optional<std::string> copyable_text(const InputBaseState<M>& self) {
  const auto& all = self.selections.all();
  const bool selected =
      std::any_of(all.begin(), all.end(), [](const cursor::Selection& s) { return !s.is_collapsed(); });
  if (!selected || self.masked) return std::nullopt;
  std::string joined;
  for (const std::string& piece : self.selected_texts()) {
    if (!joined.empty()) joined += '\n';
    joined += piece;
  }
  return joined;
}

// Writes the copyable text to the clipboard; false when there is none.
template <kind::InputModeKind M>
bool copy_selected(const InputBaseState<M>& self, ui::App& app) {
  std::optional<std::string> text = copyable_text(self);
  if (!text) return false;
  app.write_to_clipboard(ui::ClipboardItem::new_string(std::move(*text)));
  return true;
}

}  // namespace detail

template <kind::InputModeKind M>
void copy(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx) {
  detail::copy_selected(self, cx.app());
}

template <kind::InputModeKind M>
void cut(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  if (!detail::copy_selected(self, cx.app())) return;
  self.history.set_next_change_kind(undo_manager::ChangeKind::Other);
  self.command_edit = true;
  replace_text_in_range(self, std::nullopt, "", window, cx);
  self.command_edit = false;
}

template <kind::InputModeKind M>
void paste_apply(InputBaseState<M>& self, const ui::ClipboardItem& item, const PasteSnapshot& snapshot,
                 ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  if (self.disabled || self.read_only) return;
  if (!self.focus_handle.is_focused(window)) return;
  if (self.text_version != snapshot.text_version || self.selections.all() != snapshot.selections) return;
  insert_clipboard(self, item, window, cx);
}

template <kind::InputModeKind M>
void paste(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx) {
  if (self.disabled || self.read_only) return;
  if (std::optional<ui::ClipboardItem> item = cx.app().read_from_clipboard()) {
    insert_clipboard(self, *item, window, cx);
    return;
  }
  PasteSnapshot snapshot{self.text_version, self.selections.all()};
  cx.spawn_in(window,
              [read = cx.app().read_from_clipboard_async(), snapshot = std::move(snapshot)](
                  ui::WeakEntity<InputBaseState<M>> input, ui::AsyncWindowContext acx) mutable -> ui::Task<void> {
                const ui::ClipboardReadResult result = co_await std::move(read);
                if (!result) {
                  detail::warn_clipboard_read_failed(result.error());
                  co_return;
                }
                if (!*result) co_return;
                (void)input.update_in(acx.app, acx.window, [&](InputBaseState<M>& s, ui::Window& w, auto& cx) {
                  paste_apply(s, **result, snapshot, w, cx);
                });
              })
      .detach();
}

template <kind::InputModeKind M>
void publish_primary_selection(const InputBaseState<M>& self, ui::App& app) {
  if (std::optional<std::string> text = detail::copyable_text(self)) app.write_primary_selection(std::move(*text));
}

template <kind::InputModeKind M>
void paste_primary_selection(InputBaseState<M>& self, std::size_t offset, bool upstream, ui::Window& window,
                             ui::Context<InputBaseState<M>>& cx) {
  if (self.disabled || self.read_only) return;
  std::optional<std::string> text = cx.app().read_primary_selection();
  if (!text || text->empty()) return;
  move_to_with_affinity(self, offset, upstream, cx);
  insert_clipboard(self, ui::ClipboardItem::new_string(std::move(*text)), window, cx);
}

KELDO_INSTANTIATE_FOR_INPUT_MODES(insert_clipboard)
KELDO_INSTANTIATE_FOR_INPUT_MODES(copy)
KELDO_INSTANTIATE_FOR_INPUT_MODES(cut)
KELDO_INSTANTIATE_FOR_INPUT_MODES(paste_apply)
KELDO_INSTANTIATE_FOR_INPUT_MODES(paste)
KELDO_INSTANTIATE_FOR_INPUT_MODES(publish_primary_selection)
KELDO_INSTANTIATE_FOR_INPUT_MODES(paste_primary_selection)

}  // namespace base::input::state

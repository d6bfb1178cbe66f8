#pragma once

// Copy, cut and paste of the input, and the insertion of a clipboard item's text. Paste reads the clipboard at
// once when it can; otherwise it reads it asynchronously and inserts only if nothing changed in the input
// meanwhile. Selected text also becomes the desktop's primary selection, which a middle click pastes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/input/state/state.h"
#include "ui/clipboard.h"

namespace base::input::state {

// What an asynchronous paste compares when its read completes.
struct PasteSnapshot {
  std::uint64_t text_version = 0;
  std::vector<cursor::Selection> selections;
};

// The last step of every paste: an item without text, or with empty text, tells the owner (PasteNonText) and
// changes nothing. Otherwise the text replaces the composition or the selections as one step of kind Other; a
// one-line field drops its line feeds, and the editor gives each of several selections one line when the counts
// match.
template <kind::InputModeKind M>
void insert_clipboard(InputBaseState<M>& self, const ui::ClipboardItem& item, ui::Window& window,
                      ui::Context<InputBaseState<M>>& cx);

// Writes the selected texts to the clipboard; the input itself does not change.
template <kind::InputModeKind M>
void copy(InputBaseState<M>& self, ui::Window&, ui::Context<InputBaseState<M>>& cx);

// Copy, then the selected texts are deleted as one step of kind Other.
template <kind::InputModeKind M>
void cut(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// Inserts a clipboard item read asynchronously, unless anything changed since the paste began: the text, the
// selections, the focus or whether the input accepts edits.
template <kind::InputModeKind M>
void paste_apply(InputBaseState<M>& self, const ui::ClipboardItem& item, const PasteSnapshot& snapshot,
                 ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// Inserts the clipboard's text at the selections: at once when the clipboard answers synchronously, else when
// its asynchronous read completes (paste_apply).
template <kind::InputModeKind M>
void paste(InputBaseState<M>& self, ui::Window& window, ui::Context<InputBaseState<M>>& cx);

// Makes the selected texts, joined as a copy joins them, the primary selection; nothing when no text is selected
// or the field is masked.
template <kind::InputModeKind M>
void publish_primary_selection(const InputBaseState<M>& self, ui::App& app);

// A middle click at `offset`: the primary selection's text goes in there as one paste step, whatever is selected,
// and the caret follows it. Nothing happens when the input takes no edits or there is no such text.
template <kind::InputModeKind M>
void paste_primary_selection(InputBaseState<M>& self, std::size_t offset, bool upstream, ui::Window& window,
                             ui::Context<InputBaseState<M>>& cx);

}  // namespace base::input::state

#pragma once

// The owner's handles of the decoration sets on a document editor: a weak reference to the editor and the set's
// id. Creating a set and replacing its contents both notify the editor, so the next frame draws them; a handle
// whose editor is gone does nothing.

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "base/input/editor/decorations.h"
#include "base/input/state/state.h"

namespace base::input::decorations {

template <class Decoration>
struct CollectionsOf;
template <>
struct CollectionsOf<TextDecoration> {
  static DecorationCollections<TextDecoration>& of(kind::EditorExtras& extras) { return extras.text_decorations; }
};
template <>
struct CollectionsOf<RangeDecoration> {
  static DecorationCollections<RangeDecoration>& of(kind::EditorExtras& extras) { return extras.range_decorations; }
};

template <class Decoration>
class DecorationCollectionHandle {
 public:
  DecorationCollectionHandle() = default;
  DecorationCollectionHandle(ui::WeakEntity<state::Editor> editor, DecorationCollectionId id)
      : editor_(std::move(editor)), id_(id) {}

  DecorationCollectionId id() const { return id_; }

  // Replaces the whole set; an empty list removes the marks. Only what differs from the set held is clipped and
  // replaced: after a keystroke most of a set is the same, its ranges moved with the edit.
  void set(std::vector<Decoration> decorations, ui::App& app) const {
    (void)replace(0, 0, std::move(decorations), app);
  }
  void clear(ui::App& app) const { set({}, app); }

  // Replaces all but the first `keep_front` and the last `keep_back` decorations, as the editor moved them with its
  // edits, with `middle`: for an owner that knows which of its decorations an edit reached. Of `middle` too only
  // what differs from the decorations it replaces is clipped and replaced. False when the set holds fewer
  // decorations than it is to keep; the owner then sets it whole.
  bool splice(std::size_t keep_front, std::size_t keep_back, std::vector<Decoration> middle, ui::App& app) const {
    return replace(keep_front, keep_back, std::move(middle), app);
  }

  // The same with a middle of `count` decorations made on demand, `make(i)` making the i-th: `same(i, held)` tells
  // whether it would equal `held`, the decoration in its place, and those the set holds already at either end of
  // the middle are never made. An owner whose items mostly come back unchanged (a paragraph's tens of thousands of
  // syntax spans read again after a keystroke) so makes only the few that differ.
  template <class Same, class Make>
  bool splice_made(std::size_t keep_front, std::size_t keep_back, std::size_t count, const Same& same, const Make& make,
                   ui::App& app) const {
    bool fits = true;
    (void)editor_.update(app, [&](state::Editor& editor, state::Editor::Cx& cx) {
      const DecorationCollections<Decoration>& collections = CollectionsOf<Decoration>::of(editor.extras);
      const DecorationEntries<Decoration>* held = collections.find(id_);
      const std::size_t size = held == nullptr ? 0 : held->entries.size();
      fits = held != nullptr && keep_front <= size && keep_back <= size - keep_front;
      if (!fits) return;
      const auto [front, back] = shared_ends(held->entries, keep_front, size - keep_back, count, same);
      std::vector<Decoration> middle;
      middle.reserve(count - front - back);
      for (std::size_t i = front; i < count - back; ++i) middle.push_back(make(i));
      fits = replace_in(editor, cx, keep_front + front, keep_back + back, std::move(middle));
    });
    return fits;
  }

 private:
  bool replace(std::size_t keep_front, std::size_t keep_back, std::vector<Decoration> middle, ui::App& app) const {
    bool fits = true;
    (void)editor_.update(app, [&](state::Editor& editor, state::Editor::Cx& cx) {
      fits = replace_in(editor, cx, keep_front, keep_back, std::move(middle));
    });
    return fits;
  }

  bool replace_in(state::Editor& editor, state::Editor::Cx& cx, std::size_t keep_front, std::size_t keep_back,
                  std::vector<Decoration> middle) const {
    DecorationCollections<Decoration>& collections = CollectionsOf<Decoration>::of(editor.extras);
    if (!collections.narrow(id_, keep_front, keep_back, middle)) return false;
    if (collections.splice(id_, keep_front, keep_back, clip_decorations(editor.text, std::move(middle)))
            .value_or(false))
      cx.notify();
    return true;
  }

  ui::WeakEntity<state::Editor> editor_;
  DecorationCollectionId id_ = 0;
};

using TextDecorationCollection = DecorationCollectionHandle<TextDecoration>;
using RangeDecorationCollection = DecorationCollectionHandle<RangeDecoration>;

template <class Decoration>
DecorationCollectionHandle<Decoration> create_collection(state::Editor& self, std::vector<Decoration> decorations,
                                                         state::Editor::Cx& cx) {
  const DecorationCollectionId id =
      CollectionsOf<Decoration>::of(self.extras).create(clip_decorations(self.text, std::move(decorations)));
  cx.notify();
  return DecorationCollectionHandle<Decoration>(cx.weak_entity(), id);
}

// A new text-decoration set on the editor, filled with `decorations`.
inline TextDecorationCollection create_decorations_collection(state::Editor& self,
                                                              std::vector<TextDecoration> decorations,
                                                              state::Editor::Cx& cx) {
  return create_collection(self, std::move(decorations), cx);
}

// A new range-decoration set on the editor, filled with `decorations`.
inline RangeDecorationCollection create_range_decorations_collection(state::Editor& self,
                                                                     std::vector<RangeDecoration> decorations,
                                                                     state::Editor::Cx& cx) {
  return create_collection(self, std::move(decorations), cx);
}

}  // namespace base::input::decorations

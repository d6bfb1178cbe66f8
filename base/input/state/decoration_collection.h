#pragma once

// The owner's handles of the decoration sets on a document editor: a weak reference to the editor and the set's
// id. Creating a set and replacing its contents both notify the editor, so the next frame draws them; a handle
// whose editor is gone does nothing.

#include <optional>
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

 private:
  bool replace(std::size_t keep_front, std::size_t keep_back, std::vector<Decoration> middle, ui::App& app) const {
    bool fits = true;
    (void)editor_.update(app, [&](state::Editor& editor, state::Editor::Cx& cx) {
      DecorationCollections<Decoration>& collections = CollectionsOf<Decoration>::of(editor.extras);
      std::size_t front = keep_front;
      std::size_t back = keep_back;
      fits = collections.narrow(id_, front, back, middle);
      if (!fits) return;
      if (collections.splice(id_, front, back, clip_decorations(editor.text, std::move(middle))).value_or(false))
        cx.notify();
    });
    return fits;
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

#pragma once

// The owner's handles of the decoration sets on a document editor: a weak reference to the editor and the set's
// id. Creating a set and replacing its contents both notify the editor, so the next frame draws them; a handle
// whose editor is gone does nothing.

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

  // Replaces the whole set; an empty list removes the marks.
  void set(std::vector<Decoration> decorations, ui::App& app) const {
    (void)editor_.update(app, [&](state::Editor& editor, state::Editor::Cx& cx) {
      std::vector<Decoration> clipped = clip_decorations(editor.text, std::move(decorations));
      if (CollectionsOf<Decoration>::of(editor.extras).set(id_, std::move(clipped))) cx.notify();
    });
  }
  void clear(ui::App& app) const { set({}, app); }

 private:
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

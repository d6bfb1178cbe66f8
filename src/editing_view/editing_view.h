#pragma once
// EditingView: one model-backed edit, an entity of its own beside the root view. It holds the editing menu and the
// suggestion panel (each absent while closed), draws them, runs the panel's model call and tells its owner with an
// `EditingEvent` what the owner has to do: put an accepted suggestion into the document, take the keyboard focus
// for an opened panel, or give it back once the edit closed. The owner hands it what it needs of the document: the
// text and selection when the edit opens, and the editor's `text_version` as the text changes, so an action or
// a suggestion on a text that changed since is refused.
//
// The view's code is split by what it does: the menu's and the panel's steps (editing_view.cpp), the road of the
// model call (edit_flow.cpp), the menu (editing_window.cpp), the panel (rewrite_window.cpp) and the two ways the
// panel draws a model's text (formatted_feedback.cpp).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/shared_string.h"
#include "lib/text/byte_range.h"
#include "src/editing_view/edit_flow.h"
#include "src/theme/theme.h"
#include "ui/context.h"
#include "ui/element/element.h"
#include "ui/entity.h"
#include "ui/window.h"

namespace models {
struct LocalModel;
}
namespace ui {
struct HighlightStyle;
}

namespace editing_view {

// The document as the editing menu opens on it.
struct Document {
  std::string text;
  keldo_text::ByteRange selection;  // into `text`; empty for a caret
  std::uint64_t version = 0;        // the editor's `text_version`
};

// What the edit draws with and asks the model with, as its owner holds them now.
struct Setting {
  theme::Theme theme;
  std::optional<base::SharedString> font;  // the document's family, for the panel's passages
  const models::LocalModel* model = nullptr;
  std::vector<std::string> terms;
};

// What the view tells its owner.
struct EditingEvent {
  // A suggestion was accepted and the panel closed: `text` replaces `range` of the document as one undoable edit.
  struct Accept {
    std::string text;
    keldo_text::ByteRange range;
  };
  // The suggestion panel opened and its call started: the owner takes the keyboard focus for the panel's keys and
  // stops what must not run beside it.
  struct Opened {};
  // The menu or the panel closed without a change to the document.
  struct Closed {};
  std::variant<Accept, Opened, Closed> value;
};

class EditingView {
 public:
  using Cx = ui::Context<EditingView>;

  // A new view entity with nothing open.
  static ui::Entity<EditingView> create(ui::App& app);

  // ---- what the owner tells it
  // The editor's `text_version` after a change of the document.
  void document_changed(std::uint64_t version) { document_version = version; }
  // The menu on `document` (an open panel is dropped without a `Closed`: the owner opened the menu itself).
  void open_menu(Document document, ui::Window& window, Cx& cx);
  // Opens the suggestion panel for `request`, built from `document` at `version` (replacing an open one, which
  // stops its call), and starts its model call; emits `Opened`.
  void begin_edit(editing::Request request, editing::Source source, std::string document, std::uint64_t version,
                  Cx& cx);

  // ---- the menu's and the panel's own steps
  // CloseEditing, "edit-close" and a press on the menu's backdrop; emits `Closed`.
  void close_editing(Cx& cx);
  // A menu button: the request for `kind` on the text and selection the menu was opened on, in a new panel; or the
  // sentence that says why not, in the menu.
  void run_action(editing::EditKind kind, Cx& cx);
  // (Re)starts the open panel's call: the suggestion, or with `explain` the explanation of a finished one.
  void fetch_output(bool explain, Cx& cx);
  // "Try again" and the follow-up goals: asks again with the goal `next`.
  void retry_suggestion(editing::Reprompt next, Cx& cx);
  // CloseRewrite, "rewrite-close" and a press on the panel's backdrop: stops the panel's call; emits `Closed`.
  void close_rewrite(Cx& cx);
  // UseSuggestion and "rewrite-use": accepts a finished suggestion that replaces text and changes something.
  void use_suggestion(Cx& cx);
  // `text` in place of the panel's source range: emits `Accept` with the panel closed first (which stops a call still
  // running); refused in the panel when the document changed or protected Markdown would be lost.
  void accept_edit(std::string text, Cx& cx);
  // "rewrite-copy": the finished suggestion to the clipboard; the panel stays open.
  void copy_suggestion(Cx& cx);

  // The menu on its dimmed backdrop while it is open, else the panel on its own; nothing while both are closed.
  ui::AnyElement render(ui::Window& window, Cx& cx);
  // The listeners of the edit's own actions (actions.h), for the element whose focus carries the edit's key
  // contexts while the menu or the panel is open: the root view's.
  static std::vector<std::pair<ui::ActionTypeId, ui::ActionListener>> key_listeners(ui::WeakEntity<EditingView> edit);

  // ---- state
  Setting setting;
  std::shared_ptr<EditingMenu> menu;
  std::shared_ptr<Rewrite> rewrite;
  // The editor's `text_version` as last told.
  std::uint64_t document_version = 0;

 private:
  ui::AnyElement editing_overlay(ui::Window& window, Cx& cx);
  ui::AnyElement editing_window(ui::Window& window, Cx& cx);
  ui::AnyElement rewrite_window(const Rewrite& panel, Cx& cx);
  // Model feedback and explanations as formatted Markdown; sizes before the zoom.
  ui::AnyElement formatted_feedback(std::string_view text, float text_size, float line_height) const;
  // `text` in the body font at 17 on 28, with `highlight` over each of `ranges` (ascending).
  ui::AnyElement passage(std::string text, std::span<const keldo_text::ByteRange> ranges,
                         const ui::HighlightStyle& highlight) const;
};

}  // namespace editing_view

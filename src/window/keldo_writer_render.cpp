// The window's frame, rebuilt from the root view's state every time the view is notified: the root element with
// its focus, key context and actions; the titlebar; the editor (or the preview in its place); the footer; the
// card at the caret and the update pill; the editing menu and the suggestion panel over them. Only the editor's text
// padding is written back, into the editor.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/input/editing/text_input_client.h"
#include "base/input/field/editor.h"
#include "base/input/render/input_base.h"
#include "base/input/state/state.h"
#include "src/analysis/result.h"
#include "src/editing_view/editing_view.h"
#include "src/review/review.h"
#include "src/settings_view/settings_view.h"
#include "src/view_parts/markdown_builder.h"
#include "src/window/card_at_caret.h"
#include "src/window/document_marks.h"
#include "src/window/finding_card.h"
#include "src/window/footer.h"
#include "src/window/keldo_writer.h"
#include "src/window/panel_frames.h"
#include "src/window/preview.h"
#include "src/window/root_actions.h"
#include "src/window/titlebar.h"
#include "src/window/titlebar_pointer.h"
#include "src/window/update_pill.h"
#include "src/window/update_pill_text.h"
#include "src/window/window_layout.h"
#include "ui/context.h"
#include "ui/element/div.h"
#include "ui/element/element.h"
#include "ui/element/view.h"
#include "ui/geometry/edges.h"
#include "ui/input_events.h"
#include "ui/window.h"

namespace window {

namespace {

using Cx = KeldoWriter::Cx;

// A callback for an element drawn this frame: runs `f` inside an update of the view, which it reaches through a
// weak handle, so a callback that outlives the view does nothing.
template <class... Args, class F>
std::function<void(Args..., ui::Window&, ui::App&)> on_view(Cx& cx, F f) {
  return [self = cx.weak_entity(), f = std::move(f)](Args... args, ui::Window& window, ui::App& app) {
    (void)self.update(app, [&](KeldoWriter& view, Cx& cx) { f(view, args..., window, cx); });
  };
}

bool any_open(const OpenPanels& open) {
  return open.leave_question || open.whats_new || open.editing_menu || open.rewrite || open.preview || open.settings;
}

std::optional<std::string> family(const std::optional<base::SharedString>& font) {
  if (!font) return std::nullopt;
  return std::string(font->view());
}

// Where `offset` lies in the editor's last layout while its line is in the editor's view: the text's bounds and the
// padding round them, which the rows scroll through and show in.
std::optional<ui::Point> point_in_view(const KeldoWriter::Editor& editor, std::size_t offset) {
  if (!editor.last_layout || !editor.last_bounds) return std::nullopt;
  const ui::Edges<ui::Pixels>& p = editor.padding;
  const ui::Bounds view = ui::inset(editor.input_bounds, {-p.top, -p.right, -p.bottom, -p.left});
  return window::point_in_view(*editor.last_layout, *editor.last_bounds, view, offset);
}

// Where a card hung from the line of `anchor` goes, once the editor has been laid out and knows where that offset
// is: below that line and the caret's (the writer's own line stays in sight), or above both. None while either line
// is scrolled out of view.
std::optional<CardPlace> card_place_at(const KeldoWriter::Editor& editor, std::size_t anchor, std::size_t caret,
                                       float zoom) {
  if (!editor.last_layout || !editor.last_bounds) return std::nullopt;
  const auto point = point_in_view(editor, anchor);
  const auto at_caret = point_in_view(editor, caret);
  if (!point || !at_caret) return std::nullopt;
  const float line = editor.last_layout->line_height;
  CardPlace place{card_origin(*editor.last_bounds, *point, line, FINDING_CARD_WIDTH * zoom),
                  editor.last_bounds->origin.y + point->y};
  const float top = editor.last_bounds->origin.y + at_caret->y;
  place.origin.y = std::max(place.origin.y, top + line);
  place.band_top = std::min(place.band_top, top);
  return place;
}

// The review issue at the caret (the shortest that holds it), while the review's issues belong to the current
// text, and where its card hangs: under the caret, which may lie far from the issue's start (scrolled out of view
// for a long issue).
struct IssueAtCaret {
  const review::Issue* issue = nullptr;
  std::optional<CardPlace> place;
};

// The key bound to action A, as the platform writes shortcuts (the menu's notation); empty when none is bound.
template <class A>
std::string shortcut_of(ui::App& app) {
  const ui::KeyBinding* binding = app.keymap().binding_for_action(*ui::make_action(A{}));
  return binding ? app.platform().shortcut_text(binding->keystroke()) : std::string();
}

}  // namespace

// The frame's pieces that read the view's own state.
struct KeldoWriter::Frame {
  static OpenPanels open_panels(const KeldoWriter& view, ui::App& app) {
    const editing_view::EditingView& edit = view.editing().read(app);
    return {.leave_question = view.leave_question.has_value(),
            .whats_new = view.whats_new.notes.has_value(),
            .editing_menu = edit.menu != nullptr,
            .rewrite = edit.rewrite != nullptr,
            .preview = view.preview.document.has_value(),
            .settings = view.settings.view.has_value()};
  }

  static IssueAtCaret review_issue_at(const KeldoWriter& view, const KeldoWriter::Editor& state, std::size_t caret) {
    if (!view.review || view.review->issues.empty() || !view.review->observed ||
        view.running_review_.text_version != state.text_version) {
      return {};
    }
    std::vector<analysis::ByteRange> ranges;
    for (const auto& issue : view.review->issues) ranges.push_back({issue.range.start, issue.range.end});
    const auto found = innermost_at(ranges, caret);
    if (!found) return {};
    const review::Issue& issue = view.review->issues[*found];
    const auto at_caret = base::input::state::range_to_bounds(state, {caret, caret});
    if (!at_caret || !point_in_view(state, caret)) return {&issue, std::nullopt};
    return {&issue, CardPlace{issue_card_origin(*at_caret, state.last_bounds, ISSUE_CARD_WIDTH * settings::ZOOM),
                              at_caret->origin.y}};
  }

  static std::optional<ui::AnyElement> review_issue_card_at(const IssueAtCaret& at, KeldoWriter& view, Cx& cx) {
    const float z = settings::ZOOM;
    const auto ignore = on_view<>(cx, [fingerprint = at.issue->fingerprint](KeldoWriter& v, ui::Window& w, Cx& c) {
      v.ignore_review_issue(fingerprint, c);
      // The card goes with the issue; the keyboard, if it was there, goes back to the text.
      v.focus_editor(w, c.app());
    });
    const auto fix =
        on_view<>(cx, [issue = *at.issue](KeldoWriter& v, ui::Window& w, Cx& c) { v.fix_writing_issue(issue, w, c); });
    return ui::AnyElement(
        card_overlay(*at.place, review_issue_card(at.issue->category, at.issue->reason, view.theme, z, fix, ignore), z,
                     view.card_scroll_));
  }

  // The card slot: at most one card, and none while the marks are hidden or anything lies open over the text.
  static std::optional<ui::AnyElement> card_slot(KeldoWriter& view, Cx& cx) {
    const KeldoWriter::Editor& state = view.editor.read(cx.app());
    const std::size_t caret = view.caret(cx.app());
    const auto found = view.marks().finding_at(caret);
    const IssueAtCaret issue = review_issue_at(view, state, caret);
    const CardInputs in{.suppressed = view.writing_mode || any_open(open_panels(view, cx.app())),
                        .spelling_placeable =
                            view.marks_->spelling_suggestion &&
                            card_place_at(state, view.marks_->spelling_suggestion->range.start, caret, settings::ZOOM),
                        .selection_empty = state.selections.active().is_collapsed(),
                        .finding_kind = found ? std::optional(view.marks().finding(*found).kind) : std::nullopt,
                        .issue_at_caret = issue.issue != nullptr,
                        .issue_placeable = issue.place.has_value()};
    switch (choose_card(in)) {
      case CardChoice::Spelling:
        return view.spelling_card(cx);
      case CardChoice::Finding:
        return view.suggestion(view.marks().finding(*found), cx);
      case CardChoice::ReviewIssue:
        return review_issue_card_at(issue, view, cx);
      case CardChoice::None:
        break;
    }
    return std::nullopt;
  }

  static ui::Div titlebar_of(const KeldoWriter& view, Cx& cx) {
    using ui::Window;
    TitlebarHandlers handlers{
        .hover = on_view<bool>(cx,
                               [](KeldoWriter& v, bool hovered, Window&, Cx& c) {
                                 v.titlebar.hovered = hovered;
                                 c.notify();
                               }),
        .press =
            cx.listener([](KeldoWriter& v, const ui::MouseDownEvent& e, Window& w, Cx&) { v.titlebar.press(e, w); }),
        .move = cx.listener([](KeldoWriter& v, const ui::MouseMoveEvent& e, Window& w, Cx&) { v.titlebar.move(e, w); }),
        .release = cx.listener([](KeldoWriter& v, const ui::MouseUpEvent& e, Window&, Cx&) { v.titlebar.release(e); }),
        .edit_text = on_view<>(cx, [](KeldoWriter& v, Window& w, Cx& c) { v.open_editing(w, c); }),
        .writing_mode = on_view<>(cx, [](KeldoWriter& v, Window& w, Cx& c) { v.toggle_writing_mode(w, c); }),
        .preview = on_view<>(cx, [](KeldoWriter& v, Window& w, Cx& c) { v.toggle_preview(w, c); })};
    return window::titlebar({.hovered = view.titlebar.hovered,
                             .editing_menu_open = view.editing().read(cx.app()).menu != nullptr,
                             .writing_mode = view.writing_mode,
                             .preview_open = view.preview.document.has_value(),
                             .shortcuts = {.edit_text = shortcut_of<window::OpenEditing>(cx.app()),
                                           .writing_mode = shortcut_of<window::ToggleWritingMode>(cx.app()),
                                           .preview = shortcut_of<window::TogglePreview>(cx.app())}},
                            view.theme, settings::ZOOM, std::move(handlers));
  }

  // The editor area: the document editor filling a centred box; a press anywhere in it focuses the editor. The
  // editor paints its rows wherever they can show, so the box clips them: the text ends where the footer begins.
  static ui::AnyElement editor_area(KeldoWriter& view, const DocumentMetrics& metrics, Cx& cx) {
    using namespace ui;
    auto on_press =
        cx.listener([](KeldoWriter& v, const MouseDownEvent& e, Window& w, Cx& c) { v.text_area_mouse_down(e, w, c); });
    auto text =
        base::input::frame::InputBase("text")
            .refine([&](StyleRefinement& s) {
              s.text.font_size = px(metrics.text_size);
              s.text.line_height = px(metrics.line_height);
              if (view.font) s.text.font_family = std::string(view.font->view());
              s.width = percent(100);
            })
            .with_base([&](Div&& d) -> Div&& { return std::move(d).on_mouse_down(MouseButton::Left, on_press); })
            .child(div().size_full().child(base::input::editor::Editor(view.editor)));
    return AnyElement(div()
                          .flex_1()
                          .min_h(px(0))
                          .flex_row()
                          .justify(JustifyContent::Center)
                          .child(div().relative().size_full().overflow_hidden().child(std::move(text))));
  }

  static ui::AnyElement content(KeldoWriter& view, const DocumentMetrics& metrics, float window_height, Cx& cx) {
    if (!view.preview) return editor_area(view, metrics, cx);
    view_parts::MarkdownBuilder builder{view.theme, metrics.text_size, metrics.line_height};
    const auto& blocks = view.preview.document->root.children;
    const float first_line = blocks.empty() ? metrics.line_height : builder.first_line_height(blocks.front());
    return ui::AnyElement(preview::frame(
        *view.preview.document, builder, family(view.font), settings::ZOOM, metrics.block_gap,
        preview_top_padding(window_height, settings::ZOOM, metrics.line_height, first_line),
        preview_bottom_padding(window_height, settings::ZOOM, metrics.line_height), view.preview.scroll));
  }

  static ui::Div footer_of(const KeldoWriter& view, float max_height) {
    return footer({.counts = view.marks().counts,
                   .model_line = model_line(view.person.model),
                   .review_label = view.review ? view.review->label() : std::nullopt,
                   .review_checking = view.review && view.review->status == review::Status::Checking,
                   .max_height = max_height},
                  view.theme, settings::ZOOM);
  }
};

std::optional<ui::AnyElement> KeldoWriter::spelling_card(Cx& cx) {
  const std::optional<SpellingSuggestion>& shown = marks_->spelling_suggestion;
  // Until its guesses arrive the word keeps the card's place, empty, rather than show a card that changes at once.
  if (!shown || !shown->suggestions) return std::nullopt;
  const float z = settings::ZOOM;
  auto place = card_place_at(editor.read(cx.app()), shown->range.start, caret(cx.app()), z);
  if (!place) return std::nullopt;
  auto replace = on_view<std::size_t>(cx, [kept = *shown](KeldoWriter& v, std::size_t i, ui::Window& w, Cx& c) {
    v.replace_spelling(kept.word, kept.range, kept.suggestions->at(i), w, c);
  });
  auto learn = on_view<>(
      cx, [kept = *shown](KeldoWriter& v, ui::Window& w, Cx& c) { v.learn_spelling(kept.word, kept.range, w, c); });
  return ui::AnyElement(
      card_overlay(*place, window::spelling_card(*shown->suggestions, theme, z, replace, learn), z, card_scroll_));
}

std::optional<ui::AnyElement> KeldoWriter::suggestion(analysis::Finding finding, Cx& cx) {
  const float z = settings::ZOOM;
  const Editor& state = editor.read(cx.app());
  const std::size_t at = caret(cx.app());
  auto place = card_place_at(state, finding_card_anchor(finding, at), at, z);
  if (!place) return std::nullopt;
  FindingCardActions actions{
      .fix_it_for_me = on_view<const analysis::Finding&>(
          cx, [](KeldoWriter& v, const analysis::Finding& f, ui::Window& w, Cx& c) { v.fix_finding(f, w, c); }),
      .apply = on_view<const ShownFix&>(
          cx, [](KeldoWriter& v, const ShownFix& shown, ui::Window& w, Cx& c) { v.apply_fix(shown, w, c); })};
  return ui::AnyElement(
      card_overlay(*place, finding_card(finding, state.text, theme, z, std::move(actions)), z, card_scroll_));
}

std::optional<ui::AnyElement> KeldoWriter::update_pill(bool& notice, Cx& cx) {
  auto shown = window::update_pill({.update_ready = pill.update_ready,
                                    .checking_updates = pill.checking_updates,
                                    .notice = pill.notice ? std::optional(pill.notice->text) : std::nullopt,
                                    .updated = pill.updated,
                                    .dismissed_update = pill.dismissed_update});
  if (!shown) return std::nullopt;
  notice = shown->notice;
  PillActions actions{
      .restart =
          on_view<>(cx, [](KeldoWriter& v, ui::Window& w, Cx& c) { v.leave(KeldoWriter::Leave::Restart, w, c); }),
      .notes = on_view<bool>(cx, [](KeldoWriter& v, bool shows_updated, ui::Window& w,
                                    Cx& c) { v.show_update_notes(shows_updated, w, c); }),
      .dismiss = on_view<const std::string&>(
          cx, [](KeldoWriter& v, const std::string& text, ui::Window& w, Cx& c) { v.dismiss_update(text, w, c); })};
  return ui::AnyElement(window::pill(*shown, theme, std::move(actions)));
}

ui::AnyElement KeldoWriter::render(ui::Window& window, Cx& cx) {
  using namespace ui;
  const Edges<Pixels> padding = editor_padding(window.viewport_size().width, settings::ZOOM);
  editor.update(cx.app(), [&](Editor& state, Editor::Cx&) {
    const auto* layout = state.mode.code_editor();
    state.padding = editor_frame_padding(padding, layout != nullptr && layout->folding);
  });

  const DocumentMetrics metrics = document_metrics(person.font_size, settings::ZOOM);
  std::optional<AnyElement> card = Frame::card_slot(*this, cx);
  card_drawn_ = card.has_value();
  const float height = window.viewport_size().height;
  AnyElement shown = Frame::content(*this, metrics, height, cx);
  bool notice = false;
  std::optional<AnyElement> pill = update_pill(notice, cx);
  // A notice stands above whatever is open (a damaged settings file is told while the onboarding is up); the
  // pill's other texts lie under the panels.
  std::optional<AnyElement> notice_pill;
  if (notice) std::swap(pill, notice_pill);
  auto close_notes = on_view<>(cx, [](KeldoWriter& v, Window& w, Cx& c) { v.close_whats_new(w, c); });
  std::optional<Div> notes;
  if (whats_new)
    notes.emplace(
        whats_new_overlay(*whats_new.notes, theme, whats_new.scroll, whats_new.focus, std::move(close_notes)));
  std::optional<Div> settings_panel;
  if (settings) {
    settings_panel.emplace(
        settings_overlay(AnyElement(ui::view(*settings.view)), settings.onboarding, theme, settings::ZOOM,
                         on_view<>(cx, [](KeldoWriter& v, Window& w, Cx& c) { v.close_settings(w, c); })));
  }
  // The edit draws itself: the menu under the card and the pill, the suggestion panel over them.
  std::optional<AnyElement> menu;
  std::optional<AnyElement> panel;
  editing_.update(cx.app(), [&](editing_view::EditingView& edit, editing_view::EditingView::Cx&) {
    edit.setting = editing_setting();
    if (edit.menu) menu.emplace(ui::view(editing_));
    if (edit.rewrite) panel.emplace(ui::view(editing_));
  });
  std::optional<Div> question;
  if (leave_question) {
    const bool restart = leave_question->how == Leave::Restart;
    question.emplace(leave_question_overlay(
        {.title = restart ? "Restart and discard your text?" : "Quit and discard your text?",
         .text = restart ? "Keldo Writer doesn\u2019t keep your text, so restarting to update loses it. Copy it "
                           "first to keep it."
                         : "Keldo Writer doesn\u2019t keep your text, so quitting loses it. Copy it first to keep it.",
         .leave_label = restart ? "Restart" : "Quit",
         .leave_focused = leave_question->leave_focused},
        theme, on_view<>(cx, [](KeldoWriter& v, Window& w, Cx& c) { v.answer_leave(false, w, c); }),
        on_view<>(cx, [](KeldoWriter& v, Window& w, Cx& c) { v.answer_leave(true, w, c); })));
  }

  TextStyleRefinement root_text;
  root_text.color = theme.text;
  if (person.ui_font) root_text.font_family = *person.ui_font;
  auto act = [&cx](auto handler) {
    return cx.listener([handler](KeldoWriter& v, const auto&, Window& w, Cx& c) { handler(v, w, c); });
  };
  // Later children paint over earlier ones; the card draws deferred, above all of them.
  return AnyElement(
      div()
          .id("keldo-writer")
          .relative()
          .bg(theme.background)
          .size_full()
          .flex_col()
          .text_style(root_text)
          .track_focus(focus_handle)
          .key_context(key_context(Frame::open_panels(*this, cx.app())))
          .on_action<window::TogglePreview>(act([](KeldoWriter& v, Window& w, Cx& c) { v.toggle_preview(w, c); }))
          .on_action<window::ClosePreview>(act([](KeldoWriter& v, Window& w, Cx& c) { v.close_preview(w, c); }))
          .on_action<window::WhatsNew>(act([](KeldoWriter& v, Window& w, Cx& c) { v.open_whats_new(true, w, c); }))
          .on_action<window::CloseWhatsNew>(act([](KeldoWriter& v, Window& w, Cx& c) { v.close_whats_new(w, c); }))
          .on_action<window::CheckForUpdates>(act([](KeldoWriter& v, Window& w, Cx& c) { v.check_for_updates(w, c); }))
          .on_action<window::OpenSettings>(
              act([](KeldoWriter& v, Window& w, Cx& c) { v.open_settings(settings_view::Section::Look, w, c); }))
          .on_action<window::ZoomIn>(act([](KeldoWriter& v, Window& w, Cx& c) { v.zoom(1, w, c); }))
          .on_action<window::ZoomOut>(act([](KeldoWriter& v, Window& w, Cx& c) { v.zoom(-1, w, c); }))
          .on_action<window::ZoomReset>(act([](KeldoWriter& v, Window& w, Cx& c) { v.zoom(0, w, c); }))
          .on_action<window::OpenEditing>(act([](KeldoWriter& v, Window& w, Cx& c) { v.open_editing(w, c); }))
          // The edit's own keys: the root view's focus carries their key contexts, and the edit takes them.
          .on_actions(editing_view::EditingView::key_listeners(editing_.downgrade()))
          .on_action<window::ToggleWritingMode>(
              act([](KeldoWriter& v, Window& w, Cx& c) { v.toggle_writing_mode(w, c); }))
          .on_action<window::Quit>(act([](KeldoWriter& v, Window& w, Cx& c) { v.leave(Leave::Quit, w, c); }))
          .on_action<window::CancelLeave>(act([](KeldoWriter& v, Window& w, Cx& c) { v.answer_leave(false, w, c); }))
          .on_action<window::PressLeaveButton>(act([](KeldoWriter& v, Window& w, Cx& c) {
            v.answer_leave(v.leave_question && v.leave_question->leave_focused, w, c);
          }))
          .on_action<window::SwitchLeaveButton>(act([](KeldoWriter& v, Window&, Cx& c) { v.switch_leave_button(c); }))
          .on_action<window::FocusCard>(act([](KeldoWriter& v, Window& w, Cx& c) { v.focus_card(w, c); }))
          .on_key_down([weak = cx.weak_entity()](const KeyDownEvent& e, DispatchPhase phase, Window& w, App& a) {
            if (phase != DispatchPhase::Bubble || e.keystroke.key != "escape" || e.keystroke.modifiers.any()) return;
            const bool done =
                weak.update(a, [&](KeldoWriter& v, Cx& c) { return v.return_to_text(w, c); }).value_or(false);
            if (done) a.stop_propagation();
          })
          .on_key_down([weak = cx.weak_entity()](const KeyDownEvent& e, DispatchPhase phase, Window& w, App& a) {
            if (phase != DispatchPhase::Bubble) return;
            const bool done = weak.update(a, [&](KeldoWriter& v, Cx& c) { return v.scroll_preview(e.keystroke, w, c); })
                                  .value_or(false);
            if (done) a.stop_propagation();
          })
          .child(Frame::titlebar_of(*this, cx))
          .child(std::move(shown))
          // The footer's band lies below the text (or the preview), never over it, though its lines show only
          // while the pointer rests on it; it gives up its height before the text does.
          .when(!writing_mode,
                [&](Div&& d) -> Div&& {
                  return std::move(d).child(
                      Frame::footer_of(*this, footer_band_limit(height, settings::ZOOM, metrics.line_height)));
                })
          .when(menu.has_value(), [&](Div&& d) -> Div&& { return std::move(d).child(std::move(*menu)); })
          .when(card.has_value(), [&](Div&& d) -> Div&& { return std::move(d).child(std::move(*card)); })
          .when(pill.has_value(), [&](Div&& d) -> Div&& { return std::move(d).child(std::move(*pill)); })
          .when(panel.has_value(), [&](Div&& d) -> Div&& { return std::move(d).child(std::move(*panel)); })
          .when(notes.has_value(), [&](Div&& d) -> Div&& { return std::move(d).child(std::move(*notes)); })
          .when(settings_panel.has_value(),
                [&](Div&& d) -> Div&& { return std::move(d).child(std::move(*settings_panel)); })
          .when(question.has_value(), [&](Div&& d) -> Div&& { return std::move(d).child(std::move(*question)); })
          .when(notice_pill.has_value(),
                [&](Div&& d) -> Div&& { return std::move(d).child(std::move(*notice_pill)); }));
}

}  // namespace window

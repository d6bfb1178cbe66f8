// The Writing checks section: the switch for the automatic AI writing checks and the writer's term list.

#include <utility>

#include "base/input/field/input.h"
#include "base/widgets/switch.h"
#include "lib/unicode/trim.h"
#include "src/settings_view/settings_view.h"
#include "ui/element/text.h"

namespace settings_view {

// The switch keeps no state of its own: the click becomes a settings change, and the next build of
// the section reads person.automatic_feedback again.
void SettingsView::automatic_feedback_switch(bool on, Cx& cx) {
  change(settings::automatic_checks(on, setup.onboarding), cx);
}

// The order matters: the key test reads term before it is moved into the change, and the field is
// emptied only after the change is handed on, so a refused text stays there to be corrected.
void SettingsView::add_term(ui::Window& window, Cx& cx) {
  std::string term = unicode::collapse_white_space(term_input.read(cx.app()).text.to_string());
  // A text without a letter or digit names no term; the field keeps it.
  if (settings::term_key(term).empty()) return;
  change(settings::add_term(std::move(term), setup.onboarding), cx);
  term_input.update(cx.app(), [&](TextInput& field, TextInput::Cx& fcx) { field.set_value("", window, fcx); });
}

// Goes by the term's text, not its row number, so a click on a row drawn before the list changed
// cannot hit a neighbour that took its place.
void SettingsView::remove_term(std::string term, Cx& cx) {
  change(settings::remove_term(std::move(term), setup.onboarding), cx);
}

ui::Div SettingsView::writing_checks_section(ui::Window& window, Cx& cx) {
  using namespace ui;
  // Fills the track's inner height: 20 less 2 of padding above and below is 16. The inner width is
  // 36 - 4 = 32, so the knob has 16 to travel.
  const float knob = 16;
  // The callback is given the App, not the view, hence the weak handle: it does not keep the view
  // alive, and a click after the view is gone changes nothing.
  auto on_toggle = [self = cx.weak_entity()](bool on, const ClickEvent&, Window&, App& app) {
    (void)self.update(app, [on](SettingsView& view, Cx& cx) { view.automatic_feedback_switch(on, cx); });
  };
  StyleRefinement track;
  track.width = zoomed(36);
  track.height = zoomed(20);
  track.padding = Edges<Length>::all(zoomed(2));
  track.corner_radii = Corners<Length>::all(px(9999));
  track.background = Background(theme.border);
  track.cursor = CursorStyle::PointingHand;
  track.align_items = AlignItems::Center;
  // Holds only what differs from track when the switch is on: the colour, and the knob at the far
  // end, its left edge at 36 - 2 - 16 = 18 instead of 2.
  StyleRefinement checked;
  checked.background = Background(theme.accent);
  checked.justify_content = JustifyContent::End;
  auto automatic = base::switch_::Switch("automatic-feedback")
                       .checked(person.automatic_feedback)
                       .label("Automatic AI writing checks")
                       .on_click(std::move(on_toggle))
                       .style(std::move(track))
                       .styles({.checked = std::move(checked),
                                .disabled = {},
                                .focused = ui::focus_ring_style(theme.accent, theme.surface)})
                       .child(div().size(zoomed(knob)).rounded(px(9999)).bg(theme.surface).shadow(small_shadow()));

  auto field_color = theme.text;
  auto add_controls =
      div()
          .flex_row()
          .flex_wrap()
          .items(AlignItems::Center)
          .gap(zoomed(8))
          .child(field_frame(term_input, window, cx)
                     .w(zoomed(220))
                     .max_w(percent(100))
                     .h(zoomed(30))
                     .padding({zoomed(4), zoomed(8), zoomed(4), zoomed(8)})
                     .rounded(zoomed(7))
                     .border(Edges<Pixels>::all(1), theme.border)
                     .bg(theme.surface)
                     .text([field_color](TextStyleRefinement& t) { t.font_size = zoomed(13), t.color = field_color; }))
          .child(button("term-add", "Add")
                     .on_click(cx.listener([](SettingsView& view, const ClickEvent&, Window& window, Cx& cx) {
                       view.add_term(window, cx);
                     })));

  auto out = div()
                 .flex_col()
                 .child(heading("Automatic review"))
                 .child(row("AI writing checks",
                            "After a three-second pause, the selected model checks the document and marks issues in "
                            "green. All writing checks run on this device.",
                            std::move(automatic).into_any_element()))
                 .child(div().h(zoomed(20)))
                 .child(heading("Term list"))
                 .child(row("Add a term",
                            "Names, products and words you spell one way only. Other spellings and capitals are "
                            "marked in teal, with a fix: \u201cgithub\u201d \u2192 \u201cGitHub\u201d.",
                            AnyElement(std::move(add_controls))));
  // The index only keeps the button ids apart (term-remove-0, term-remove-1); an empty list adds
  // no rows.
  for (std::size_t i = 0; i < person.terms.size(); ++i) {
    const std::string& term = person.terms[i];
    // term refers into person.terms, but the capture copies the string, so the listener keeps its
    // text even after the list changes.
    auto remove =
        cx.listener([term](SettingsView& view, const ClickEvent&, Window&, Cx& cx) { view.remove_term(term, cx); });
    std::move(out).child(row(term, std::nullopt,
                             AnyElement(small_button("term-remove-" + std::to_string(i), "Remove").on_click(remove))));
  }
  return out;
}

}  // namespace settings_view

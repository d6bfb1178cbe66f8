// The Look section: the zoom stepper with its reset, the text and interface font rows with their searchable
// lists, and the text size stepper.

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <utility>

#include "base/input/field/input.h"
#include "base/input/state/blink_cursor.h"
#include "lib/unicode/case_map.h"
#include "src/settings_view/font_letters.h"
#include "src/settings_view/settings_view.h"
#include "ui/element/anchored.h"
#include "ui/element/canvas.h"
#include "ui/element/text.h"

namespace settings_view {

namespace {

// The "−" (`step` -1) or "+" (+1) of a stepper whose top left corner is `origin`, at the zoom in force.
ui::Bounds step_button(ui::Point origin, int step) {
  // The "+" lies past the "−" and the value between them. With a button of, say, 28 and a value of
  // 56, at zoom 1.5 it starts (28 + 56) * 1.5 = 126 to the right of the origin.
  const float side = STEP_BUTTON * settings::ZOOM;
  const float x = step < 0 ? 0 : (STEP_BUTTON + STEP_VALUE) * settings::ZOOM;
  return {{origin.x + x, origin.y}, {side, side}};
}

}  // namespace

// Keeps the names that contain the query in any letter case, sorted without regard to case. An
// empty query is found in every name and so filters nothing; names that start with a dot are left
// out whatever the query.
std::vector<std::string> listed_fonts(const std::vector<std::string>& names, std::string_view query) {
  const std::string wanted = unicode::lowercase(query);
  // Pairs the lowercase sort key with a pointer to the original name, so the names are copied only
  // once they are listed. The pointers stay good because the caller's vector isn't changed here.
  std::vector<std::pair<std::string, const std::string*>> kept;
  for (const std::string& name : names) {
    if (name.starts_with('.')) continue;
    std::string lower = unicode::lowercase(name);
    if (lower.find(wanted) == std::string::npos) continue;
    kept.emplace_back(std::move(lower), &name);
  }
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // A name the text system reports twice is listed once, even when names differing only in case sort between
  // its two copies.
  std::vector<std::string> out;
  // The views refer to the caller's strings, not to the copies in the result, whose storage may
  // move as it grows. For "arial", "Arial", "arial" the sort keeps that order, since the keys are
  // equal, and the set drops the third.
  std::unordered_set<std::string_view> listed;
  for (const auto& [lower, name] : kept) {
    // The limit counts distinct names after sorting, so a long list keeps its alphabetical
    // beginning, and duplicates take up none of the room.
    if (out.size() == MAX_LISTED_FONTS) break;
    if (listed.insert(*name).second) out.push_back(*name);
  }
  return out;
}

std::string default_font_label(std::string_view family) {
  return family == SYSTEM_FONT ? "Default (System)" : "Default (" + std::string(family) + ")";
}

// Closes the menu if it is the open one, otherwise opens it, which also closes the other, since a
// single value says which menu is open. Both menus share one search field, so the search starts
// empty each time.
void SettingsView::toggle_font_menu(std::uint8_t menu, ui::Window& window, Cx& cx) {
  const bool was_open = fonts.open == menu;
  fonts.open = was_open ? NO_FONT_MENU : menu;
  fonts.reveal = !was_open;
  fonts.query.clear();
  // The query filters the list while the field holds the visible text; clearing only one of them
  // would leave a list that doesn't match what the field shows.
  fonts.search.update(cx.app(), [&](TextInput& field, TextInput::Cx& fcx) { field.set_value("", window, fcx); });
  if (was_open) {
    // Closing without a choice gives the focus back to the panel, away from the search field that
    // is no longer drawn. Opening puts it in that field, so the writer can type at once.
    window.focus(focus_handle);
  } else {
    const TextInput& field = fonts.search.read(cx.app());
    window.focus(field.focus_handle);
    field.blink_cursor.update(cx.app(), [](base::input::blink_cursor::BlinkCursor& blink,
                                           base::input::blink_cursor::BlinkCursor::Cx& bcx) { blink.start(bcx); });
  }
  cx.notify();
}

// No family means going back to the default font. The menu value also indexes the focus handles,
// so it must be one of the two font menus and not the value for no menu; the focus then lands on
// the selector whose list was open.
void SettingsView::choose_font(std::uint8_t menu, std::optional<std::string> family, ui::Window& window, Cx& cx) {
  const auto target = menu == INTERFACE_FONT_MENU ? settings::FontTarget::Interface : settings::FontTarget::Text;
  change(settings::font_choice(std::move(family), target, setup.onboarding), cx);
  fonts.open = NO_FONT_MENU;
  window.focus(fonts.row_focus[menu]);
}

// A step of 0 is the Reset button's request; -1 and +1 come from the stepper.
void SettingsView::step_zoom(int step, Cx& cx) { change(settings::zoom_step(step, setup.onboarding), cx); }

// Must run before the zoom changes: it measures the button at the zoom in force against the place
// where the stepper was last drawn. A click whose position is outside that button leaves the hold
// as it was.
void SettingsView::hold_zoom_stepper(int step, ui::Point pointer) {
  const ui::Bounds button = step_button(zoom_stepper.drawn->origin, step);
  if (!button.contains(pointer)) return;
  // The point is kept as a fraction of the button because the button's size is about to change. A
  // pointer 7 into a button 28 wide gives 0.25, which in a button 35 wide is 8.75 from its left
  // edge.
  zoom_stepper.held = ZoomStepper::Held{
      pointer,
      {(pointer.x - button.origin.x) / button.size.width, (pointer.y - button.origin.y) / button.size.height},
      step};
}

// Without a size of their own, the person steps from the default: the first "+" stores the default
// size changed by one step.
void SettingsView::step_text_size(float step, Cx& cx) {
  change(settings::text_size_step(person.font_size.value_or(DEFAULT_TEXT_SIZE), step, setup.onboarding), cx);
}

ui::Div SettingsView::font_row(bool interface, std::string label, ui::Window& window, Cx& cx) {
  using namespace ui;
  const std::uint8_t menu = interface ? INTERFACE_FONT_MENU : TEXT_FONT_MENU;
  const std::optional<std::string>& current = interface ? person.ui_font : person.font;
  const std::string fallback(interface ? SYSTEM_FONT : fonts.default_family.view());
  const std::string name = current.value_or(fallback);
  const bool open = fonts.open == menu;

  auto color = theme.text;
  const std::string shown = name == SYSTEM_FONT ? "System" : name;
  // The current choice previews itself, unless its face has no letters for its name.
  const std::string face = cx.app().default_global<FontLetters>()(name, shown) ? name : std::string();
  auto select = selector(interface ? "font-ui" : "font-text", 220, open)
                    .track_focus(fonts.row_focus[menu])
                    .text([color, face](TextStyleRefinement& t) {
                      t.font_size = zoomed(13.5f), t.color = color;
                      if (!face.empty()) t.font_family = face;
                      t.white_space = WhiteSpace::Nowrap, t.text_overflow = TextOverflow::Ellipsis;
                    })
                    .on_click(cx.listener([menu](SettingsView& view, const ClickEvent&, Window& window, Cx& cx) {
                      view.toggle_font_menu(menu, window, cx);
                    }))
                    .child(ui::text(shown));
  auto controls = div().flex_row().flex_wrap().items(AlignItems::Center).gap(zoomed(8)).child(std::move(select));
  // Only the text font has a size of its own here. The label rounds to a whole number, so a stored
  // 16.5 reads "17", while a step starts from the stored value.
  if (!interface) {
    const float size = person.font_size.value_or(DEFAULT_TEXT_SIZE);
    auto step = [&](float by) {
      return cx.listener([by](SettingsView& view, const ClickEvent&, Window&, Cx& cx) { view.step_text_size(by, cx); });
    };
    std::move(controls).child(stepper("font-size", std::to_string(std::lround(size)), step(-1), step(1)));
  }

  auto out = div().flex_col().child(row(std::move(label), std::nullopt, AnyElement(std::move(controls))));
  if (!open) return out;

  // The open list: the search field, then the matching families, each named in its own face, so the list shows
  // what it offers; a face without the name's letters (a family of symbols) names itself in the interface font.
  const FontLetters& letters = cx.app().default_global<FontLetters>();
  auto pick = [&](std::optional<std::string> family) {
    return cx.listener([menu, family](SettingsView& view, const ClickEvent&, Window& window, Cx& cx) {
      view.choose_font(menu, family, window, cx);
    });
  };
  auto entry = [&](ElementId id, std::string text, std::optional<std::string> family, std::string face) {
    // Tests the text that will be drawn, which for the default entry is the whole label and not
    // just the family's name.
    if (!letters(face, text)) face.clear();
    return div()
        .id(std::move(id))
        .padding({zoomed(5), zoomed(10), zoomed(5), zoomed(10)})
        .rounded(zoomed(6))
        .hover([fill = theme.hover](StyleRefinement& s) { s.background = Background(fill); })
        .cursor(CursorStyle::PointingHand)
        .focusable()
        .focus_ring(theme.accent, theme.surface)
        .text([face](TextStyleRefinement& t) {
          t.font_size = zoomed(13.5f);
          if (!face.empty()) t.font_family = face;
        })
        .on_click(pick(std::move(family)))
        .child(ui::text(std::move(text)));
  };
  auto list = div().id("font-list").h(zoomed(200)).overflow_y_scroll(fonts.scroll).p(zoomed(4)).flex_col();
  // The default entry shows only while the search is empty, so that a search lists nothing but
  // matching families. It carries no family, so picking it clears the choice instead of storing
  // the present default by name.
  if (fonts.query.empty()) {
    std::move(list).child(entry("font-default", default_font_label(fallback), std::nullopt, fallback));
  }
  const std::vector<std::string> families = listed_fonts(fonts.families, fonts.query);
  // The ids number positions in the filtered list, not families: "font-0" can be a different
  // family after the next keystroke. The click listener therefore carries the family itself.
  for (std::size_t i = 0; i < families.size(); ++i) {
    std::move(list).child(entry("font-" + std::to_string(i), families[i], families[i], families[i]));
  }
  // The reveal flag is read and cleared in the same step, so only the first draw after opening
  // passes true; later draws of the open list, as on each change of the search, don't ask for it
  // again.
  return std::move(out).child(
      div()
          .flex_col()
          .reveal(std::exchange(fonts.reveal, false))
          .margin({zoomed(6), px(0), zoomed(6), px(0)})
          .border(Edges<Pixels>::all(1), theme.border)
          .rounded(zoomed(8))
          .bg(theme.raised)
          .overflow_hidden()
          .arrow_keys()
          .text([color](TextStyleRefinement& t) { t.color = color; })
          .child(div()
                     .padding({zoomed(8), zoomed(12), zoomed(8), zoomed(12)})
                     .border({0, 0, 1, 0}, theme.border)
                     .text([](TextStyleRefinement& t) { t.font_size = zoomed(13); })
                     .child(field_frame(fonts.search, window, cx).w(percent(100)).h(zoomed(28))))
          .child(std::move(list)));
}

ui::Div SettingsView::look_section(ui::Window& window, Cx& cx) {
  using namespace ui;
  auto zoom = [&](int step) {
    return cx.listener([step](SettingsView& view, const ClickEvent& click, Window&, Cx& cx) {
      // The hold comes before the step because it needs the old zoom's geometry. Reset takes no
      // hold, since its button isn't part of the stepper.
      if (step != 0) view.hold_zoom_stepper(step, click.up.position);
      view.step_zoom(step, cx);
    });
  };
  // Rounds to the nearest whole number; plain truncation would show a product just under 110 as
  // 109.
  const long percent_shown = std::lround(settings::ZOOM * 100);
  // The zoom resizes the whole panel, the stepper's row and the stepper itself, and moves them: after a click on
  // "−" or "+" the stepper is drawn over the panel where the clicked button, grown or shrunk round the point the
  // pointer pressed, stays under the pointer, so that the next click steps again; on the panel's colour, over
  // whatever the new zoom lays out there. Its row keeps its room; it goes back there once the pointer moves off it
  // or leaves the window.
  const std::optional<ZoomStepper::Held>& held = zoom_stepper.held;
  // Notes where the stepper was painted, in storage shared with the view, for the next click to
  // measure against. While the stepper is held this is its place over the panel, so repeated
  // clicks work from there.
  auto track = [drawn = zoom_stepper.drawn](Bounds bounds, Frame&) { *drawn = bounds; };
  // Registered as the held stepper is painted, with the bounds of that very draw. The weak handle
  // keeps these window listeners from keeping the view alive.
  auto release_off_it = [self = cx.weak_entity()](Bounds bounds, Frame& frame) {
    auto release = [self](App& app) {
      (void)self.update(app, [](SettingsView& view, Cx& cx) {
        view.zoom_stepper.held.reset();
        cx.notify();
      });
    };
    frame.window().on_window_event<MouseMoveEvent>(
        [release, bounds](const MouseMoveEvent& e, DispatchPhase phase, Window&, App& app) {
          // Acting in the capture phase alone makes the release run once per event, before
          // handlers of the later phase could stop it.
          if (phase == DispatchPhase::Capture && !bounds.contains(e.position)) release(app);
        });
    frame.window().on_window_event<MouseExitEvent>(
        [release](const MouseExitEvent&, DispatchPhase phase, Window&, App& app) {
          if (phase == DispatchPhase::Capture) release(app);
        });
  };
  // The canvas is laid absolutely over the whole stepper, so the bounds it reports are the
  // stepper's own. The release listeners are passed only while the stepper is held.
  auto steps =
      stepper("zoom", std::to_string(percent_shown) + "%", zoom(-1), zoom(1))
          .relative()
          .child(
              canvas(std::move(track), held ? Canvas::Phase(std::move(release_off_it)) : nullptr).style([](Style& s) {
                s.position = Position::Absolute;
                s.inset = Edges<Length>::all(px(0));
              }));
  if (held) {
    // Solves for the stepper's corner that puts the pressed point back under the pointer at the
    // new zoom. With the pointer at x 200, a fraction of 0.25, a button 35 wide and a "+" that
    // starts at 105, the corner is 200 - 8.75 - 105 = 86.25. The vertical part needs no such
    // offset, as both buttons sit at the top.
    const Bounds button = step_button({0, 0}, held->step);
    const Point origin{held->pointer.x - held->fraction.x * button.size.width - button.origin.x,
                       held->pointer.y - held->fraction.y * button.size.height};
    // An empty box as wide as two buttons and the value stands in the row, so the controls beside
    // it don't shift, and the stepper itself is placed at the computed corner.
    steps = div()
                .flex_none()
                .w(zoomed(2 * STEP_BUTTON + STEP_VALUE))
                .h(zoomed(STEP_BUTTON))
                .child(anchored().position(origin).child(
                    std::move(steps).bg(theme.surface).rounded(zoomed(STEP_BUTTON / 4))));
  }
  auto controls = div()
                      .flex_row()
                      .items(AlignItems::Center)
                      .gap(zoomed(8))
                      .flex_wrap()
                      .child(std::move(steps))
                      .child(button("zoom-reset", "Reset").on_click(zoom(0)));
  return div()
      .flex_col()
      .child(heading("Size and fonts"))
      .child(row("Zoom", "Everything: text, panels, this window.", AnyElement(std::move(controls))))
      .child(font_row(false, "Text font", window, cx))
      .child(font_row(true, "Interface font", window, cx));
}

}  // namespace settings_view

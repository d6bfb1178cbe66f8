// The view's shell: construction, the one way a setting is saved, the navigation between the four sections,
// Escape, and the panel drawn around the current section.

#include "src/settings_view/settings_view.h"

#include <utility>

#include "base/input/state/layout_mode_input.h"
#include "src/models/apple.h"
#include "src/models/local_llm.h"
#include "src/settings_view/actions.h"
#include "src/update/checker.h"
#include "src/view_parts/scroll_area.h"
#include "ui/element/svg.h"
#include "ui/element/text.h"

namespace settings_view {
namespace {

using base::input::state::InputEvent;

struct Entry {
  Section section;
  std::string_view label;
  std::string_view icon;
};

constexpr Entry NAVIGATION[] = {
    {Section::Look, "Look", "icons/palette.svg"},
    {Section::WritingChecks, "Writing checks", "icons/spell-check.svg"},
    {Section::EditingModel, "Editing model", "icons/sparkles.svg"},
    {Section::Updates, "Updates", "icons/refresh.svg"},
};

// The navigation's most of the panel's width: its share at zoom 1 in the smallest window. A larger zoom in a small
// window leaves the rest to the body.
constexpr float NAVIGATION_SHARE = 40;
// The narrowest a section is laid out (× zoom): its widest control that cannot wrap, a stepper, with the body's
// padding. A body narrower than that scrolls across.
constexpr float MIN_SECTION_WIDTH = 28 + 54 + 28 + 2 * 28;
// The narrowest the navigation is laid out (× zoom): an entry's paddings, icon and gap around its longest word in
// the interface font, which also holds the title. A navigation narrower than that scrolls across.
constexpr float MIN_NAVIGATION_WIDTH = 2 * 10 + 2 * 10 + 15 + 10 + 60;

}  // namespace

ui::Length zoomed(float pixels) { return ui::px(pixels * settings::ZOOM); }

SettingsView::SettingsView(settings::Person record, theme::Theme palette, base::SharedString default_family,
                           Section first, std::vector<std::string> families, ui::Window& window, Cx& cx)
    : person(std::move(record)),
      theme(palette),
      section(first),
      fonts(TextInput::create(window, cx.app()), std::move(default_family), std::move(families)),
      term_input(TextInput::create(window, cx.app())),
      focus_handle(cx.focus_handle()) {
  ui::App& app = cx.app();
  for (std::size_t i = 0; i < std::size(NAVIGATION); ++i) nav_focus_.push_back(cx.focus_handle().tab_stop(true));
  // One for each font row, indexed by its menu (text, interface).
  fonts.row_focus = {cx.focus_handle().tab_stop(true), cx.focus_handle().tab_stop(true)};
  fonts.search.update(app, [](TextInput& field, TextInput::Cx&) { field.placeholder = "Type to search fonts"; });
  term_input.update(app, [](TextInput& field, TextInput::Cx&) { field.placeholder = "GitHub, Keldo Writer, iOS …"; });
  subscriptions_.push_back(cx.subscribe<InputEvent>(
      fonts.search, [](SettingsView& view, ui::Entity<TextInput>& field, const InputEvent& event, Cx& cx) {
        if (!std::holds_alternative<InputEvent::Change>(event.value)) return;
        view.fonts.query = field.read(cx.app()).text.to_string();
        cx.notify();
      }));
  subscriptions_.push_back(cx.subscribe_in<InputEvent>(
      term_input, window,
      [](SettingsView& view, ui::Entity<TextInput>&, const InputEvent& event, ui::Window& window, Cx& cx) {
        if (std::holds_alternative<InputEvent::PressEnter>(event.value)) view.add_term(window, cx);
      }));
  window.focus(focus_handle);
  if (section == Section::EditingModel) editing_model.apple_unavailable = models::system_model_unavailable();
  set_theme(theme, cx);
  // A download that runs since before the panel opened shows its progress.
  watch_downloads(cx);
  if (section == Section::Updates) tick(cx);
}

void SettingsView::set_theme(const theme::Theme& palette, Cx& cx) {
  theme = palette;
  for (const ui::Entity<TextInput>& field : {fonts.search, term_input}) {
    field.update(cx.app(), [&](TextInput& state, TextInput::Cx& fcx) {
      base::input::state::set_editor_style(state, palette.input_style());
      fcx.notify();
    });
  }
  cx.notify();
}

void SettingsView::apply(settings::Person applied, const theme::Theme& palette, Cx& cx) {
  set_theme(palette, cx);
  const settings::Model preselected = person.model;
  const bool keeps_model = setup.onboarding && !applied.setup_model_chosen;
  person = std::move(applied);
  if (keeps_model) person.model = preselected;
  cx.notify();
}

ui::Entity<SettingsView> SettingsView::create(settings::Person person, theme::Theme theme,
                                              base::SharedString default_font, Section section,
                                              std::vector<std::string> font_names, ui::Window& window, ui::App& app) {
  return app.new_entity<SettingsView>([&](Cx& cx) {
    return SettingsView(std::move(person), theme, std::move(default_font), section, std::move(font_names), window, cx);
  });
}

void SettingsView::change(settings::Edit edit, Cx& cx) {
  const settings::Model before = person.model;
  settings::Changed changed = settings::change(edit);
  person = std::move(changed.person);
  // A catalogue model that is no longer the chosen one gives its memory back.
  if (const models::LocalModel* left = before.local_model(); left != nullptr && !(person.model == before)) {
    models::unload(*left);
  }
  cx.emit(SettingsEvent{SettingsEvent::Changed{person, std::move(changed.notice)}});
  cx.notify();
}

void SettingsView::select_section(Section chosen, ui::Window& window, Cx& cx) {
  // The system model's availability is asked each time its section opens, and only then.
  if (chosen == Section::EditingModel && section != chosen)
    editing_model.apple_unavailable = models::system_model_unavailable();
  fonts.open = NO_FONT_MENU;
  section = chosen;
  if (chosen == Section::Updates) tick(cx);
  window.focus(focus_handle);
  cx.notify();
}

void SettingsView::close_settings(ui::Window& window, Cx& cx) {
  if (setup.onboarding) return;
  if (fonts.open != NO_FONT_MENU) {
    fonts.open = NO_FONT_MENU;
    window.focus(focus_handle);
    cx.notify();
    return;
  }
  cx.emit(SettingsEvent{SettingsEvent::Close{}});
}

ui::Div SettingsView::nav_item(Section entry, std::string_view icon, std::string_view label, Cx& cx) const {
  using namespace ui;
  const bool selected = entry == section;
  auto out = div()
                 .id(std::string(label))
                 .flex_row()
                 .items(AlignItems::Center)
                 .gap(zoomed(10))
                 .padding({zoomed(7), zoomed(10), zoomed(7), zoomed(10)})
                 .rounded(zoomed(7))
                 .cursor(CursorStyle::PointingHand)
                 .track_focus(nav_focus_[static_cast<std::size_t>(entry)])
                 .focusable()
                 .focus_ring(theme.accent, theme.surface)
                 .on_click(cx.listener([entry](SettingsView& view, const ClickEvent&, Window& window, Cx& cx) {
                   // An entry chosen from the keyboard keeps the focus, so that Tab goes on from there.
                   const ui::FocusHandle& own = view.nav_focus_[static_cast<std::size_t>(entry)];
                   const bool kept = own.is_focused(window);
                   view.select_section(entry, window, cx);
                   if (kept) window.focus(own);
                 }));
  if (selected) {
    std::move(out).bg(theme.raised);
  } else {
    std::move(out).hover([fill = theme.hover](StyleRefinement& s) { s.background = Background(fill); });
  }
  auto color = theme.text;
  std::move(out)
      .child(
          svg().path(std::string(icon)).size(zoomed(15)).flex_none().text_color(selected ? theme.accent : theme.muted))
      .child(div()
                 .flex_1()
                 .min_w(px(0))
                 .text([color](TextStyleRefinement& t) { t.font_size = zoomed(13.5f), t.color = color; })
                 .child(ui::text(std::string(label))));
  // A staged update waits for a restart.
  if (entry == Section::Updates && update::ready()) {
    std::move(out).child(div().id("updates-dot").flex_none().size(zoomed(7)).rounded(zoomed(4)).bg(theme.accent));
  }
  return out;
}

ui::AnyElement SettingsView::render(ui::Window& window, Cx& cx) {
  using namespace ui;
  auto close = cx.listener(
      [](SettingsView& view, const CloseSettings&, Window& window, Cx& cx) { view.close_settings(window, cx); });
  if (setup.onboarding) {
    return AnyElement(div()
                          .id("onboarding")
                          .track_focus(focus_handle)
                          .tab_group()
                          .key_context(SETTINGS_CONTEXT)
                          .on_action<CloseSettings>(std::move(close))
                          .w(percent(100))
                          .h(zoomed(620))
                          .max_h(percent(100))
                          .flex_col()
                          .bg(theme.surface)
                          .child(onboarding_panel(cx)));
  }

  auto title_color = theme.text;
  // A label wraps between its words but never breaks one: the entries are laid out no narrower than an entry's
  // longest word needs, so where the navigation is narrower than that (a large zoom in a small window leaves it room
  // for hardly more than an entry's icon) it scrolls across, as it scrolls down where it is taller than the panel,
  // with a bar for each way it scrolls.
  auto navigation = div().id("settings-navigation").size_full().overflow_scroll(nav_scroll_).flex_col();
  auto entries = div()
                     .flex_none()
                     .min_w(zoomed(MIN_NAVIGATION_WIDTH))
                     .p(zoomed(10))
                     .flex_col()
                     .gap(zoomed(2))
                     .child(div()
                                .padding({zoomed(6), zoomed(10), zoomed(12), zoomed(10)})
                                .text([title_color](TextStyleRefinement& t) {
                                  t.font_size = zoomed(16), t.font_weight = FONT_WEIGHT_SEMIBOLD;
                                  t.color = title_color;
                                })
                                .child(ui::text("Settings")));
  for (const Entry& entry : NAVIGATION) {
    std::move(entries).child(nav_item(entry.section, entry.icon, entry.label, cx));
  }
  std::move(navigation).child(std::move(entries));
  auto navigation_column =
      div()
          .relative()
          .flex_none()
          .w(zoomed(190))
          .max_w(percent(NAVIGATION_SHARE))
          .h(percent(100))
          .border({0, 1, 0, 0}, theme.border)
          .child(std::move(navigation))
          .child(view_parts::scrollbar_overlay(nav_scroll_, base::scrollbar::ScrollbarAxes::Both, false));

  Div current = div().w(percent(100)).flex_col();
  switch (section) {
    case Section::Look:
      std::move(current).child(look_section(window, cx));
      break;
    case Section::WritingChecks:
      std::move(current).child(writing_checks_section(window, cx));
      break;
    case Section::EditingModel:
      std::move(current).child(editing_model_section(cx));
      break;
    case Section::Updates:
      std::move(current).child(updates_section(cx));
      break;
  }

  auto content = div()
                     .relative()
                     .flex_grow(1)
                     .flex_shrink(1)
                     .flex_basis(px(0))
                     .h(percent(100))
                     .min_w(px(0))
                     .child(div()
                                .id("settings-body")
                                .size_full()
                                .flex_col()
                                .overflow_scroll(scroll_handle)
                                .child(div()
                                           .flex_none()
                                           .min_w(zoomed(MIN_SECTION_WIDTH))
                                           .flex_col()
                                           .padding({zoomed(22), zoomed(28), zoomed(22), zoomed(28)})
                                           .child(std::move(current))))
                     .child(view_parts::scrollbar_overlay(scroll_handle, base::scrollbar::ScrollbarAxes::Both, false));

  return AnyElement(div()
                        .id("settings")
                        .track_focus(focus_handle)
                        .tab_group()
                        .key_context(SETTINGS_CONTEXT)
                        .on_action<CloseSettings>(std::move(close))
                        .w(percent(100))
                        .h(zoomed(620))
                        .min_h(px(0))
                        .flex_row()
                        .items(AlignItems::Start)
                        .bg(theme.surface)
                        .child(std::move(navigation_column))
                        .child(std::move(content)));
}

}  // namespace settings_view

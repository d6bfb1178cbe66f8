// The settings panel's shell inside the main window: every way it opens and closes, the navigation between its
// sections, where the keys go, and the frame's sizes at other zooms.
#include "src/settings_view/settings_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "src/models/apple.h"
#include "src/models/local_models.h"
#include "tests/src/settings_view/settings_harness.h"
#include "tests/src/window/cut_controls.h"
#include "tests/support/contrast.h"
#include "ui/geometry/edges.h"

namespace {

using settings_test::Panel;
using settings_view::Section;
using window::KeldoWriter;

TEST(SettingsPanel, OpensWithItsKeyOrTheMenuAndClosesWithEscapeOrABackdropPress) {
  Panel p;
  p.keys("cmd-,");
  ASSERT_TRUE(p.open());
  EXPECT_EQ(p.panel().section, Section::Look);
  EXPECT_FALSE(p.panel().setup.onboarding);
  // The new view holds the keyboard focus, so its "Settings" context takes Escape at once.
  EXPECT_EQ(p.window.focused_id(), p.panel().focus_handle.id());
  EXPECT_TRUE(p.has("settings") && p.has("settings-body") && p.has("Look") && p.has("Updates"));
  EXPECT_TRUE(p.shows("Settings") && p.shows("SIZE AND FONTS"));

  p.keys("escape");
  EXPECT_FALSE(p.open());
  EXPECT_FALSE(p.has("settings"));
  EXPECT_EQ(p.window.focused_id(), p.editor().focus_handle.id());

  // The menu's row dispatches the same action.
  p.window.dispatch_action(*ui::make_action(window::OpenSettings{}));
  p.cx.run_until_parked();
  p.draw();
  ASSERT_TRUE(p.open());
  // A press on the panel's own frame goes no further; one on the darkened area around it closes it.
  const ui::Bounds frame = *p.find("settings-frame");
  p.press_at({frame.origin.x + frame.size.width - 40, frame.origin.y + frame.size.height - 10});
  EXPECT_TRUE(p.open());
  p.press_at({frame.origin.x / 2, frame.origin.y + 10});
  EXPECT_FALSE(p.open());
  EXPECT_EQ(p.window.focused_id(), p.editor().focus_handle.id());
}

TEST(SettingsPanel, ClosingGivesTheFocusToTheViewWhileThePreviewIsOpen) {
  Panel p;
  p.set_text("# Notes");
  p.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.toggle_preview(p.window, cx); });
  p.draw();
  p.keys("cmd-,");
  ASSERT_TRUE(p.open());
  p.keys("escape");
  EXPECT_FALSE(p.open());
  EXPECT_TRUE(p.view().preview);
  EXPECT_EQ(p.window.focused_id(), p.view().focus_handle.id());
  // Escape now reaches the preview's context and closes it in turn.
  p.keys("escape");
  EXPECT_FALSE(p.view().preview);
}

TEST(SettingsPanel, AnOpenPanelKeepsItsSectionWhenAskedToOpenAgain) {
  Panel p;
  p.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.open_settings(Section::WritingChecks, p.window, cx); });
  p.draw();
  const ui::EntityId first = p.view().settings.view->entity_id();
  p.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.open_settings(Section::EditingModel, p.window, cx); });
  p.keys("cmd-,");
  EXPECT_EQ(p.view().settings.view->entity_id(), first);
  EXPECT_EQ(p.panel().section, Section::WritingChecks);
}

TEST(SettingsPanel, NavigationSwitchesSectionsAndAsksForTheSystemModelOnlyWhenItsSectionOpens) {
  Panel p;
  p.keys("cmd-,");
  EXPECT_FALSE(p.panel().editing_model.apple_unavailable);  // opened on Look: not asked
  p.click("Writing checks");
  EXPECT_EQ(p.panel().section, Section::WritingChecks);
  EXPECT_TRUE(p.shows("AUTOMATIC REVIEW") && p.shows("TERM LIST"));
  EXPECT_FALSE(p.shows("SIZE AND FONTS"));

  p.click("Editing model");
  EXPECT_EQ(p.panel().section, Section::EditingModel);
  EXPECT_EQ(p.panel().editing_model.apple_unavailable, models::system_model_unavailable());
  ASSERT_TRUE(p.panel().editing_model.apple_unavailable);  // never usable on Linux
  // Asked again only when the section is opened from another one.
  p.update_panel([](settings_view::SettingsView& v, auto&) { v.editing_model.apple_unavailable = "kept"; });
  p.click("Editing model");
  EXPECT_EQ(p.panel().editing_model.apple_unavailable, "kept");
  p.click("Updates");
  p.click("Editing model");
  EXPECT_NE(p.panel().editing_model.apple_unavailable, "kept");

  // The selected entry is drawn on the raised fill with its icon in the accent; the others are muted.
  const theme::Theme& theme = p.view().theme;
  const ui::Bounds panel = *p.find("settings");
  std::vector<ui::Hsla> icon_colors;
  for (const auto& entry : p.renderer->scene().entries()) {
    const auto* icon = std::get_if<ui::SvgImage>(&entry.primitive);
    if (icon && panel.contains(icon->bounds.origin)) icon_colors.push_back(icon->color);
  }
  EXPECT_EQ(icon_colors, (std::vector<ui::Hsla>{theme.muted, theme.muted, theme.accent, theme.muted}));
  // Any section change gives the focus back to the view.
  EXPECT_EQ(p.window.focused_id(), p.panel().focus_handle.id());
}

TEST(SettingsPanel, OpeningOnTheEditingModelAsksForTheSystemModelAtOnce) {
  Panel p;
  p.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.open_settings(Section::EditingModel, p.window, cx); });
  EXPECT_TRUE(p.panel().editing_model.apple_unavailable);
}

TEST(SettingsPanel, EscapeClosesAnOpenFontListFirst) {
  Panel p;
  p.keys("cmd-,");
  p.click("font-text");
  ASSERT_EQ(p.panel().fonts.open, settings_view::TEXT_FONT_MENU);
  // The search field has the focus; Escape passes through it to the panel.
  EXPECT_EQ(p.window.focused_id(), p.panel().fonts.search.read(p.cx.app()).focus_handle.id());
  p.keys("escape");
  ASSERT_TRUE(p.open());
  EXPECT_EQ(p.panel().fonts.open, settings_view::NO_FONT_MENU);
  EXPECT_FALSE(p.has("font-list"));
  EXPECT_EQ(p.window.focused_id(), p.panel().focus_handle.id());
  p.keys("escape");
  EXPECT_FALSE(p.open());
}

TEST(SettingsPanel, SizesFollowTheZoomButBordersStayOnePixel) {
  struct Case {
    float zoom;
    ui::Size window;
    float frame_width;
    float nav_width;
    float panel_height;
  } cases[] = {
      {1.0f, {1200, 800}, 880, 190, 620},
      {1.5f, {1400, 1000}, 1320, 285, 930},
      {1.5f, {1000, 1000}, 1000, 285, 930},  // never wider than the window
  };
  for (const Case& c : cases) {
    Panel p(R"({"zoom": )" + std::to_string(c.zoom) + "}");
    p.window.set_viewport_size(c.window);
    p.keys("cmd-,");
    const auto frame = p.find("settings-frame");
    const auto panel = p.find("settings");
    const auto look = p.find("Look");
    ASSERT_TRUE(frame && panel && look);
    EXPECT_FLOAT_EQ(frame->size.width, c.frame_width) << c.zoom;
    EXPECT_FLOAT_EQ(panel->size.height, c.panel_height) << c.zoom;
    // The navigation column: its padding and the entry's own left edge.
    EXPECT_FLOAT_EQ(look->origin.x - frame->origin.x, 1 + 10 * c.zoom) << c.zoom;
    EXPECT_FLOAT_EQ(look->size.width, c.nav_width - 20 * c.zoom - 1) << c.zoom;
  }
}

TEST(SettingsPanel, HeadingsAreUpperCaseAndRowsKeepTheirControlAtTheRightEnd) {
  Panel p;
  p.keys("cmd-,");
  EXPECT_TRUE(p.shows("SIZE AND FONTS"));
  EXPECT_TRUE(p.shows("Everything: text, panels, this window."));
  // The zoom row's control (its "Reset") and the text font row's stepper end at the same right edge.
  const auto reset = p.find("zoom-reset");
  const auto plus = p.find("font-size-plus");
  const auto body = p.find("settings-body");
  ASSERT_TRUE(reset && plus && body);
  EXPECT_FLOAT_EQ(reset->origin.x + reset->size.width, plus->origin.x + plus->size.width);
  EXPECT_FLOAT_EQ(reset->origin.x + reset->size.width, body->origin.x + body->size.width - 28);
}

// The search field of a font list and the term field: their line sits in the middle of the box, its text drawn
// there, at every zoom.
TEST(SettingsPanel, TheOneLineFieldsCentreTheirTextInTheirBoxes) {
  for (const char* zoom : {"1", "2"}) {
    Panel p(std::string(R"({"zoom": )") + zoom + "}");
    p.keys("cmd-,");
    const auto centred = [&](const ui::Entity<settings_view::SettingsView::TextInput>& field, const char* what) {
      const auto box = p.find("input-state");
      const std::optional<ui::Bounds> line = field.read(p.cx.app()).last_bounds;
      ASSERT_TRUE(box && line) << what << " at zoom " << zoom;
      EXPECT_NEAR(line->origin.y + line->size.height / 2, box->origin.y + box->size.height / 2, 0.5f)
          << what << " at zoom " << zoom;
    };
    p.click("font-text");
    centred(p.panel().fonts.search, "the font search");
    p.click("Writing checks");
    centred(p.panel().term_input, "the term field");
  }
}

TEST(SettingsPanel, TheOnboardingCannotBeClosedUntilItsSetupIsStored) {
  Panel p(std::nullopt);  // a first run: no settings file
  p.draw();
  ASSERT_TRUE(p.open());
  EXPECT_TRUE(p.view().settings.onboarding && p.panel().setup.onboarding);
  EXPECT_EQ(p.panel().section, Section::EditingModel);
  EXPECT_TRUE(p.has("onboarding") && !p.has("settings"));
  EXPECT_EQ(p.find("settings-frame")->size.width, 720);
  // The recommended model is preselected in the view, not yet in the file.
  EXPECT_EQ(p.panel().person.model, settings::Model::local(models::recommended()));

  p.keys("escape");
  p.press_at({5, 400});
  p.update_panel([](settings_view::SettingsView&, settings_view::SettingsView::Cx& cx) {
    cx.emit(settings_view::SettingsEvent{settings_view::SettingsEvent::Close{}});
  });
  p.keys("cmd-,");
  EXPECT_TRUE(p.open() && p.panel().setup.onboarding);

  p.click("setup-later");
  EXPECT_FALSE(p.open());
  EXPECT_FALSE(p.view().settings.onboarding);
  const settings::Person stored = settings::load();
  EXPECT_TRUE(stored.onboarding_complete && stored.automatic_feedback);
  EXPECT_FALSE(stored.setup_model_chosen);
  EXPECT_EQ(stored.model, settings::Model::local(models::recommended()));
  EXPECT_EQ(p.view().person, stored);
  EXPECT_EQ(p.window.focused_id(), p.editor().focus_handle.id());
}

TEST(SettingsPanel, AnOnboardingWhoseSetupCannotBeStoredSaysSoAndStays) {
  Panel p(std::nullopt);
  std::filesystem::create_directories(p.home.path / "settings.json.tmp");
  p.click("setup-later");
  ASSERT_TRUE(p.open());
  ASSERT_TRUE(p.panel().setup.error);
  const std::string cause = std::make_error_code(std::errc::is_a_directory).message();
  EXPECT_EQ(*p.panel().setup.error, "Could not save your setup: " + cause + ". Try again.");
  EXPECT_TRUE(p.shows(*p.panel().setup.error));
  EXPECT_TRUE(p.view().settings.onboarding);
}

}  // namespace

namespace small_window {

// What a writer could not read or reach in the panel's body.
std::vector<std::string> hidden_or_cut(Panel& p) { return harness::hidden_or_cut(*p.renderer, "settings-body"); }

// The panel opened in the smallest window at `zoom` and the display's `scale`. However large the zoom, the
// navigation is to leave the body the larger part of the panel.
std::unique_ptr<Panel> smallest_window(const char* zoom, float scale) {
  auto p = std::make_unique<Panel>(std::string(R"({"zoom": )") + zoom + "}");
  p->window.set_scale_factor(scale);
  p->window.set_viewport_size({480, 360});
  p->keys("cmd-,");
  return p;
}

TEST(SettingsPanel, AtTheSmallestWindowEveryTitleAndControlOfEachSectionShowsWhole) {
  for (const float scale : {1.0f, 2.0f}) {
    for (const char* zoom : {"1", "1.4", "1.5"}) {
      const std::string at = std::string(" at zoom ") + zoom + " and scale " + std::to_string(scale);
      const std::unique_ptr<Panel> opened = smallest_window(zoom, scale);
      Panel& p = *opened;
      ASSERT_TRUE(p.open());
      EXPECT_GT(p.find("settings-body")->size.width, p.find("settings")->size.width / 2) << at;
      for (const char* section : {"Look", "Writing checks", "Editing model", "Updates"}) {
        p.click(section);
        p.draw();
        EXPECT_EQ(hidden_or_cut(p), std::vector<std::string>{}) << section << at;
      }
      // The font list and its search field fit too, and the list opens scrolled into view with its first rows.
      p.click("Look");
      p.click("font-ui");
      p.draw();
      EXPECT_EQ(hidden_or_cut(p), std::vector<std::string>{}) << "font list" << at;
      for (const char* entry : {"font-default", "font-0"})
        EXPECT_TRUE(harness::inside(*p.find(entry), *p.find("settings-body"))) << entry << at;
    }
  }
}

// Scrolls `box` (the body unless named) with the wheel, as far as it goes, until `id` lies in view (its start,
// when it is wider).
void wheel_to(Panel& p, const ui::ElementId& id, const ui::ElementId& box = "settings-body") {
  const ui::Bounds body = *p.find(box);
  const ui::Bounds target = *p.find(id);
  const auto delta = [](float start, float length, float view_start, float view_length) {
    if (start < view_start) return view_start - start;
    return -std::clamp(start + length - (view_start + view_length), 0.0f, start - view_start);
  };
  const ui::Point by{delta(target.origin.x, target.size.width, body.origin.x, body.size.width),
                     delta(target.origin.y, target.size.height, body.origin.y, body.size.height)};
  p.cx.simulate_event(
      p.window, ui::ScrollWheelEvent{{body.origin.x + 8, body.origin.y + 8}, {ui::ScrollDelta::Unit::Pixels, by}, {}});
  p.draw();
}

// Whether `box` (the body unless named) shows `id` whole, or, where it is wider, from its start as far as it goes.
bool in_view(Panel& p, const ui::ElementId& id, const ui::ElementId& box = "settings-body") {
  const ui::Bounds body = *p.find(box);
  ui::Bounds shown = *p.find(id);
  if (shown.size.width > body.size.width) shown.size.width = ui::right(body) - shown.origin.x;
  return harness::inside(shown, body);
}

TEST(SettingsPanel, AtTheLargestZoomsTheSmallestWindowScrollsToEveryControlOfTheLook) {
  for (const float scale : {1.0f, 2.0f}) {
    for (const char* zoom : {"2", "3"}) {
      const std::string at = std::string(" at zoom ") + zoom + " and scale " + std::to_string(scale);
      const std::unique_ptr<Panel> opened = smallest_window(zoom, scale);
      Panel& p = *opened;
      ASSERT_TRUE(p.open());
      EXPECT_GT(p.find("settings-body")->size.width, p.find("settings")->size.width / 2) << at;
      // The navigation scrolls to each of its entries, and its title and every entry's label lie within what it
      // scrolls across, no word broken.
      ASSERT_TRUE(p.has("settings-navigation"));
      const auto navigation_whole = [&](const std::vector<std::string>& words, const std::string& what) {
        EXPECT_EQ(harness::hidden_or_cut(*p.renderer, "settings-navigation", p.panel().navigation_scroll()),
                  std::vector<std::string>{})
            << what << at;
        const std::vector<std::string> drawn = p.texts();
        for (const std::string& word : words)
          EXPECT_TRUE(std::ranges::any_of(drawn, [&](const std::string& t) { return t.find(word) != t.npos; }))
              << word << at;
      };
      navigation_whole({"Settings"}, "title");
      const std::pair<const char*, std::vector<std::string>> entries[] = {{"Updates", {"Updates"}},
                                                                          {"Editing model", {"Editing", "model"}},
                                                                          {"Writing checks", {"Writing", "checks"}},
                                                                          {"Look", {"Look"}}};
      for (const auto& [entry, words] : entries) {
        wheel_to(p, entry, "settings-navigation");
        EXPECT_TRUE(in_view(p, entry, "settings-navigation")) << entry << at;
        navigation_whole(words, entry);
      }
      // Whatever does not fit beside the navigation is reached by scrolling the body, across or down.
      for (const char* id :
           {"zoom-minus", "zoom-plus", "zoom-reset", "font-text", "font-size-minus", "font-size-plus", "font-ui"}) {
        wheel_to(p, id);
        EXPECT_TRUE(in_view(p, id)) << id << at;
      }
      // Every title and description lies within what the body scrolls across.
      EXPECT_EQ(harness::hidden_or_cut(*p.renderer, "settings-body", p.panel().scroll_handle),
                std::vector<std::string>{})
          << at;
      // An opened list is scrolled into view with its first rows, not only its search field.
      p.click("font-ui");
      p.draw();
      for (const char* entry : {"font-default", "font-0"}) EXPECT_TRUE(in_view(p, entry)) << entry << at;
    }
  }
}

// The thumbs drawn over `box`: one along its bottom edge (it scrolls across) and one along its right edge (it
// scrolls down), each shorter than its edge, so that it shows there is more.
struct Bars {
  bool across = false;
  bool down = false;
  bool operator==(const Bars&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Bars& bars) {
  return out << "{across " << bars.across << ", down " << bars.down << "}";
}

// Each thumb drawn over `box`, with the edge it lies along and its fill.
std::vector<std::pair<Bars, ui::Hsla>> thumbs_over(Panel& p, const ui::ElementId& box) {
  const ui::Bounds area = *p.find(box);
  const float track = 16;
  std::vector<std::pair<Bars, ui::Hsla>> out;
  for (const auto& entry : p.renderer->scene().entries()) {
    const auto* quad = std::get_if<ui::Quad>(&entry.primitive);
    if (!quad || !quad->background || entry.opacity == 0 || !harness::inside(quad->bounds, area)) continue;
    const auto* fill = std::get_if<ui::Hsla>(&quad->background->fill);
    if (!fill || fill->a == 0) continue;
    const ui::Bounds& q = quad->bounds;
    const Bars along{
        q.size.height <= track && q.origin.y >= area.origin.y + area.size.height - track &&
            q.size.width < area.size.width - 1,
        q.size.width <= track && q.origin.x >= ui::right(area) - track && q.size.height < area.size.height - 1};
    if (along.across || along.down) out.emplace_back(along, fill->with_alpha(fill->a * entry.opacity));
  }
  return out;
}

Bars bars_over(Panel& p, const ui::ElementId& box) {
  Bars out;
  for (const auto& [along, fill] : thumbs_over(p, box)) {
    out.across = out.across || along.across;
    out.down = out.down || along.down;
  }
  return out;
}

// Where the navigation scrolls, across or down, it shows the bar it scrolls by, as the body does; at zoom 3 it is
// too narrow for its labels, which it scrolls across.
TEST(SettingsPanel, TheNavigationShowsABarWhereItScrolls) {
  for (const float scale : {1.0f, 2.0f}) {
    for (const char* zoom : {"1", "2", "3"}) {
      const std::string at = std::string(" at zoom ") + zoom + " and scale " + std::to_string(scale);
      const std::unique_ptr<Panel> opened = smallest_window(zoom, scale);
      Panel& p = *opened;
      p.draw();
      const ui::Bounds navigation = *p.find("settings-navigation");
      const ui::Size content = p.panel().navigation_scroll().content_size();
      const Bars scrolls{content.width > navigation.size.width + 0.5f, content.height > navigation.size.height + 0.5f};
      if (std::string_view(zoom) == "3") {
        EXPECT_TRUE(scrolls.across) << at;
      }
      EXPECT_EQ(bars_over(p, "settings-navigation"), scrolls) << at;
      EXPECT_EQ(bars_over(p, "settings-body").across,
                p.panel().scroll_handle.content_size().width > p.find("settings-body")->size.width + 0.5f)
          << at;
    }
  }
}

// The scrollbars' thumbs stand out on the panel in both palettes: the dark one draws them light, not in the
// near-black that shows on the light panels.
TEST(SettingsPanel, TheScrollbarsStandOutInBothPalettes) {
  for (const ui::WindowAppearance appearance : {ui::WindowAppearance::Light, ui::WindowAppearance::Dark}) {
    const std::unique_ptr<Panel> opened = smallest_window("3", 1);
    Panel& p = *opened;
    p.window.set_appearance(appearance);
    p.cx.run_until_parked();
    p.draw();
    const theme::Theme palette = theme::Theme::for_appearance(appearance);
    const char* name = appearance == ui::WindowAppearance::Dark ? "dark" : "light";
    std::size_t seen = 0;
    for (const char* box : {"settings-navigation", "settings-body"}) {
      for (const auto& [along, fill] : thumbs_over(p, box)) {
        ++seen;
        for (const ui::Hsla ground : {palette.background, palette.surface}) {
          EXPECT_GE(test_contrast::contrast(ui::blend(ground, fill), ground), 2.0) << name << ", over " << box;
        }
      }
    }
    EXPECT_GT(seen, 0u) << name;
  }
}

}  // namespace small_window

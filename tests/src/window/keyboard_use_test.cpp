// Keyboard-only use of the window: Tab and Shift+Tab through the frontmost panel in reading order with a focus
// ring, Enter and Space on the focused control, arrows in the lists, the one-line fields reached by a click and by
// Tab, the key into the card at the caret, and the titlebar buttons as the accessibility client sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "src/editing/edit_kind.h"
#include "src/editing_view/editing_view.h"
#include "src/update/changelog.h"
#include "src/window/document_marks.h"
#include "tests/src/settings_view/settings_harness.h"
#include "tests/support/contrast.h"
#include "ui/accessibility.h"

namespace {

using settings_test::Panel;
using window::KeldoWriter;

// The element the focus ring is drawn around, by its own id ("zoom-plus", "alternative0"); empty when none.
std::string ringed(Panel& p) {
  for (const auto& entry : p.renderer->scene().entries()) {
    const auto* shadow = std::get_if<ui::Shadow>(&entry.primitive);
    if (!shadow || shadow->shadow.spread_radius != 2 || shadow->shadow.blur_radius != 0) continue;
    for (const auto& [path, bounds] : p.renderer->element_bounds()) {
      if (bounds != shadow->bounds) continue;
      const ui::ElementId& id = path.back();
      return id.name + (id.index ? std::to_string(*id.index) : "");
    }
  }
  return "";
}

// Each key in turn, with the element ringed after it.
std::vector<std::string> walk(Panel& p, std::string_view key, int times) {
  std::vector<std::string> out;
  for (int i = 0; i < times; ++i) {
    p.keys(key);
    out.push_back(ringed(p));
  }
  return out;
}

// Where the last frame drew the text field inside the element `owner`.
std::optional<ui::Bounds> field_in(Panel& p, const ui::ElementId& owner) {
  for (const auto& [path, bounds] : p.renderer->element_bounds()) {
    if (path.back() != ui::ElementId("input-state")) continue;
    for (const ui::ElementId& id : path)
      if (id == owner) return bounds;
  }
  return std::nullopt;
}

void press_inside(Panel& p, ui::Bounds b) { p.press_at({b.origin.x + 4, b.origin.y + b.size.height / 2}); }

TEST(KeyboardUse, TabWalksTheSettingsPanelInReadingOrderAndEnterAndSpacePress) {
  Panel p;
  p.keys("cmd-,");
  ASSERT_TRUE(p.open());
  EXPECT_EQ(ringed(p), "");
  EXPECT_EQ(walk(p, "tab", 12), (std::vector<std::string>{"Look", "Writing checks", "Editing model", "Updates",
                                                          "zoom-minus", "zoom-plus", "zoom-reset", "font-text",
                                                          "font-size-minus", "font-size-plus", "font-ui", "Look"}));
  EXPECT_EQ(walk(p, "shift-tab", 2), (std::vector<std::string>{"font-ui", "font-size-plus"}));
  p.keys("enter");
  EXPECT_EQ(settings::load().font_size, 20.0f);
  p.keys("space");
  EXPECT_EQ(settings::load().font_size, 21.0f);

  // A section chosen from the keyboard keeps the focus on its entry; its switch toggles with Space.
  p.keys("tab tab tab");
  ASSERT_EQ(ringed(p), "Writing checks");
  p.keys("enter");
  EXPECT_EQ(p.panel().section, settings_view::Section::WritingChecks);
  EXPECT_EQ(ringed(p), "Writing checks");
  EXPECT_EQ(walk(p, "tab", 3), (std::vector<std::string>{"Editing model", "Updates", "automatic-feedback"}));
  p.keys("space");
  EXPECT_FALSE(settings::load().automatic_feedback);
  p.keys("enter");
  EXPECT_TRUE(settings::load().automatic_feedback);

  // Escape leaves as it always does, from wherever the focus is in the panel.
  p.keys("escape");
  EXPECT_FALSE(p.open());
}

TEST(KeyboardUse, AClickOrTabPutsTheTermFieldUnderTheKeysAndTermsCanBeAdded) {
  Panel p;
  p.keys("cmd-,");
  p.click("Writing checks");
  const auto field = field_in(p, "settings");
  ASSERT_TRUE(field);
  press_inside(p, *field);
  EXPECT_TRUE(p.panel().term_input.read(p.cx.app()).focus_handle.is_focused(p.window));
  p.type("GitHub");
  p.keys("enter");
  EXPECT_EQ(settings::load().terms, std::vector<std::string>{"GitHub"});

  // From the switch, Tab goes to the field, then to "Add".
  p.window.focus(p.panel().focus_handle);
  p.keys("tab tab tab tab tab tab");
  EXPECT_TRUE(p.panel().term_input.read(p.cx.app()).focus_handle.is_focused(p.window));
  p.type("Keldo");
  EXPECT_EQ(walk(p, "tab", 1), std::vector<std::string>{"term-add"});
  p.keys("space");
  EXPECT_EQ(settings::load().terms, (std::vector<std::string>{"GitHub", "Keldo"}));
  EXPECT_EQ(walk(p, "tab", 2), (std::vector<std::string>{"term-remove-0", "term-remove-1"}));
}

TEST(KeyboardUse, ArrowsMoveThroughTheFontListAndEnterChoosesAFont) {
  Panel p;
  p.keys("cmd-,");
  p.keys("tab tab tab tab tab tab tab tab");
  ASSERT_EQ(ringed(p), "font-text");
  p.keys("enter");
  const auto& search = p.panel().fonts.search;
  ASSERT_TRUE(search.read(p.cx.app()).focus_handle.is_focused(p.window));
  EXPECT_EQ(walk(p, "down", 3), (std::vector<std::string>{"font-default", "font-0", "font-1"}));
  EXPECT_EQ(walk(p, "up", 1), std::vector<std::string>{"font-0"});
  p.keys("up up");
  EXPECT_TRUE(search.read(p.cx.app()).focus_handle.is_focused(p.window));
  // Tab leaves the field too; a click brings the keys back and typing filters the list.
  p.keys("tab");
  EXPECT_EQ(ringed(p), "font-default");
  press_inside(p, *field_in(p, "settings"));
  EXPECT_TRUE(search.read(p.cx.app()).focus_handle.is_focused(p.window));
  p.type("mo");
  EXPECT_EQ(p.panel().fonts.query, "mo");
  p.keys("down");
  EXPECT_EQ(ringed(p), "font-0");
  p.keys("enter");
  EXPECT_EQ(settings::load().font, "Mono");
  EXPECT_EQ(p.panel().fonts.open, settings_view::NO_FONT_MENU);
  // The keys stay where the list was opened, not back at the panel's start.
  EXPECT_EQ(ringed(p), "font-text");
  EXPECT_EQ(walk(p, "tab", 1), std::vector<std::string>{"font-size-minus"});
}

TEST(KeyboardUse, OnboardingIsReachableFromTheKeyboard) {
  Panel p(std::nullopt);  // a first run
  ASSERT_TRUE(p.open() && p.panel().setup.onboarding);
  EXPECT_EQ(walk(p, "tab", 1), std::vector<std::string>{"model-apple"});
  // Arrows go from row to row, past the buttons inside the rows; Tab reaches those buttons.
  p.keys("down");
  const std::string first_row = ringed(p);
  EXPECT_FALSE(first_row.empty() || first_row == "model-apple" || first_row.starts_with("download-"));
  EXPECT_EQ(walk(p, "tab", 1), std::vector<std::string>{"download-" + first_row});
  EXPECT_EQ(walk(p, "shift-tab", 3), (std::vector<std::string>{first_row, "model-apple", "setup-start"}));
  EXPECT_EQ(walk(p, "shift-tab", 1), std::vector<std::string>{"setup-later"});
  p.keys("escape");
  EXPECT_TRUE(p.open()) << "Escape does nothing in onboarding";
  p.keys("enter");
  EXPECT_FALSE(p.open());
  EXPECT_TRUE(settings::load().onboarding_complete);
}

// The editing menu on a short text, with a model that answers at once.
struct Menu {
  Menu() {
    editing_view::Suggester suggester;
    suggester.suggest = [this](const editing::Request& request, const models::Cancellation&,
                               const rewrite::OnText&) -> std::expected<rewrite::Suggested, std::string> {
      asked.push_back(request);
      return rewrite::Suggested{"A better text.", {}};
    };
    p.cx.app().set_global(std::move(suggester));
    p.set_text("A text.");
    p.keys("cmd-shift-e");
  }
  const editing_view::EditingView& edit() { return p.view().editing().read(p.cx.app()); }
  std::string instruction() { return edit().menu->input.read(p.cx.app()).text.to_string(); }
  bool field_focused() { return edit().menu->input.read(p.cx.app()).focus_handle.is_focused(p.window); }

  Panel p;
  std::vector<editing::Request> asked;
};

TEST(KeyboardUse, TheEditingMenuTakesACustomInstructionFromTheKeyboard) {
  Menu m;
  ASSERT_TRUE(m.edit().menu);
  // Six actions, then the ten of "Tone and style", then the field.
  const std::vector<std::string> order = walk(m.p, "tab", 16);
  EXPECT_EQ(order.front(), "edit-Simplify");
  EXPECT_EQ(order[6], "edit-Polish");
  EXPECT_EQ(order.back(), "edit-Format");
  m.p.keys("tab");
  EXPECT_TRUE(m.field_focused());
  m.p.type("Make it rhyme");
  EXPECT_EQ(m.instruction(), "Make it rhyme");
  EXPECT_EQ(walk(m.p, "tab", 2), (std::vector<std::string>{"edit-close", "edit-Custom instruction"}));
  m.p.keys("enter");
  m.p.cx.run_until_parked();
  m.p.draw();
  ASSERT_EQ(m.asked.size(), 1u);
  EXPECT_EQ(m.asked[0].kind, editing::EditKind::Custom);
  ASSERT_TRUE(m.edit().rewrite);

  // The panel: Tab reaches its buttons, and Enter presses the focused one rather than accepting.
  EXPECT_EQ(walk(m.p, "tab", 1), std::vector<std::string>{"rewrite-close"});
  EXPECT_EQ(walk(m.p, "shift-tab", 1), std::vector<std::string>{"rewrite-use"});
  EXPECT_EQ(walk(m.p, "shift-tab shift-tab shift-tab", 1), std::vector<std::string>{"rewrite-another"});
  m.p.keys("shift-tab enter");
  EXPECT_FALSE(m.edit().rewrite);
  EXPECT_EQ(m.p.text(), "A text.");
}

TEST(KeyboardUse, AClickPutsTheInstructionFieldUnderTheKeys) {
  Menu m;
  EXPECT_FALSE(m.field_focused());
  const auto field = field_in(m.p, "editing-menu");
  ASSERT_TRUE(field);
  press_inside(m.p, *field);
  EXPECT_TRUE(m.field_focused());
  m.p.type("Shorter");
  EXPECT_EQ(m.instruction(), "Shorter");
  m.p.click("edit-Custom instruction");
  m.p.cx.run_until_parked();
  ASSERT_EQ(m.asked.size(), 1u);
  EXPECT_NE(m.asked[0].input.value().dump().find("Shorter"), std::string::npos);
}

TEST(KeyboardUse, AltEnterTakesTheKeyboardIntoTheCardAndEnterTakesItsFix) {
  Panel p;
  p.set_text("It was very carefully checked.");
  p.cx.run_until_parked();
  p.draw();
  const auto& findings = p.view().marks().findings();
  const auto with_fix = std::find_if(findings.begin(), findings.end(), [](const analysis::Finding& f) {
    return f.fix && f.kind != analysis::Kind::Adverb && static_cast<int>(f.kind) >= 3 && static_cast<int>(f.kind) <= 24;
  });
  ASSERT_NE(with_fix, findings.end());
  const analysis::Finding finding = *with_fix;
  p.view().editor.update(p.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
    e.set_selected_range({finding.range.start, finding.range.start}, c);
  });
  p.cx.run_until_parked();
  p.draw();
  ASSERT_TRUE(p.view().card_drawn());

  p.keys("alt-enter");
  EXPECT_EQ(ringed(p), "apply-fix");
  EXPECT_FALSE(p.editor().focus_handle.is_focused(p.window));
  p.keys("escape");
  EXPECT_TRUE(p.editor().focus_handle.is_focused(p.window));
  EXPECT_TRUE(p.view().card_drawn());

  const std::string before = p.text();
  p.keys("alt-enter enter");
  EXPECT_NE(p.text(), before);
  EXPECT_NE(p.text().find(finding.fix->replacement), std::string::npos);
  EXPECT_TRUE(p.editor().focus_handle.is_focused(p.window));
}

using test_contrast::contrast;

// The focus rings of the last frame that stand out less than 3:1: against the control's own fill (`around` when it
// has none), the ring or the gap that sets it off from the control; against `around`, the ring.
std::vector<std::string> faint_rings(Panel& p, ui::Hsla around) {
  std::map<std::pair<float, float>, std::vector<ui::BoxShadow>> rings;
  std::map<std::pair<float, float>, ui::Bounds> where;
  for (const auto& entry : p.renderer->scene().entries()) {
    const auto* shadow = std::get_if<ui::Shadow>(&entry.primitive);
    if (!shadow || shadow->shadow.blur_radius != 0 || shadow->shadow.spread_radius <= 0) continue;
    const std::pair key{shadow->bounds.origin.x, shadow->bounds.origin.y};
    rings[key].push_back(shadow->shadow);
    where[key] = shadow->bounds;
  }
  std::vector<std::string> out;
  for (auto& [key, bands] : rings) {
    std::sort(bands.begin(), bands.end(),
              [](const auto& a, const auto& b) { return a.spread_radius < b.spread_radius; });
    ui::Hsla fill = around;
    for (const auto& entry : p.renderer->scene().entries()) {
      const auto* q = std::get_if<ui::Quad>(&entry.primitive);
      if (q && q->bounds == where[key] && q->background) fill = std::get<ui::Hsla>(q->background->fill);
    }
    // The ring stands out from the control itself, or a gap between them does.
    const double inner =
        std::max(contrast(bands.back().color, fill), bands.size() > 1 ? contrast(bands.front().color, fill) : 0.0);
    const double outer = contrast(bands.back().color, around);
    if (inner < 3 || outer < 3) {
      out.push_back(ringed(p) + ": " + std::to_string(inner) + " against the control, " + std::to_string(outer) +
                    " around");
    }
  }
  return out;
}

TEST(KeyboardUse, EveryFocusRingStandsOutFromItsControlAndWhatIsAroundIt) {
  for (ui::WindowAppearance appearance : {ui::WindowAppearance::Light, ui::WindowAppearance::Dark}) {
    Panel p;
    p.window.set_appearance(appearance);
    p.set_text("It was very carefully checked.");
    p.keys("cmd-,");
    const ui::Hsla surface = p.view().theme.surface;
    for (const char* section : {"Look", "Writing checks", "Editing model", "Updates"}) {
      p.click(section);
      p.window.focus(p.panel().focus_handle);
      for (int i = 0; i < 14; ++i) {
        p.keys("tab");
        EXPECT_EQ(faint_rings(p, surface), std::vector<std::string>{}) << section << " " << i;
      }
    }
    p.keys("escape");
    // "✦ Fix it for me" on the card of an adverb.
    const auto& findings = p.view().marks().findings();
    const auto adverb = std::find_if(findings.begin(), findings.end(),
                                     [](const analysis::Finding& f) { return f.kind == analysis::Kind::Adverb; });
    ASSERT_NE(adverb, findings.end());
    const std::size_t at = adverb->range.start + 1;
    p.view().editor.update(p.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.set_selected_range({at, at}, c);
    });
    p.cx.run_until_parked();
    p.draw();
    ASSERT_TRUE(p.view().card_drawn());
    p.keys("alt-enter");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
      seen.push_back(ringed(p));
      EXPECT_EQ(faint_rings(p, surface), std::vector<std::string>{}) << seen.back();
      p.keys("tab");
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), "rewrite"), seen.end());
  }
}

TEST(KeyboardUse, WhatsNewAndTheUpdatePillAreOnTheTabPath) {
  Panel p;
  p.update([](KeldoWriter& v, KeldoWriter::Cx& cx) {
    v.pill.update_ready = "Keldo Writer 9.0.0 is ready";
    cx.notify();
  });
  p.draw();
  p.window.focus(p.view().focus_handle);
  // Back from the view's own focus (where the keys are while no panel is open) to the pill's buttons.
  std::vector<std::string> seen = walk(p, "shift-tab", 3);
  for (const char* id : {"update-restart", "update-notes", "update-dismiss"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), id), seen.end()) << id << " in " << testing::PrintToString(seen);

  p.update([](KeldoWriter& v, KeldoWriter::Cx& cx) {
    v.whats_new.notes =
        std::vector<update::notes::Note>{{"0.1.5", "2025-03-05", {{"Faster", "Typing is quicker.", {}, false}}, false}};
    v.whats_new.focus = cx.focus_handle();
    cx.notify();
  });
  p.window.focus(*p.view().whats_new.focus);  // as opening the panel does
  p.draw();
  // Tab goes round the panel's buttons.
  seen = walk(p, "tab", 3);
  for (const char* id : {"whats-new-close", "whats-new-done"})
    EXPECT_NE(std::find(seen.begin(), seen.end(), id), seen.end()) << id << " in " << testing::PrintToString(seen);
  // Enter on the close button closes the notes, as a click does.
  for (int i = 0; i < 12 && ringed(p) != "whats-new-close"; ++i) p.keys("tab");
  p.keys("enter");
  EXPECT_FALSE(p.view().whats_new);
}

TEST(KeyboardUse, TheTitlebarButtonsShowTheirRoleNameAndShortcut) {
  Panel p;
  const auto& tree = p.renderer->scene().accessibility();
  ASSERT_TRUE(tree);
  for (const auto& [name, shortcut] : std::vector<std::pair<std::string, std::string>>{
           {"Edit text", "Ctrl+Shift+E"}, {"Hide editing marks", "Ctrl+Shift+W"}, {"Preview", "Ctrl+Shift+P"}}) {
    const ui::A11yNode* node = tree->find_named(name);
    ASSERT_TRUE(node) << name;
    EXPECT_EQ(node->role, ui::A11yRole::Button) << name;
    EXPECT_EQ(node->shortcut, shortcut) << name;
  }
  // The accessibility client's press does what a click does.
  const ui::A11yNode* edit = tree->find_named("Edit text");
  p.cx.app().update([&](ui::App& app) { edit->click(p.window, app); });
  p.draw();
  EXPECT_TRUE(p.view().editing().read(p.cx.app()).menu);
}

}  // namespace

// The root view's panels: what opens at start-up, the What's new panel with the notes it is given, and the
// settings panel's events as the root view answers them; the titlebar's tooltips in the platform's notation.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "src/window/whats_new_source.h"
#include "tests/src/settings_view/settings_harness.h"
#include "ui/platform.h"

namespace {

using namespace std::chrono_literals;
using settings_test::Panel;
using settings_view::Section;
using settings_view::SettingsEvent;
using update::notes::Note;
using window::KeldoWriter;

// A notes source with scripted answers that records what was reported as presented.
struct Script {
  // The answers below are read at each call, so a test can change them after the view has been
  // built.
  std::vector<Note> notes;
  std::vector<Note> spotlights;
  bool first_install = false;
  bool changed = false;
  // One inner list for each call, holding the versions reported together.
  std::vector<std::vector<std::string>> presented;
  // One entry for each start reported, with its first-run flag; comparing the whole list also
  // shows that the start was reported once.
  std::vector<bool> started;
  std::optional<std::string> ready;
  // What `restart` answers: true when the waiting update was put in place. `restarts` counts the
  // calls whatever the answer.
  bool restart = false;
  int restarts = 0;
  // The upper version passed with each request for notes, or none when the request sets no limit.
  std::vector<std::optional<std::string>> asked_up_to;
};

// Returns a set-up function that installs the scripted source as the application's global. Its
// callbacks share ownership of the script with the test, so they stay valid for as long as the
// application keeps them.
std::function<void(ui::App&)> install(const std::shared_ptr<Script>& script) {
  return [script](ui::App& app) {
    window::NotesSource source;
    source.notes = [script](const std::optional<std::string>& upper) {
      script->asked_up_to.push_back(upper);
      return script->notes;
    };
    source.spotlights = [script] { return script->spotlights; };
    source.presented = [script](const std::vector<std::string>& versions) { script->presented.push_back(versions); };
    source.first_install = [script] { return script->first_install; };
    source.started = [script](bool first) { script->started.push_back(first); };
    source.changed = [script] { return script->changed; };
    source.ready = [script] { return script->ready; };
    source.restart = [script] {
      ++script->restarts;
      return script->restart;
    };
    app.set_global(std::move(source));
  };
}

// Just the version and the spotlight flag differ between notes; the date and the single entry are
// filler.
Note note(std::string version, bool spotlight) {
  return Note{std::move(version), "2025-03-05", {{"Faster", "Typing is quicker.", {}, false}}, spotlight};
}

// Gives the first of the listed names found in the context of the root node of the last rendered
// tree. The order decides when several are present: "WhatsNew" wins over "Editing". An empty
// string means that the root has no context or none of these names.
std::string root_context(Panel& p) {
  const ui::DispatchTree& tree = p.window.rendered_dispatch_tree();
  for (std::string_view name : {"WhatsNew", "EditingMenu", "Rewrite", "Preview", "Editing"})
    if (tree.node(0).context && tree.node(0).context->contains(name)) return std::string(name);
  return "";
}

// The rows show an order of precedence. An unfinished onboarding opens alone, even with spotlights
// waiting. Otherwise spotlights open the notes, unless this is a first run, and then the pill
// stays unset. When neither opens, the changed version sets the pill, as in the last two rows.
TEST(RootPanels, StartUpOpensTheOnboardingOrTheUnseenSpotlightsOrMarksTheUpdate) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    bool first_install;
    bool spotlights;
    bool onboarding_opens;
    bool notes_open;
    bool updated;
  } cases[] = {
      {"first run", std::nullopt, true, true, true, false, false},
      {"pending onboarding on a later run", R"({"onboarding_complete": false})", false, true, true, false, false},
      {"spotlights after an update", "{}", false, true, false, true, false},
      {"an update without spotlights", "{}", false, false, false, false, true},
      {"first run here with a file", "{}", true, true, false, false, true},
  };
  for (const Case& c : cases) {
    auto script = std::make_shared<Script>();
    script->first_install = c.first_install;
    // The same in all five rows, so the differences come from the file, the first-run flag and the
    // spotlights.
    script->changed = true;
    if (c.spotlights) script->spotlights = {note("0.1.5", true)};
    Panel p(c.file, {"Georgia"}, install(script));
    EXPECT_EQ(script->started, std::vector<bool>{c.first_install}) << c.name;
    // The open check comes first, so that `panel()` is not asked for when no settings panel is
    // open.
    EXPECT_EQ(p.open() && p.panel().setup.onboarding, c.onboarding_opens) << c.name;
    EXPECT_EQ(p.view().whats_new.notes.has_value(), c.notes_open) << c.name;
    EXPECT_EQ(p.view().pill.updated, c.updated) << c.name;
    if (c.notes_open) {
      // Shown once: recorded as presented, so they do not open by themselves again.
      EXPECT_EQ(script->presented, std::vector<std::vector<std::string>>{{"0.1.5"}}) << c.name;
      EXPECT_EQ(p.window.focused_id(), p.view().whats_new.focus->id()) << c.name;  // the panel holds the keys
    }
  }
}

TEST(RootPanels, WhatsNewShowsTheNotesAndClosesOnlyByItsButtonsAndKeys) {
  auto script = std::make_shared<Script>();
  script->notes = {note("0.1.5", true), note("0.1.4", false)};
  Panel p("{}", {"Georgia"}, install(script));
  // The list mixes element ids and key names; the prefix "whats-new" tells below whether to click
  // or to press a key.
  for (const char* how : {"whats-new-close", "whats-new-done", "escape", "enter"}) {
    p.act(window::WhatsNew{});
    ASSERT_TRUE(p.view().whats_new) << how;
    EXPECT_EQ(root_context(p), "WhatsNew");
    EXPECT_TRUE(p.shows("What's new in Keldo Writer") && p.shows("0.1.5") && p.shows("0.1.4")) << how;
    // A press on the dimmed area around the panel changes nothing.
    p.press_at({4, 400});
    ASSERT_TRUE(p.view().whats_new) << how;
    if (std::string_view(how).starts_with("whats-new")) {
      p.click(how);
    } else {
      p.keys(how);
    }
    EXPECT_FALSE(p.view().whats_new) << how;
    // Each way of closing has to hand the keys back to the document editor, not just remove the
    // panel.
    EXPECT_EQ(p.window.focused_id(), p.editor().focus_handle.id()) << how;
  }
  // Only notes with a spotlight are recorded as presented.
  EXPECT_EQ(script->presented.front(), std::vector<std::string>{"0.1.5"});
  // Opens the panel a fifth time and takes its bounds from that frame, as the loop left it closed.
  const ui::Bounds frame = [&] {
    p.act(window::WhatsNew{});
    return *p.find("whats-new");
  }();
  // 880 × 760 at most, and inside the window's 1.5 rem margin (the window is 800 high).
  EXPECT_FLOAT_EQ(frame.size.width, 880);
  // The margin is 1.5 rem of 16, so 24 on each side and 48 together. That leaves 752 in height,
  // less than the limit of 760, so the window decides the height while the limit of 880 decides
  // the width.
  EXPECT_FLOAT_EQ(frame.size.height, 800 - 48);
  p.window.set_viewport_size({700, 500});
  p.draw();
  // In the narrower window the margin decides the width as well: 700 - 48 = 652, below the limit
  // of 880.
  EXPECT_FLOAT_EQ(p.find("whats-new")->size.width, 700 - 48);
}

TEST(RootPanels, AskingForNotesWhenThereAreNoneOpensTheUpdatesSection) {
  // Built without a scripted source, so there are no notes to show.
  Panel p;
  p.act(window::WhatsNew{});
  ASSERT_TRUE(p.open());
  EXPECT_EQ(p.panel().section, Section::Updates);
  EXPECT_FALSE(p.view().whats_new);
  // Asked again while the panel is open: nothing visible changes.
  p.act(window::WhatsNew{});
  EXPECT_EQ(p.panel().section, Section::Updates);

  // The panel's own request closes it and, with still no notes, opens it again on Updates.
  p.update_panel([](settings_view::SettingsView&, settings_view::SettingsView::Cx& cx) {
    // Emitted from the panel itself, to take the path of its own request and not that of the
    // action used above.
    cx.emit(SettingsEvent{SettingsEvent::WhatsNew{}});
  });
  ASSERT_TRUE(p.open());
  EXPECT_EQ(p.panel().section, Section::Updates);
}

TEST(RootPanels, ARestartQuitsOnlyWhenTheWaitingUpdateWasPutInPlace) {
  auto script = std::make_shared<Script>();
  Panel p("{}", {"Georgia"}, install(script));
  p.keys("cmd-,");
  auto restart = [&] {
    p.update_panel([](settings_view::SettingsView&, settings_view::SettingsView::Cx& cx) {
      cx.emit(SettingsEvent{SettingsEvent::Restart{}});
    });
  };
  restart();
  EXPECT_EQ(script->restarts, 1);
  // A refused restart leaves the panel open and asks for no quit, so the writer can go on working.
  EXPECT_TRUE(p.open());
  EXPECT_EQ(p.cx.platform().quit_requests(), 0);
  // The callback reads the script at the time of the call, so the same panel now gets the other
  // answer.
  script->restart = true;
  restart();
  EXPECT_EQ(p.cx.platform().quit_requests(), 1);
}

TEST(RootPanels, ThePillsRestartTakesTheSameRoadAsThePanels) {
  auto script = std::make_shared<Script>();
  Panel p("{}", {"Georgia"}, install(script));
  p.update([](KeldoWriter& v, KeldoWriter::Cx& cx) {
    v.pill.update_ready = "Keldo Writer 0.1.6 is ready";
    cx.notify();
  });
  p.draw();
  p.click("update-restart");
  EXPECT_EQ(script->restarts, 1);
  EXPECT_EQ(p.cx.platform().quit_requests(), 0);
  EXPECT_TRUE(p.find("update-restart")) << "the pill stays when nothing could be put in place";
  script->restart = true;
  p.click("update-restart");
  // The count went up with the second click, so the quit follows from a new attempt and not from a
  // remembered answer.
  EXPECT_EQ(script->restarts, 2);
  EXPECT_EQ(p.cx.platform().quit_requests(), 1);
}

TEST(RootPanels, APanelsEventsReachTheRootViewOnlyWhileItIsOpen) {
  Panel p;
  // Taken before any panel is opened. Three rounds of opening and closing must return to this
  // number; one subscription left behind each time would make it three higher.
  const std::size_t subscriptions = p.view().subscription_count();
  std::optional<ui::Entity<settings_view::SettingsView>> closed;
  for (int i = 0; i < 3; ++i) {
    p.keys("cmd-,");
    ASSERT_TRUE(p.open());
    // This handle keeps the last panel alive after it is closed, so that it can still emit an
    // event below.
    closed = p.view().settings.view;
    p.keys("escape");
    ASSERT_FALSE(p.open());
  }
  EXPECT_EQ(p.view().subscription_count(), subscriptions);
  // A panel that was closed but still exists says something: the root view no longer listens.
  settings::Person zoomed = p.view().person;
  // A zoom other than the default of 1.0, so that a change which reached the root view would show
  // in its record.
  zoomed.zoom = 2.0f;
  closed->update(p.cx.app(), [&](settings_view::SettingsView&, settings_view::SettingsView::Cx& cx) {
    cx.emit(SettingsEvent{SettingsEvent::Changed{zoomed, std::nullopt}});
  });
  p.cx.run_until_parked();
  EXPECT_FLOAT_EQ(p.view().person.zoom, 1.0f);
}

TEST(RootPanels, NotesAskedForReachUpToAWaitingUpdate) {
  auto script = std::make_shared<Script>();
  script->notes = {note("0.1.6", false)};
  script->ready = "0.1.6";
  Panel p("{}", {"Georgia"}, install(script));
  p.act(window::WhatsNew{});
  // The waiting version is passed on as the upper limit. The list has a single entry, so starting
  // up asked for no notes.
  EXPECT_EQ(script->asked_up_to, std::vector<std::optional<std::string>>{"0.1.6"});
  EXPECT_TRUE(p.view().whats_new);
}

TEST(RootPanels, WhatChangedClearsTheUpdatedPillAndOpensTheNotes) {
  auto script = std::make_shared<Script>();
  script->notes = {note("0.1.5", false)};
  Panel p("{}", {"Georgia"}, install(script));
  p.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) {
    v.pill.updated = true;
    cx.notify();
  });
  p.draw();
  p.click("update-notes");
  EXPECT_FALSE(p.view().pill.updated);
  // One click does both: it clears the pill and opens the notes, which needs at least one note in
  // the script.
  EXPECT_TRUE(p.view().whats_new);
}

TEST(RootPanels, TheSettingsOverlayLiesAboveWhatsNewAndTheNotesCloseBackToTheEditor) {
  auto script = std::make_shared<Script>();
  script->notes = {note("0.1.5", false)};
  Panel p("{}", {"Georgia"}, install(script));
  p.set_text("# Notes");
  // Opens the preview beneath, so that closing the notes later can be tested with a preview still
  // open.
  p.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.toggle_preview(p.window, cx); });
  p.act(window::WhatsNew{});
  p.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.open_settings(Section::Look, p.window, cx); });
  p.draw();
  // Both layers must be present, or the press below would not show which of them takes the
  // pointer.
  ASSERT_TRUE(p.has("whats-new-scrim") && p.has("settings-scrim"));
  // The settings scrim takes the pointer over the notes: a press on the darkened area closes the settings only.
  p.press_at({4, 400});
  // The same point changes nothing when the notes are open alone; here the settings scrim lies on
  // top and the press closes the settings.
  EXPECT_FALSE(p.open());
  EXPECT_TRUE(p.view().whats_new);
  // Closing the notes while the preview is open still focuses the document editor.
  p.click("whats-new-done");
  EXPECT_EQ(p.window.focused_id(), p.editor().focus_handle.id());
}

TEST(RootPanels, AnOpenPanelFollowsTheAppearanceAndTheRecordTheRootViewApplies) {
  Panel p;
  p.keys("cmd-,");
  p.window.set_appearance(ui::WindowAppearance::Dark);
  p.cx.run_until_parked();
  // The open panel keeps a theme of its own, so the root view has to pass on the change of
  // appearance.
  EXPECT_EQ(p.panel().theme, theme::Theme::for_appearance(ui::WindowAppearance::Dark));
  p.keys("cmd-=");
  EXPECT_FLOAT_EQ(p.panel().person.zoom, 1.1f);  // the zoom key reaches the root view through the panel
  EXPECT_TRUE(p.shows("110%"));
}

TEST(RootPanels, TitlebarTooltipsShowShortcutsInThePlatformsNotation) {
  Panel p;
  p.draw();
  for (const auto& [id, tip] : {std::pair{"edit-text", "Edit text  Ctrl+Shift+E"},
                                std::pair{"writing-mode", "Hide editing marks  Ctrl+Shift+W"},
                                std::pair{"preview-toggle", "Preview  Ctrl+Shift+P"}}) {
    const ui::Bounds button = *p.find(id);
    // Five units in from the corner is inside the button, and a plain move with no button held is
    // what counts as hovering.
    p.cx.simulate_event(p.window, ui::MouseMoveEvent{{button.origin.x + 5, button.origin.y + 5}, std::nullopt, {}});
    p.draw();
    // The tooltip waits before it appears. The frame drawn before this step lets the hover take
    // effect; the one after it draws the tooltip.
    p.cx.advance_clock(600ms);
    p.draw();
    EXPECT_TRUE(p.shows(tip)) << id;
    // Moves the pointer off the button, so that the next one starts without a hover left over.
    p.cx.simulate_event(p.window, ui::MouseMoveEvent{{500, 400}, std::nullopt, {}});
    p.draw();
  }
}

TEST(RootPanels, TheTitlebarButtonsDrawTheEmbeddedIcons) {
  Panel p;
  // Sets the hover state directly instead of moving the pointer over the titlebar.
  p.update([](KeldoWriter& v, KeldoWriter::Cx&) { v.titlebar.hovered = true; });
  p.draw();
  std::vector<std::string> drawn;
  for (const auto& entry : p.renderer->scene().entries()) {
    // Collects the icons' contents in the order they were drawn, so the comparison below checks
    // the order and the number of icons as well as the files.
    if (const auto* icon = std::get_if<ui::SvgImage>(&entry.primitive)) drawn.push_back(*icon->document);
  }
  settings_view::Assets assets;
  std::vector<std::string> expected;
  for (const char* path : {"icons/sparkles.svg", "icons/spell-check.svg", "icons/play.svg"}) {
    auto bytes = assets.load(path);
    expected.emplace_back(bytes->begin(), bytes->end());
  }
  EXPECT_EQ(drawn, expected);
}

}  // namespace

TEST(RootPanels, TheDamagedSettingsNoticeStandsAboveTheOnboardingUntilItExpires) {
  // The text has no closing brace, so it cannot be parsed as JSON. The assertion that follows
  // shows that the onboarding opens in this case.
  Panel p(R"({"zoom": "large")");
  ASSERT_TRUE(p.open() && p.panel().setup.onboarding);
  const std::vector<std::string> runs = p.texts();
  const auto notice = std::find_if(runs.begin(), runs.end(),
                                   [](const std::string& s) { return s.starts_with("Your settings file could not"); });
  ASSERT_NE(notice, runs.end());
  // Drawn after every text of the onboarding, and it takes the pointer there: its × dismisses it.
  EXPECT_EQ(runs.end() - notice, 2) << "the notice and its ×";
  p.click("update-dismiss");
  EXPECT_FALSE(p.reads("Your settings file could not"));
  // The click reached the notice and not the onboarding beneath it, which stays open.
  EXPECT_TRUE(p.open());
}

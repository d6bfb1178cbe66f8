/*
 * Drives the root view in a headless window through actions, direct handler calls and simulated
 * clicks, then reads back the text, marks, focus, stored settings and status pill. Tests build a
 * Shell, bring it into the wanted state, act on it and let queued work settle before comparing.
 * Spelling tests need a fixed order: set the text, advance the clock so that a check is requested,
 * then answer that check. Handlers that take a kept range are run both with ranges that still fit
 * the text and with ranges that no longer do.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/input/editing/text_input_client.h"
#include "base/input/state/state.h"
#include "src/settings/settings.h"
#include "src/shell/app_actions.h"
#include "src/spelling/spelling.h"
#include "src/text_change/text_change.h"
#include "src/window/document_marks.h"
#include "src/window/finding_card.h"
#include "src/window/keldo_writer.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "ui/context.h"
#include "ui/input_events.h"
#include "ui/window.h"

namespace {

using namespace std::chrono_literals;
using shell_test::Shell;
using window::KeldoWriter;

// Replaces the spell checker's learning with a list of the words it was given.
std::shared_ptr<std::vector<std::string>> record_learning(Shell& shell) {
  // Shared, because the callback stored in the application's global holds the list as well as the
  // test. Only `learn` is replaced, so the scripted checks and guesses that Shell installed keep
  // working.
  auto learned = std::make_shared<std::vector<std::string>>();
  shell.cx.app().global<text_change::SpellChecker>().learn = [learned](std::string_view word) {
    learned->emplace_back(word);
  };
  return learned;
}

// "A wrod here" with "wrod" reported misspelt and the caret inside it: the spelling card is up.
void misspell_wrod(Shell& shell) {
  shell.set_text("A wrod here");
  // The check is requested after a pause, not at the edit itself. With nothing pending, `size() -
  // 1` below would wrap around and `at` would throw.
  shell.cx.advance_clock(300ms);
  shell.answer(shell.spelling->pending.size() - 1, {{2, 6}});
  shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
    // Equal ends make a caret rather than a selection, and offset 3 lies inside the reported range
    // 2..6.
    e.set_selected_range({3, 3}, c);
    c.notify();
  });
  // The editor was updated directly, not through Shell::update, so the queued work has to be run
  // here before the marks are read.
  shell.cx.run_until_parked();
  ASSERT_TRUE(shell.view().marks().spelling_suggestion);
}

// The position keeps its default, since these events are passed straight to handlers and never go
// through hit testing.
ui::MouseDownEvent down(ui::MouseButton button, int click_count) {
  ui::MouseDownEvent event;
  event.button = button;
  event.click_count = click_count;
  return event;
}

// Inherits the call operators of several lambdas, so that std::visit picks one by the type of the
// event held.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

// Takes back one step of the editor's history; the `true` argument selects undo. It goes through
// the editor, so it works wherever the focus is.
void undo(Shell& shell) {
  shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
    e.replay_history(true, shell.window, c);
  });
  shell.cx.run_until_parked();
}

TEST(KeldoWriterHandlers, AFixAndAGuessEachReplaceTheirRangeAsOneUndoStep) {
  Shell shell;
  shell.set_text("We utilize the tools.");
  // "We " is three bytes and "utilize" seven, which gives 3..10. The last member is the word as
  // drawn, which the handler compares with the text before it replaces anything.
  const window::ShownFix shown{{"Use “use”", "use", {3, 10}}, "utilize"};
  shell.update([&](KeldoWriter& view, KeldoWriter::Cx& cx) { view.apply_fix(shown, shell.window, cx); });
  EXPECT_EQ(shell.text(), "We use the tools.");
  EXPECT_EQ(shell.window.focused_id(), shell.editor().focus_handle.id());
  // A single undo must bring the whole word back; if removal and insertion were separate steps,
  // the text would be left half restored.
  undo(shell);
  EXPECT_EQ(shell.text(), "We utilize the tools.");

  misspell_wrod(shell);
  shell.update([&](KeldoWriter& view, KeldoWriter::Cx& cx) {
    // Moves the focus away from the editor first; otherwise the focus check below would pass even
    // if the handler never focused it.
    shell.window.focus(view.focus_handle);
    view.replace_spelling("wrod", {2, 6}, "word", shell.window, cx);
  });
  EXPECT_EQ(shell.text(), "A word here");
  EXPECT_EQ(shell.window.focused_id(), shell.editor().focus_handle.id());
  EXPECT_FALSE(shell.view().marks().spelling_suggestion);
  undo(shell);
  EXPECT_EQ(shell.text(), "A wrod here");
}

// The input method's composition ends as composed before a fix, which rewrites the flagged word.
TEST(KeldoWriterHandlers, AFixDuringACompositionLandsOnTheFlaggedWord) {
  Shell shell;
  shell.set_text("We utilize the tools. ");
  shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
    // Puts in "ka" as marked text, the state of a composition that is not yet committed. It lands
    // after the trailing space, behind the flagged word, so the range 3..10 stays valid.
    base::input::state::replace_and_mark_text_in_range(e, std::nullopt, "ka", std::nullopt, shell.window, c);
  });
  const window::ShownFix shown{{"Use “use”", "use", {3, 10}}, "utilize"};
  shell.update([&](KeldoWriter& view, KeldoWriter::Cx& cx) { view.apply_fix(shown, shell.window, cx); });
  EXPECT_EQ(shell.text(), "We use the tools. ka");
  EXPECT_FALSE(shell.editor().marked_range);
  // Zero does not mean that there is nothing to undo: the undo below still takes the fix back.
  EXPECT_EQ(shell.editor().history.depth(), 0u);
  undo(shell);
  // The composed "ka" survives the undo, so committing the composition and applying the fix are
  // not joined in one step.
  EXPECT_EQ(shell.text(), "We utilize the tools. ka");
}

// A value kept when a card was drawn is acted on only while the text still holds it there.
TEST(KeldoWriterHandlers, AStaleRangeChangesNothing) {
  // Each range fails for a different reason. Bytes 3..10 now read "employ " in the first text and
  // "we util" in the second. In the third, byte 3 is the second half of é (bytes 2 to 4), so the
  // bytes equal the drawn word and only the character boundary tells it is wrong. The fourth text
  // is 10 bytes long. The reversed range has an empty word, which a length clamped to zero would
  // match.
  const struct {
    const char* name;
    std::string text;
    spelling::Misspelling range;
    std::string drawn;
  } cases[] = {
      {"word changed", "We employ the tools.", {3, 10}, "utilize"},
      {"word moved", "So we utilize tools.", {3, 10}, "utilize"},
      {"inside a character", "ne\xC3\xA9 x", {3, 4}, "\xA9"},
      {"past the end", "We utilize", {3, 40}, "utilize"},
      {"reversed", "We utilize", {10, 3}, ""},
  };
  using Handler =
      std::function<void(KeldoWriter&, const std::string&, spelling::Misspelling, ui::Window&, KeldoWriter::Cx&)>;
  // Brings the three handlers to one signature so that each stale range can be run through all of
  // them. The replacement "x" occurs in no expected change, since the text must stay as it was.
  const Handler handlers[] = {
      [](KeldoWriter& v, const std::string& drawn, spelling::Misspelling r, ui::Window& w, KeldoWriter::Cx& cx) {
        v.apply_fix({{"Use “x”", "x", {r.start, r.end}}, drawn}, w, cx);
      },
      [](KeldoWriter& v, const std::string& drawn, spelling::Misspelling r, ui::Window& w, KeldoWriter::Cx& cx) {
        v.replace_spelling(drawn, r, "x", w, cx);
      },
      [](KeldoWriter& v, const std::string& drawn, spelling::Misspelling r, ui::Window& w, KeldoWriter::Cx& cx) {
        v.learn_spelling(drawn, r, w, cx);
      },
  };
  for (const auto& c : cases) {
    for (std::size_t h = 0; h < std::size(handlers); ++h) {
      // A new Shell for each of the fifteen pairs, so that no text, focus or learned word carries
      // over.
      Shell shell;
      auto learned = record_learning(shell);
      shell.set_text(c.text);
      shell.cx.advance_clock(300ms);
      // Counted after the set text has had time to send its own check, so any later growth comes
      // from the handler.
      const std::size_t checks = shell.spelling->checked.size();
      shell.update([&](KeldoWriter& view, KeldoWriter::Cx& cx) {
        shell.window.focus(view.focus_handle);
        handlers[h](view, c.drawn, c.range, shell.window, cx);
      });
      // Gives an unwanted new check the time it would need to go out; without the wait the count
      // below could not show one.
      shell.cx.advance_clock(300ms);
      EXPECT_EQ(shell.text(), c.text) << c.name << " handler " << h;
      EXPECT_TRUE(learned->empty()) << c.name << " handler " << h;
      EXPECT_EQ(shell.spelling->checked.size(), checks) << c.name << " handler " << h << ": analysed again";
      // A refused action must not move the focus either, so it stays on the view, where it was put
      // before the call.
      EXPECT_EQ(shell.window.focused_id(), shell.view().focus_handle.id()) << c.name << " handler " << h;
    }
  }
}

TEST(KeldoWriterHandlers, LearningASpellingClosesTheCardAndTheNextCheckLeavesTheWordUnmarked) {
  Shell shell;
  auto learned = record_learning(shell);
  misspell_wrod(shell);
  ASSERT_FALSE(shell.entries(shell.view().marks().spelling_marks).empty());
  // Taken before learning, to show below that learning asks for exactly one new check although the
  // text is unchanged.
  const std::size_t checks = shell.spelling->checked.size();

  shell.update([&](KeldoWriter& view, KeldoWriter::Cx& cx) {
    shell.window.focus(view.focus_handle);
    view.learn_spelling("wrod", {2, 6}, shell.window, cx);
  });
  EXPECT_EQ(*learned, std::vector<std::string>{"wrod"});
  // No new check has been answered yet, so the handler itself must have removed the mark and
  // closed the card.
  EXPECT_TRUE(shell.misspellings().empty());
  EXPECT_FALSE(shell.view().marks().spelling_suggestion);
  EXPECT_TRUE(shell.entries(shell.view().marks().spelling_marks).empty());
  EXPECT_EQ(shell.window.focused_id(), shell.editor().focus_handle.id());
  EXPECT_EQ(shell.text(), "A wrod here");

  // The checker now accepts the word: the check that follows finds nothing to mark.
  shell.cx.advance_clock(300ms);
  ASSERT_EQ(shell.spelling->checked.size(), checks + 1);
  // The scripted checker does not know about learned words, so the test has to send the empty
  // result itself.
  shell.answer(shell.spelling->pending.size() - 1, {});
  EXPECT_FALSE(shell.view().marks().spelling_suggestion);
  EXPECT_TRUE(shell.entries(shell.view().marks().spelling_marks).empty());
}

TEST(KeldoWriterHandlers, ZoomStepsWithinItsLimitsStoresTheZoomAndAppliesIt) {
  Shell shell({"Georgia"}, R"({"zoom": 2.9, "onboardingComplete": true})");
  // Starting from 2.9, steps of 0.1 reach the upper limit of 3.0, where a second step up changes
  // nothing. The way down gives 2.9, the reset jumps to 1.0, and one step each way ends at 1.0
  // again.
  const struct {
    int step;
    float zoom;
  } steps[] = {{+1, 3.0f}, {+1, 3.0f}, {-1, 2.9f}, {0, 1.0f}, {-1, 0.9f}, {+1, 1.0f}};
  for (const auto& s : steps) {
    if (s.step > 0) shell.act(window::ZoomIn{});
    if (s.step < 0) shell.act(window::ZoomOut{});
    if (s.step == 0) shell.act(window::ZoomReset{});
    // The zoom lives in four places that must agree: the global, the view's record, the settings
    // file and the window's rem size, which for 2.9 is 16 × 2.9 = 46.4.
    EXPECT_FLOAT_EQ(settings::ZOOM, s.zoom) << s.step;
    EXPECT_FLOAT_EQ(shell.view().person.zoom, s.zoom) << s.step;
    EXPECT_FLOAT_EQ(settings::load().zoom, s.zoom) << s.step;
    EXPECT_FLOAT_EQ(shell.window.rem_size(), 16.0f * s.zoom) << s.step;
  }
  EXPECT_FALSE(shell.view().pill.notice);
}

TEST(KeldoWriterHandlers, AZoomThatCannotBeSavedStillAppliesAndSaysWhy) {
  Shell shell;
  // A folder where the temporary settings file would be written makes the save fail with "is a
  // directory", without any change of permissions.
  std::filesystem::create_directories(shell.home.path / "settings.json.tmp");
  ::testing::internal::CaptureStderr();
  shell.act(window::ZoomIn{});
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Asks the system for the wording, so that the expected text does not depend on the platform's
  // message.
  const std::string cause = std::make_error_code(std::errc::is_a_directory).message();
  EXPECT_FLOAT_EQ(settings::ZOOM, 1.1f);
  ASSERT_TRUE(shell.view().pill.notice);
  EXPECT_EQ(shell.view().pill.notice->text, "Couldn't save settings: " + cause);
  EXPECT_EQ(err, "keldo-writer: settings: " + cause + "\n");
  // The failed save left the old file in place, so loading still gives the default zoom while the
  // running window uses 1.1.
  EXPECT_FLOAT_EQ(settings::load().zoom, 1.0f);
}

TEST(KeldoWriterHandlers, PreviewOpensWithTheViewsFocusAndClosesBackToTheEditor) {
  Shell shell;
  shell.set_text("# Title");
  shell.act(window::ClosePreview{});  // never opens it
  EXPECT_FALSE(shell.view().preview);
  EXPECT_EQ(shell.window.focused_id(), shell.editor().focus_handle.id());

  shell.act(window::TogglePreview{});
  ASSERT_TRUE(shell.view().preview);
  EXPECT_FALSE(shell.view().preview.document->root.children.empty());
  EXPECT_EQ(shell.window.focused_id(), shell.view().focus_handle.id());
  shell.act(window::TogglePreview{});
  EXPECT_FALSE(shell.view().preview);
  EXPECT_EQ(shell.window.focused_id(), shell.editor().focus_handle.id());

  // The second way to close: the first round used the toggle for both, this one closes with
  // ClosePreview.
  shell.act(window::TogglePreview{});
  shell.act(window::ClosePreview{});
  EXPECT_FALSE(shell.view().preview);
  EXPECT_EQ(shell.window.focused_id(), shell.editor().focus_handle.id());
  EXPECT_TRUE(shell.editor().blink_cursor.read(shell.cx.app()).visible);
}

TEST(KeldoWriterHandlers, WritingModeHidesTheFindingMarksUntilToggledBack) {
  Shell shell;
  shell.set_text("The report was written by the team.");
  // Kept for comparison after the second toggle. The assertion that follows makes sure there are
  // marks to hide, or the emptiness checks would prove nothing.
  const auto words = shell.entries(shell.view().marks().word_marks);
  ASSERT_FALSE(words.empty());
  shell.act(window::ToggleWritingMode{});
  EXPECT_TRUE(shell.view().writing_mode);
  EXPECT_TRUE(shell.entries(shell.view().marks().word_marks).empty());
  EXPECT_TRUE(shell.entries(shell.view().marks().sentence_marks).empty());
  EXPECT_FALSE(shell.view().marks().findings().empty());  // the footer still counts them
  shell.act(window::ToggleWritingMode{});
  EXPECT_FALSE(shell.view().writing_mode);
  EXPECT_EQ(shell.entries(shell.view().marks().word_marks), words);
}

TEST(KeldoWriterHandlers, CheckForUpdatesWithoutAnUpdaterSaysSoAndShowsADismissedPillAgain) {
  Shell shell;
  // The "Updated to" pill, dismissed by its "×".
  shell.update([](KeldoWriter& view, KeldoWriter::Cx& cx) {
    // Sets the pill's state directly, as no real update has run; the notification asks for the
    // view to be drawn again with it.
    view.pill.updated = true;
    cx.notify();
  });
  shell.draw();
  shell.click("update-dismiss");
  // The dismissal is remembered as the pill's text.
  EXPECT_EQ(shell.view().pill.dismissed_update, "Updated to 0.1.5");
  shell.act(window::CheckForUpdates{});
  // Asking for updates clears that memory, which is what lets the dismissed pill appear again.
  EXPECT_FALSE(shell.view().pill.dismissed_update);
  EXPECT_FALSE(shell.view().pill.checking_updates);
  ASSERT_TRUE(shell.view().pill.notice);
  EXPECT_EQ(shell.view().pill.notice->text, "A build from source looks for no updates");
  shell.cx.advance_clock(4s);
  EXPECT_FALSE(shell.view().pill.notice);
}

TEST(KeldoWriterHandlers, WhatChangedClearsOnlyTheUpdatedToPill) {
  for (const bool shows_updated : {true, false}) {
    Shell shell;
    // "What changed" on the "Updated to" pill, or on a waiting update's pill above it.
    shell.update([&](KeldoWriter& view, KeldoWriter::Cx& cx) {
      view.pill.updated = true;
      // With both states set, the waiting update's pill is the one shown, so its "What changed"
      // must leave `updated` true for later.
      if (!shows_updated) view.pill.update_ready = "Keldo Writer 0.1.6 is ready";
      cx.notify();
    });
    shell.draw();
    shell.click("update-notes");
    EXPECT_EQ(shell.view().pill.updated, !shows_updated);
  }
}

TEST(KeldoWriterHandlers, TitlebarPressArmsTheDragAndTheFirstHeldMoveStartsOneWindowMove) {
  using Event = std::variant<ui::MouseDownEvent, ui::MouseMoveEvent, ui::MouseUpEvent>;
  const ui::MouseDownEvent press = down(ui::MouseButton::Left, 1);
  const ui::MouseDownEvent double_press = down(ui::MouseButton::Left, 2);
  const ui::MouseDownEvent right_press = down(ui::MouseButton::Right, 1);
  ui::MouseMoveEvent held;
  held.pressed_button = ui::MouseButton::Left;
  const ui::MouseMoveEvent hovering{};
  const ui::MouseUpEvent release{};
  // `moves` counts window moves started and `armed` is the state after the last event. In "press,
  // drag" the first held move starts the window move and disarms, so the second adds nothing. A
  // hovering move leaves the drag armed, a release disarms it, and a double press is reported as a
  // double click without arming.
  const struct {
    const char* name;
    std::vector<Event> events;
    int moves;
    int double_clicks;
    bool armed;
  } cases[] = {
      {"press", {press}, 0, 0, true},
      {"press, drag", {press, held, held}, 1, 0, false},
      {"press, hover move", {press, hovering}, 0, 0, true},
      {"press, release, drag", {press, release, held}, 0, 0, false},
      {"double click, drag", {press, release, double_press, held}, 0, 1, false},
      {"right press, drag", {right_press, held}, 0, 0, false},
  };
  for (const auto& c : cases) {
    Shell shell;
    // The platform's own record of the window just opened; it counts the requests that reached the
    // platform.
    const auto& record = *shell.cx.platform().windows().back();
    for (const Event& event : c.events) {
      shell.update([&](KeldoWriter& view, KeldoWriter::Cx&) {
        ui::Window& w = shell.window;
        std::visit(Overloaded{[&](const ui::MouseDownEvent& e) { view.titlebar.press(e, w); },
                              [&](const ui::MouseMoveEvent& e) { view.titlebar.move(e, w); },
                              [&](const ui::MouseUpEvent& e) { view.titlebar.release(e); }},
                   event);
      });
    }
    EXPECT_EQ(record.window_drags, c.moves) << c.name;
    EXPECT_EQ(record.titlebar_double_clicks, c.double_clicks) << c.name;
    EXPECT_EQ(shell.view().titlebar.drag_armed, c.armed) << c.name;
  }
}

TEST(KeldoWriterHandlers, TitlebarHoverAndATextAreaPress) {
  Shell shell;
  // The pointer over the titlebar, then over the text.
  for (const bool hovered : {true, false}) {
    // A height of 20 falls on the titlebar and 300 on the text below it.
    const ui::Point at = hovered ? ui::Point{100, 20} : ui::Point{100, 300};
    shell.cx.simulate_event(shell.window, ui::MouseMoveEvent{at, std::nullopt, {}});
    shell.draw();
    EXPECT_EQ(shell.view().titlebar.hovered, hovered);
  }
  // The view's own press in the text area (the editor inside handles the press as well, focusing itself).
  for (const auto button : {ui::MouseButton::Right, ui::MouseButton::Left}) {
    shell.update([&](KeldoWriter& view, KeldoWriter::Cx& cx) {
      // Each pass starts with the focus on the view, so that the right press can be seen to leave
      // it there and the left press to move it.
      shell.window.focus(view.focus_handle);
      view.text_area_mouse_down(down(button, 1), shell.window, cx);
    });
    const bool left = button == ui::MouseButton::Left;
    EXPECT_EQ(shell.window.focused_id() == shell.editor().focus_handle.id(), left);
  }
}

}  // namespace

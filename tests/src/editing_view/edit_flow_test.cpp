// The model-backed edit on the root view, driven headless with a scripted model: the editing menu, the suggestion
// panel streaming under the 40 ms throttle, replaced and cancelled calls, the follow-ups, the explanation and
// putting a suggestion into the document. The test platform runs background work on the test's thread, so a
// scripted call moves the manual clock itself; while it does, the UI thread's work (the channel's messages) runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/init.h"
#include "base/input/state/state.h"
#include "src/analysis/result.h"
#include "src/editing/request.h"
#include "src/editing_view/editing_view.h"
#include "src/shell/app_actions.h"
#include "src/window/document_marks.h"
#include "src/window/keldo_writer.h"
#include "tests/src/window/cut_controls.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "ui/context.h"
#include "ui/window.h"

namespace {

using namespace std::chrono_literals;
using editing::EditKind;
using editing::Reprompt;
using editing_view::EditingView;
using editing_view::Rewrite;
using editing_view::Suggestion;
using shell_test::Shell;
using window::KeldoWriter;

// One moment of a scripted call: the model works for `wait` (the test clock moves, the UI runs), then has the
// answer so far `text`, then the test looks or acts.
struct Step {
  std::chrono::milliseconds wait{0};
  std::optional<std::string> text;
  std::function<void()> then;
};

struct Call {
  std::vector<Step> steps;
  std::expected<rewrite::Suggested, std::string> answer;
};

// What the model was asked, and whether the call had been stopped by the time it ended.
struct Seen {
  editing::Request request;
  bool stopped = false;
};

struct EditFlow : testing::Test {
  EditFlow() {
    // The component library's keys first (those of the text fields among them), then the application's.
    base::init(shell.cx.app());
    shell.cx.app().bind_keys(shell::key_table());
    editing_view::Suggester suggester;
    suggester.suggest = [this](const editing::Request& request, const models::Cancellation& cancellation,
                               const rewrite::OnText& on_text) -> std::expected<rewrite::Suggested, std::string> {
      if (calls.empty()) {
        ADD_FAILURE() << "an unscripted call";
        return std::unexpected(std::string("unscripted"));
      }
      Call call = std::move(calls.front());
      calls.pop_front();
      const std::size_t index = seen.size();
      seen.push_back({request});
      for (Step& step : call.steps) {
        if (step.wait > 0ms) shell.cx.advance_clock(step.wait);
        if (step.text) on_text(*step.text);
        shell.cx.run_until_parked();
        if (shell.renderer) shell.draw();
        if (step.then) step.then();
      }
      seen[index].stopped = cancellation.cancelled();
      if (cancellation.cancelled()) return std::unexpected(std::string(models::STOPPED));
      return call.answer;
    };
    shell.cx.app().set_global(std::move(suggester));
  }

  void answer(std::string text, std::vector<Step> steps = {}) {
    calls.push_back({std::move(steps), rewrite::Suggested{std::move(text), {}}});
  }
  void fail(std::string sentence) { calls.push_back({{}, std::unexpected(std::move(sentence))}); }

  void select(std::size_t start, std::size_t end) {
    shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.set_selected_range({start, end}, c);
    });
    shell.cx.run_until_parked();
  }

  // Keys go along the focus path of the frame on screen, so the frame is drawn before and after.
  void keys(std::string_view keystrokes) {
    shell.draw();
    shell.cx.simulate_keystrokes(shell.window, keystrokes);
    shell.draw();
  }

  template <class F>
  void act(F f) {
    shell.update([&](KeldoWriter& view, KeldoWriter::Cx& cx) { f(view, shell.window, cx); });
    shell.draw();
  }
  // `f` inside an update of the edit, as its own controls run.
  template <class F>
  void act_on_edit(F f) {
    act([&](KeldoWriter& view, ui::Window&, KeldoWriter::Cx& cx) { view.editing().update(cx.app(), f); });
  }

  // Opens the menu on `text` with `start..end` selected and runs `kind`.
  void request(std::string_view text, std::size_t start, std::size_t end, EditKind kind) {
    // The menu's key works in the editor's context only: an open panel closes first.
    if (edit().rewrite) keys("escape");
    shell.set_text(text);
    select(start, end);
    keys("cmd-shift-e");
    ASSERT_TRUE(edit().menu);
    act_on_edit([kind](EditingView& e, EditingView::Cx& c) { e.run_action(kind, c); });
  }

  const EditingView& edit() { return shell.view().editing().read(shell.cx.app()); }
  const Rewrite& panel() { return *edit().rewrite; }
  bool shows(std::string_view text) { return shell.drawn_text().find(text) != std::string::npos; }
  // The text of the element `id` is drawn at 40 % opacity: the button is disabled.
  float opacity(const ui::ElementId& id) {
    auto bounds = shell.find(id);
    EXPECT_TRUE(bounds) << id.name;
    for (const auto& entry : shell.renderer->scene().entries()) {
      const auto* run = std::get_if<ui::GlyphRun>(&entry.primitive);
      if (run && bounds && bounds->contains(run->positions.front())) return entry.opacity;
    }
    return -1;
  }

  Shell shell;
  std::deque<Call> calls;
  std::vector<Seen> seen;
};

TEST_F(EditFlow, TheMenuOpensOnItsKeyWithTheSelectionAndClosesEveryWay) {
  shell.set_text("Hello world. It is late.");
  select(0, 12);
  keys("cmd-shift-e");
  ASSERT_TRUE(edit().menu);
  EXPECT_EQ(edit().menu->selection, (keldo_text::ByteRange{0, 12}));
  EXPECT_EQ(shell.window.focused_id(), shell.view().focus_handle.id());
  EXPECT_TRUE(shows("Edit text|")) << shell.drawn_text();
  EXPECT_TRUE(shows(" · Selected text|")) << shell.drawn_text();
  EXPECT_TRUE(shows("What would you like to change?")) << shell.drawn_text();
  // The rows hold the actions in their order, and "Custom instruction" only beside "Close".
  const std::string drawn = shell.drawn_text();
  EXPECT_NE(drawn.find("Simplify|Proofread|Continue writing|Find synonyms|Document feedback|Writing feedback|Tone and "
                       "style|Polish|Shorten|Formal|Casual|Friendly|Confident|Persuasive|Add detail|Rephrase|Format|"),
            std::string::npos)
      << drawn;
  EXPECT_NE(drawn.find("Close|Custom instruction|"), std::string::npos) << drawn;

  // Escape closes it from its instruction field too.
  shell.window.focus(edit().menu->input.read(shell.cx.app()).focus_handle);
  keys("escape");
  EXPECT_FALSE(edit().menu);
  EXPECT_EQ(shell.window.focused_id(), shell.editor().focus_handle.id());

  // A caret opens it on the whole document, here with the titlebar's button; a press on the card stays there,
  // one on the backdrop closes it, and so does "Close".
  select(3, 3);
  shell.draw();
  shell.click("edit-text");
  ASSERT_TRUE(edit().menu);
  EXPECT_TRUE(shows(" · Whole document|")) << shell.drawn_text();
  const ui::Bounds card = *shell.find("editing-menu");
  shell.click_at({card.origin.x + 4, card.origin.y + 4});
  EXPECT_TRUE(edit().menu);
  shell.click_at({card.origin.x - 10, card.origin.y + 4});
  EXPECT_FALSE(edit().menu);
  keys("cmd-shift-e");
  shell.click("edit-close");
  EXPECT_FALSE(edit().menu);

  // The preview gives way to the menu.
  act([](KeldoWriter& v, ui::Window& w, KeldoWriter::Cx& c) { v.toggle_preview(w, c); });
  ASSERT_TRUE(shell.view().preview);
  act([](KeldoWriter& v, ui::Window& w, KeldoWriter::Cx& c) { v.open_editing(w, c); });
  EXPECT_FALSE(shell.view().preview);
  EXPECT_TRUE(edit().menu);
}

TEST_F(EditFlow, ARefusedActionStaysInTheMenuWithItsSentence) {
  shell.set_text("Hello world.");
  keys("cmd-shift-e");
  shell.click(ui::ElementId("edit-Custom instruction"));
  ASSERT_TRUE(edit().menu);
  EXPECT_EQ(edit().menu->error, "Enter what you want to change.");
  EXPECT_TRUE(shows("Enter what you want to change.|")) << shell.drawn_text();
  EXPECT_FALSE(edit().rewrite);

  // The document changed under the open menu: no request until the menu is opened afresh.
  edit().menu->input.update(shell.cx.app(),
                            [&](auto& field, auto& c) { field.set_value("Make it sing", shell.window, c); });
  shell.set_text("Hello there, world.");
  act_on_edit([](EditingView& e, EditingView::Cx& c) { e.run_action(EditKind::Custom, c); });
  EXPECT_EQ(edit().menu->error, "The text changed. Close this menu and select it again.");
  EXPECT_TRUE(seen.empty());

  keys("escape");
  keys("cmd-shift-e");
  edit().menu->input.update(shell.cx.app(),
                            [&](auto& field, auto& c) { field.set_value("Make it sing", shell.window, c); });
  answer("Hello there, singing world.");
  shell.click(ui::ElementId("edit-Custom instruction"));
  EXPECT_FALSE(edit().menu);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].request.kind, EditKind::Custom);
  EXPECT_NE(seen[0].request.prompt().find("\"prompt\":\"Make it sing\""), std::string::npos);
  ASSERT_TRUE(panel().suggestion.ready());
}

// In the smallest window the actions and the field scroll while the footer's buttons, and a refused action's
// sentence, stay in view; nothing of the card is cut or lies over another part.
TEST_F(EditFlow, InTheSmallestWindowTheMenuShowsItsButtonsWithoutScrolling) {
  constexpr ui::Size SMALLEST{480, 360};
  shell.window.set_viewport_size(SMALLEST);
  shell.set_text("Hello world.");
  keys("cmd-shift-e");
  ASSERT_TRUE(edit().menu);
  for (const bool refused : {false, true}) {
    if (refused) shell.click(ui::ElementId("edit-Custom instruction"));
    shell.draw();
    const auto card = shell.find("editing-menu");
    ASSERT_TRUE(card);
    const float bottom = std::min(card->origin.y + card->size.height, SMALLEST.height);
    for (const char* id : {"edit-close", "edit-Custom instruction"}) {
      const auto button = shell.find(ui::ElementId(id));
      ASSERT_TRUE(button) << id;
      EXPECT_GE(button->origin.y, card->origin.y) << id;
      EXPECT_LE(button->origin.y + button->size.height, bottom) << id << (refused ? " with the error" : "");
    }
    EXPECT_EQ(harness::hidden_or_cut(*shell.renderer, "editing-menu"), std::vector<std::string>{});
  }
  EXPECT_TRUE(shows("Enter what you want to change.|")) << shell.drawn_text();
}

TEST_F(EditFlow, PartialTextsStreamAtMostOnceEvery40Milliseconds) {
  std::vector<std::string> shown;  // the panel's text after each snapshot
  auto look = [&] { shown.push_back(panel().suggestion.shown_text()); };
  answer("Hi there world.", {
                                {0ms, std::nullopt,
                                 [&] {
                                   // Before any text: "Writing …", a spinner by the title, "Cancel", no "Try again".
                                   EXPECT_TRUE(shows("Writing …|")) << shell.drawn_text();
                                   EXPECT_TRUE(shell.find("rewrite-progress"));
                                   EXPECT_TRUE(shows("Cancel|")) << shell.drawn_text();
                                   EXPECT_FLOAT_EQ(opacity("rewrite-another"), 0.4f);
                                   EXPECT_FLOAT_EQ(opacity("rewrite-use"), 0.4f);
                                 }},
                                {0ms, "Hi", look},
                                {10ms, "Hi the", look},
                                {29ms, "Hi ther", look},
                                {1ms, "Hi there", look},
                                {100ms, "Hi there world",
                                 [&] {
                                   look();
                                   // The inserted words are marked while the text streams.
                                   EXPECT_EQ(panel().changes.new_, (std::vector<keldo_text::ByteRange>{{0, 8}}));
                                   shell.draw();
                                   EXPECT_TRUE(shows("Hi there world|")) << shell.drawn_text();
                                 }},
                            });
  request("Hello world.", 0, 12, EditKind::Polish);
  EXPECT_EQ(shown, (std::vector<std::string>{"Hi", "Hi", "Hi", "Hi there", "Hi there world"}));
  ASSERT_TRUE(panel().suggestion.ready());
  EXPECT_EQ(panel().suggestion.ready()->text, "Hi there world.");
  EXPECT_EQ(panel().changes, (rewrite::Changes{{{0, 5}}, {{0, 8}}}));
  EXPECT_TRUE(shows("Close|Try again|Explain changes|Copy|Use suggestion|")) << shell.drawn_text();
  EXPECT_FLOAT_EQ(opacity("rewrite-use"), 1.0f);
}

TEST_F(EditFlow, AReplacedCallsAnswerNeverReachesThePanel) {
  answer("Old answer.",
         {{0ms, "Old",
           [&] {
             // The finding card's fix replaces the panel while this call still runs.
             answer("New answer.");
             editing::Request again = panel().request;
             const std::string text = shell.text();
             const std::uint64_t version = shell.editor().text_version;
             const auto source = editing::Source::of(text, {0, 12});
             act_on_edit([&](EditingView& e, EditingView::Cx& c) { e.begin_edit(again, source, text, version, c); });
             EXPECT_EQ(panel().suggestion.shown_text(), "New answer.");
           }},
          {50ms, "Old answer", nullptr}});
  request("Hello world.", 0, 12, EditKind::Polish);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].stopped);
  EXPECT_FALSE(seen[1].stopped);
  ASSERT_TRUE(panel().suggestion.ready());
  EXPECT_EQ(panel().suggestion.ready()->text, "New answer.");

  // Whatever still arrives under an old call's id, or under a stopped one's, is dropped.
  const std::uint64_t current = panel().cancellation->id();
  auto late = [](std::string text) {
    return editing_view::Progress{Suggestion{Suggestion::Ready{{std::move(text), {}}}}, {}};
  };
  bool applied = true;
  act_on_edit([&](EditingView& e, EditingView::Cx& c) {
    applied = editing_view::apply_progress(e, late("Late."), current - 1, false, c);
  });
  EXPECT_FALSE(applied);
  act_on_edit([&](EditingView& e, EditingView::Cx&) { e.rewrite->cancellation->cancel(); });
  act_on_edit([&](EditingView& e, EditingView::Cx& c) {
    applied = editing_view::apply_progress(e, late("Late."), current, false, c);
  });
  EXPECT_FALSE(applied);
  EXPECT_EQ(panel().suggestion.ready()->text, "New answer.");
}

TEST_F(EditFlow, RetriesCarryEachFollowUpGoalAndRecordTheEarlierOutput) {
  answer("Short words.");
  request("Lengthy verbiage here.", 0, 0, EditKind::Simplify);
  ASSERT_TRUE(panel().suggestion.ready());
  // The four follow-ups, in their order, then "Try again": each asks again with its goal.
  const std::vector<std::pair<const char*, Reprompt>> buttons = {
      {"reduce-reading-level", Reprompt::ReduceReadingLevel},
      {"restore-missing-details", Reprompt::RestoreMissingDetails},
      {"restore-original-wording", Reprompt::RestoreOriginalWording},
      {"fix-choppy-sentences", Reprompt::FixChoppySentences},
      {"rewrite-another", Reprompt::TryAgain},
  };
  EXPECT_TRUE(shows("Make it easier|Restore details|Keep my wording|Improve flow|")) << shell.drawn_text();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    answer("Attempt " + std::to_string(i + 1) + ".");
    shell.click(buttons[i].first);
    ASSERT_EQ(seen.size(), i + 2);
    const editing::Request& asked = seen.back().request;
    EXPECT_EQ(asked.reprompt, buttons[i].second) << buttons[i].first;
    ASSERT_EQ(asked.history.size(), i + 1);
    EXPECT_EQ(asked.history.back().second, i == 0 ? "Short words." : "Attempt " + std::to_string(i) + ".");
    EXPECT_EQ(asked.history.back().first, i == 0 ? Reprompt::Initial : buttons[i - 1].second);
  }

  // After a failure a retry records nothing: it only sets the goal.
  fail("The suggestion is empty.");
  act_on_edit([](EditingView& e, EditingView::Cx& c) { e.retry_suggestion(Reprompt::TryAgain, c); });
  ASSERT_TRUE(panel().suggestion.failed());
  EXPECT_TRUE(shows("The suggestion is empty.|")) << shell.drawn_text();
  EXPECT_FALSE(shell.find("reduce-reading-level"));
  answer("Fine.");
  shell.click("rewrite-another");
  EXPECT_EQ(seen.back().request.history.size(), 6u);
  EXPECT_EQ(seen.back().request.reprompt, Reprompt::TryAgain);

  // Other kinds keep their rejected outputs instead, and show no follow-ups.
  answer("Polished.");
  request("Plain text.", 0, 0, EditKind::Polish);
  EXPECT_FALSE(shell.find("reduce-reading-level"));
  answer("Polished again.");
  shell.click("rewrite-another");
  EXPECT_EQ(seen.back().request.rejections, std::vector<std::string>{"Polished."});
}

TEST_F(EditFlow, AnExplanationStreamsIntoItsOwnSectionAndKeepsTheSuggestion) {
  answer("Hi world.");
  request("Hello world.", 0, 12, EditKind::Polish);
  ASSERT_TRUE(panel().suggestion.ready());
  calls.push_back({{{0ms, "**Hi** is",
                     [&] {
                       shell.draw();
                       EXPECT_TRUE(shows("Learn from this edit|")) << shell.drawn_text();
                       EXPECT_TRUE(shows("Preparing your explanation …|")) << shell.drawn_text();
                       EXPECT_TRUE(shell.find("explanation-progress"));
                       EXPECT_FALSE(shell.find("rewrite-explain"));
                     }}},
                   std::unexpected(std::string("The model is busy."))});
  shell.click("rewrite-explain");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].request.kind, EditKind::ExplainChanges);
  ASSERT_TRUE(panel().explanation && panel().explanation->failed());
  EXPECT_TRUE(shows("Retry explanation|")) << shell.drawn_text();
  EXPECT_TRUE(shows("The model is busy.|")) << shell.drawn_text();

  calls.push_back({{}, rewrite::Suggested{"**Hi** is shorter.", {}}});
  shell.click("rewrite-explain");
  ASSERT_TRUE(panel().explanation && panel().explanation->ready());
  EXPECT_TRUE(shows("Hi| is shorter.|")) << shell.drawn_text();  // drawn as Markdown
  EXPECT_FALSE(shell.find("rewrite-explain"));
  EXPECT_EQ(panel().suggestion.ready()->text, "Hi world.");
  EXPECT_EQ(panel().changes, (rewrite::Changes{{{0, 5}}, {{0, 2}}}));

  // A new suggestion drops the explanation; asking for one while the suggestion streams does nothing.
  answer("Hey world.", {{0ms, std::nullopt, [&] {
                           act_on_edit([](EditingView& e, EditingView::Cx& c) { e.fetch_output(true, c); });
                           EXPECT_FALSE(panel().explanation);
                         }}});
  shell.click("rewrite-another");
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(EditFlow, AcceptingChangesTheDocumentOnceAndOneUndoRestoresIt) {
  answer("Hi world.");
  request("Hello world. It is late.", 0, 12, EditKind::Polish);
  ASSERT_TRUE(panel().suggestion.ready());
  EXPECT_TRUE(shows("Hello world.|")) << shell.drawn_text();  // the original, its removed word marked
  int changes = 0;
  auto counting = shell.cx.app().subscribe_to_events<base::input::state::InputEvent>(
      shell.view().editor.entity_id(), [&](const base::input::state::InputEvent& event, ui::App&) {
        changes += std::holds_alternative<base::input::state::InputEvent::Change>(event.value);
      });
  keys("enter");
  EXPECT_EQ(shell.text(), "Hi world. It is late.");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(edit().rewrite);
  EXPECT_EQ(shell.window.focused_id(), shell.editor().focus_handle.id());
  shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
    e.replay_history(true, shell.window, c);
  });
  shell.cx.run_until_parked();
  EXPECT_EQ(shell.text(), "Hello world. It is late.");
}

TEST_F(EditFlow, AcceptingIsRefusedInThePanelWhenTheDocumentChangedOrALinkWouldBreak) {
  answer("Hi world.");
  request("Hello world. It is late.", 0, 12, EditKind::Polish);
  shell.set_text("Hello world. It is early.");
  shell.draw();
  shell.click("rewrite-use");
  EXPECT_EQ(shell.text(), "Hello world. It is early.");
  ASSERT_TRUE(edit().rewrite);
  EXPECT_EQ(*panel().suggestion.failed(),
            "The text changed while this suggestion was open. Close it and request a new suggestion.");

  answer("See [the docs](https://other.example).");
  request("See [the docs](https://example.com).", 0, 0, EditKind::Rephrase);
  keys("enter");
  EXPECT_EQ(shell.text(), "See [the docs](https://example.com).");
  EXPECT_EQ(*panel().suggestion.failed(),
            "This suggestion changes code, links or HTML. Try again or edit that part yourself.");

  // Enter accepts nothing that would not change the text, nor a finished answer that is no replacement.
  answer("Same text.");
  request("Same text.", 0, 0, EditKind::Polish);
  EXPECT_TRUE(shows("No changes suggested. Your text is unchanged.|")) << shell.drawn_text();
  EXPECT_FLOAT_EQ(opacity("rewrite-use"), 0.4f);
  keys("enter");
  EXPECT_TRUE(edit().rewrite && panel().suggestion.ready());
  answer("Some thoughts.");
  request("Same text.", 0, 0, EditKind::DocumentFeedback);
  EXPECT_FALSE(shell.find("rewrite-use"));
  EXPECT_FALSE(shows("No changes suggested."));
  EXPECT_TRUE(shows("Feedback|")) << shell.drawn_text();
  keys("enter");
  EXPECT_EQ(shell.text(), "Same text.");
}

TEST_F(EditFlow, ClosingThePanelOrTheWindowStopsTheStreamingCall) {
  bool sent_after_close = false;
  answer("Never shown.", {{0ms, "Hi", nullptr},
                          {50ms, std::nullopt,
                           [&] {
                             EXPECT_TRUE(shows("Cancel|")) << shell.drawn_text();
                             keys("escape");
                             EXPECT_FALSE(edit().rewrite);
                             EXPECT_EQ(shell.window.focused_id(), shell.editor().focus_handle.id());
                           }},
                          {50ms, "Hi there", [&] { sent_after_close = edit().rewrite != nullptr; }}});
  request("Hello world.", 0, 12, EditKind::Polish);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].stopped);
  EXPECT_FALSE(sent_after_close);
  EXPECT_FALSE(edit().rewrite);

  // The root view released while its call streams: the call stops, its messages go nowhere.
  answer("Never shown.", {{0ms, "Hi",
                           [&] {
                             shell.renderer.reset();
                             shell.root.reset();
                           }},
                          {50ms, "Hi there", nullptr}});
  keys("cmd-shift-e");
  shell.update([&](KeldoWriter& v, KeldoWriter::Cx& c) {
    v.editing().update(c.app(), [](EditingView& e, EditingView::Cx& ec) { e.run_action(EditKind::Polish, ec); });
  });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[1].stopped);
}

TEST_F(EditFlow, SynonymsCopyAndTheFindingCardUseThePanelToo) {
  calls.push_back({{}, rewrite::Suggested{"swift\nrapid", {"swift", "rapid"}}});
  request("A quick fox.", 2, 7, EditKind::FindSynonyms);
  EXPECT_FALSE(shell.find("rewrite-use"));
  EXPECT_FALSE(shell.find("rewrite-explain"));
  shell.click("rewrite-copy");
  EXPECT_EQ(shell.cx.clipboard().read()->text(), "swift\nrapid");
  EXPECT_TRUE(edit().rewrite);
  shell.click(ui::ElementId("synonym", 1));
  EXPECT_EQ(shell.text(), "A rapid fox.");
  EXPECT_FALSE(edit().rewrite);

  // "✦ Fix it for me" on an adverb's card asks for the sentence without it; a finding of an older text says so.
  shell.set_text("He ran very quickly home.");
  const analysis::Findings findings = shell.view().marks().findings();
  const auto found = std::find_if(findings.begin(), findings.end(),
                                  [](const analysis::Finding& f) { return f.kind == analysis::Kind::Adverb; });
  ASSERT_NE(found, findings.end());
  const analysis::Finding adverb = *found;
  answer("He ran home fast.");
  act([&](KeldoWriter& v, ui::Window& w, KeldoWriter::Cx& c) { v.fix_finding(adverb, w, c); });
  ASSERT_TRUE(edit().rewrite);
  EXPECT_EQ(seen.back().request.kind, EditKind::ReplaceAdverb);
  // A press on the panel stays there; one on the backdrop around it closes it.
  const ui::Bounds frame = *shell.find("rewrite-panel");
  shell.click_at({frame.origin.x + 4, frame.origin.y + 4});
  EXPECT_TRUE(edit().rewrite);
  shell.click_at({frame.origin.x + 4, frame.origin.y - 4});
  EXPECT_FALSE(edit().rewrite);
  shell.set_text("Something else entirely.");
  act([&](KeldoWriter& v, ui::Window& w, KeldoWriter::Cx& c) { v.fix_finding(adverb, w, c); });
  EXPECT_FALSE(edit().rewrite);
  ASSERT_TRUE(shell.view().pill.notice);
  EXPECT_EQ(shell.view().pill.notice->text, "The source text changed. Select it again.");
}

// The real model road without a model: the system model is never offered on Linux, and a catalogue model that is
// not downloaded says where to get it.
TEST(EditFlowModels, UnusableModelsEndInThePanelWithWhatToDo) {
  Shell shell;
  shell.set_text("Hello world.");
  auto run = [&](settings::Model model) {
    shell.update([&](KeldoWriter& v, KeldoWriter::Cx& c) {
      v.person.model = model;
      v.open_editing(shell.window, c);
      v.editing().update(c.app(), [](EditingView& e, EditingView::Cx& ec) { e.run_action(EditKind::Polish, ec); });
    });
    const std::string* failed = shell.view().editing().read(shell.cx.app()).rewrite->suggestion.failed();
    return failed ? *failed : std::string("no failure");
  };
  EXPECT_TRUE(run(settings::Model::system()).ends_with(" Pick another model in Settings \u2192 Editing model."));
  const models::LocalModel& row = models::MODELS[0];
  EXPECT_EQ(run(settings::Model::local(row)),
            "Download " + std::string(row.name) + " in Settings \u2192 Editing model first.");
}

}  // namespace

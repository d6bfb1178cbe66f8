// The question before the writer's text is discarded: quitting, the window's close button and "Restart to
// update" ask while the editor holds text, and the keyboard and the pointer answer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "src/window/whats_new_source.h"
#include "tests/src/settings_view/settings_harness.h"

namespace {

using settings_test::Panel;
using settings_view::SettingsEvent;

// Short text that fills the editor. Tests compare the editor with it afterwards, so an unwanted
// edit behind the question shows up as a difference.
constexpr const char* TEXT = "A draft that exists nowhere else.";

// True only when the view holds the question and the drawn frame shows its title, the leave label
// and both buttons. Checking state and drawing together catches a question that is set but not yet
// drawn, so a frame must follow the request first.
bool asks(Panel& p, const std::string& title, const std::string& leave) {
  return p.view().leave_question && p.shows(title) && p.shows(leave) && p.shows("Cancel") &&
         p.has("leave-question-leave") && p.has("leave-question-cancel");
}

// Looks at the root node of the last rendered frame. The context pointer is tested before use
// because a node may carry none.
bool in_question_context(Panel& p) {
  const ui::DispatchTree& tree = p.window.rendered_dispatch_tree();
  return tree.node(0).context && tree.node(0).context->contains("LeaveQuestion");
}

TEST(LeaveQuestion, QuittingWithTextAsksAndTheKeyboardAnswers) {
  Panel p;
  p.keys("cmd-q");
  EXPECT_EQ(p.cx.platform().quit_requests(), 1) << "nothing to lose: no question";
  EXPECT_FALSE(p.view().leave_question);

  // A second panel starts with its own quit count of 0, apart from the one the empty panel has
  // just raised to 1.
  Panel q;
  q.set_text(TEXT);
  q.keys("cmd-q");
  ASSERT_TRUE(asks(q, "Quit and discard your text?", "Quit"));
  EXPECT_TRUE(in_question_context(q));
  EXPECT_EQ(q.cx.platform().quit_requests(), 0);
  q.type("zz");
  q.keys("cmd-q");
  EXPECT_EQ(q.text(), TEXT) << "typing and quitting again reach nothing behind the question";

  // "Cancel" has the focus first, so a stray Enter keeps the text; Escape cancels as well.
  q.keys("enter");
  // One Enter is enough even though cmd-q was pressed twice, so the second press did not stack
  // another question.
  EXPECT_FALSE(q.view().leave_question);
  EXPECT_FALSE(q.has("leave-question"));
  q.keys("cmd-q escape");
  EXPECT_FALSE(q.view().leave_question);
  q.type("!");
  EXPECT_EQ(q.text(), std::string(TEXT) + "!") << "the editor has the focus again";
  EXPECT_EQ(q.cx.platform().quit_requests(), 0);

  // Tab, Shift+Tab and the arrows move between the two buttons; Enter and Space press the focused one.
  q.keys("cmd-q tab shift-tab right left");
  // From Cancel the focus goes to leave, Cancel, leave and Cancel again, so it ends where it
  // began. The single Tab that follows proves that the focus really moves.
  EXPECT_FALSE(q.view().leave_question->leave_focused);
  q.keys("tab");
  EXPECT_TRUE(q.view().leave_question->leave_focused);
  q.keys("space");
  EXPECT_EQ(q.cx.platform().quit_requests(), 1);
}

TEST(LeaveQuestion, TheButtonsAnswerToThePointer) {
  Panel p;
  p.set_text(TEXT);
  p.keys("cmd-q");
  p.click("leave-question-scrim");
  EXPECT_TRUE(p.view().leave_question) << "the backdrop answers nothing";
  p.click("leave-question-cancel");
  EXPECT_FALSE(p.view().leave_question);
  p.keys("cmd-q");
  p.click("leave-question-leave");
  EXPECT_EQ(p.cx.platform().quit_requests(), 1);
}

TEST(LeaveQuestion, TheWindowsCloseButtonAsksFirst) {
  Panel p;
  p.set_text(TEXT);
  // should_close answers at once and only opens the question. It draws nothing, hence the explicit
  // draw before the buttons are looked up.
  EXPECT_FALSE(p.window.should_close());
  p.draw();
  ASSERT_TRUE(asks(p, "Quit and discard your text?", "Quit"));
  EXPECT_FALSE(p.window.should_close()) << "asked again, the question stays";
  p.keys("escape");
  EXPECT_NE(p.cx.app().window(p.window.id()), nullptr);

  EXPECT_FALSE(p.window.should_close());
  p.draw();
  // The id is copied while the window still exists, because the lookup after closing cannot go
  // through p.window.
  const ui::WindowId id = p.window.id();
  p.keys("tab");
  p.cx.simulate_keystrokes(p.window, "enter");  // no frame after: the window is gone
  EXPECT_EQ(p.cx.app().window(id), nullptr) << "closed once the writer agreed";
  EXPECT_EQ(p.cx.platform().quit_requests(), 0) << "the application decides what a closed window means";
}

TEST(LeaveQuestion, AnEmptyWindowClosesAtOnce) {
  Panel p;
  EXPECT_TRUE(p.window.should_close());
  EXPECT_FALSE(p.view().leave_question);
}

TEST(LeaveQuestion, RestartingToUpdateSaysTheTextWillBeLost) {
  // The counter is shared because the callback is moved into the application's globals, while the
  // test goes on reading the same number.
  auto restarts = std::make_shared<int>(0);
  Panel p("{}", {"Georgia"}, [restarts](ui::App& app) {
    window::NotesSource source;
    source.restart = [restarts] {
      ++*restarts;
      return true;
    };
    app.set_global(std::move(source));
  });
  p.set_text(TEXT);
  p.keys("cmd-,");
  // Emits the settings panel's event directly, so the test covers what happens after the request
  // and not the button that sends it.
  auto restart = [&] {
    p.update_panel([](settings_view::SettingsView&, settings_view::SettingsView::Cx& cx) {
      cx.emit(SettingsEvent{SettingsEvent::Restart{}});
    });
  };
  restart();
  ASSERT_TRUE(asks(p, "Restart and discard your text?", "Restart"));
  EXPECT_TRUE(p.reads("restarting to update loses it"));
  EXPECT_EQ(*restarts, 0);
  p.keys("escape");
  EXPECT_EQ(*restarts, 0);
  EXPECT_TRUE(p.open()) << "the settings panel stays";
  restart();
  p.keys("tab enter");
  EXPECT_EQ(*restarts, 1);
  // Agreeing runs the restart callback and asks the platform to quit, once each; the cancelled
  // request before it added to neither count.
  EXPECT_EQ(p.cx.platform().quit_requests(), 1);
}

}  // namespace

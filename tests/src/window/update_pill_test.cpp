/*
 * Draws the update pill in a harness and checks which texts and buttons it shows for a given Pill,
 * where they sit, and what each button reports. Clicks stands in for the owner: its actions record
 * every call, so a test clicks by element id and then compares the records.
 */
#include "src/window/update_pill.h"

#include <gtest/gtest.h>

#include "tests/src/window/element_harness.h"
#include "tests/support/themes.h"
#include "ui/platform.h"

namespace window {
namespace {

using test_themes::LIGHT;

// The actions capture this, so a Clicks has to outlive the harness that draws with them and must
// stay where it is.
struct Clicks {
  int restarts = 0;
  std::vector<bool> notes;
  std::vector<std::string> dismissed;
  PillActions actions() {
    return {[this](ui::Window&, ui::App&) { ++restarts; },
            [this](bool updated, ui::Window&, ui::App&) { notes.push_back(updated); },
            [this](const std::string& text, ui::Window&, ui::App&) { dismissed.push_back(text); }};
  }
};

TEST(UpdatePillElement, WaitingUpdateOffersRestartNotesAndDismiss) {
  Clicks clicks;
  Pill shown{"Keldo Writer 0.2.0 is ready", true, true, false};
  harness::Harness h([&] { return ui::AnyElement(pill(shown, LIGHT, clicks.actions())); });
  // text_line ends every text with a bar, the last one included.
  EXPECT_EQ(h.text_line(), "Keldo Writer 0.2.0 is ready|Restart|What changed|×|");
  auto dismiss = h.bounds({"update-dismiss"});
  ASSERT_TRUE(dismiss);
  // Lower right: 16 px from the right, 44 px from the bottom; 6 px right padding inside the pill.
  EXPECT_FLOAT_EQ(ui::right(*dismiss), 700 - 16 - 6 - 1);
  EXPECT_EQ(dismiss->size, (ui::Size{24, 24}));
  EXPECT_EQ(h.bounds({"update-restart"})->size.height, 24);
  h.click_center({"update-restart"});
  h.click_center({"update-notes"});
  h.click_center({"update-dismiss"});
  EXPECT_EQ(clicks.restarts, 1);
  // The value handed to the notes action is the pill's last flag, false here because the update is
  // still waiting.
  EXPECT_EQ(clicks.notes, std::vector<bool>{false});
  EXPECT_EQ(clicks.dismissed, std::vector<std::string>{"Keldo Writer 0.2.0 is ready"});
}

TEST(UpdatePillElement, OtherTextsShowOnlyWhatApplies) {
  struct Case {
    Pill shown;
    std::string line;
  } cases[] = {
      {{"Updated to 0.1.5", false, true, true}, "Updated to 0.1.5|What changed|×|"},
      {{"Checking for updates …", false, false, false}, "Checking for updates …|×|"},
  };
  for (const auto& c : cases) {
    Clicks clicks;
    harness::Harness h([&] { return ui::AnyElement(pill(c.shown, LIGHT, clicks.actions())); });
    EXPECT_EQ(h.text_line(), c.line);
    EXPECT_FALSE(h.has({"update-restart"}));
    // Only a pill with this flag has a notes button to click; the "Checking" case has none.
    if (c.shown.what_changed) {
      h.click_center({"update-notes"});
      EXPECT_EQ(clicks.notes, std::vector<bool>{true});  // the "Updated to" pill says so
    }
  }
}

}  // namespace
}  // namespace window

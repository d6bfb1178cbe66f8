// Starts the application's own start-up and window on a virtual X server with an empty home: the onboarding
// downloads a tiny model from a loopback server and leads to the editor. Then it types a sentence with a passive
// voice and a misspelt word, and checks the screenshot for the passive's mark and the misspelling's underline;
// with a scripted writing check, for a review issue's shade and its card; then edits a sentence with the
// downloaded model on real llama.cpp and checks the panel's marks and the accepted text.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "src/theme/theme.h"
#include "test_paths.h"
#include "tests/support/process.h"
#include "ui/platform.h"
#include "ui/window.h"

namespace {

// Pixels close to a palette colour drawn over the background.
int pixels_near(const QImage& image, ui::Hsla color, ui::Hsla background, int tolerance) {
  const ui::Rgba top = ui::to_rgba(color);
  const ui::Rgba under = ui::to_rgba(background);
  auto over = [&](float a, float b) { return top.a * a + (1 - top.a) * b; };
  const QColor want = QColor::fromRgbF(over(top.r, under.r), over(top.g, under.g), over(top.b, under.b));
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      count += std::abs(c.red() - want.red()) <= tolerance && std::abs(c.green() - want.green()) <= tolerance &&
               std::abs(c.blue() - want.blue()) <= tolerance;
    }
  }
  return count;
}

TEST(AppSmoke, TypedSentenceShowsItsFindingAndItsMisspelling) {
  std::string home = (std::filesystem::temp_directory_path() / "keldo-smoke-XXXXXX").string();
  ASSERT_NE(mkdtemp(home.data()), nullptr);
  const std::string screenshot = home + "/smoke.png";
  // An empty home: a first run. HOME holds the models folder, where the onboarding puts the downloaded model.
  auto result =
      test_support::run_process("/usr/bin/env", {"KELDO_WRITER_HOME=" + home, "HOME=" + home, "/usr/bin/xvfb-run", "-a",
                                                 KELDO_WRITER_SMOKE, screenshot, "-platform", "xcb"});
  ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
  // The onboarding opened first, showed the download halfway, and its "Start writing" stored the setup.
  EXPECT_NE(result.out.find("onboarding shown: yes\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("onboarding progress: 50%\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("onboarding saved: yes\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("onboarding finished: yes, stored: yes\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("edit: model: Tiny smoke model, installed: yes\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("updates saved: yes\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("title: Keldo Writer\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("window: 980x"), std::string::npos) << result.out;
  // Backspace erased the stray letter; select-all and copy reached the editor through the window's keys.
  const std::string sentence = "The report was written by the team. Teh end.";
  EXPECT_NE(result.out.find("clipboard: " + sentence + "\n"), std::string::npos) << result.out;
  // A drag from the line's start to its middle selects a leading part of the sentence.
  const std::string::size_type at = result.out.find("mouse selection: ");
  ASSERT_NE(at, std::string::npos) << result.out;
  const std::string selected = result.out.substr(at + 17, result.out.find('\n', at) - at - 17);
  EXPECT_TRUE(selected.size() > 3 && selected.size() < sentence.size() && sentence.starts_with(selected)) << selected;
  EXPECT_NE(result.out.find("after paste: " + sentence + " Added.\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("after undo: " + sentence + "\n"), std::string::npos) << result.out;
  // A click on the marked word opened its card; the card's fix replaced the word as one undoable edit.
  EXPECT_NE(result.out.find("after fix: We used the tool.\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("after fix undo: We utilized the tool.\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("preview saved: yes\n"), std::string::npos) << result.out;
  // The settings open with their key, the panel's own "+" steps the zoom, and Escape closes them.
  EXPECT_NE(result.out.find("settings open: yes\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("zoom in force: 1.1, stored: 1.1\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("settings after escape: closed\n"), std::string::npos) << result.out;
  for (const char* shot : {"-settings.png", "-settings-zoomed.png"}) {
    QImage panel(QString::fromStdString(screenshot + shot));
    ASSERT_FALSE(panel.isNull()) << shot;
    // The panel's white surface in the middle of the darkened window.
    const theme::Theme light = theme::Theme::for_appearance(ui::WindowAppearance::Light);
    EXPECT_GT(pixels_near(panel, light.surface, light.surface, 2), panel.width() * panel.height() / 3) << shot;
  }

  QImage image(QString::fromStdString(screenshot));
  ASSERT_FALSE(image.isNull());
  const theme::Theme light = theme::Theme::for_appearance(ui::WindowAppearance::Light);
  EXPECT_GT(pixels_near(image, light.mark_passive, light.background, 12), 500);  // the band behind "was written"
  // The thin wavy line under "Teh" is drawn smoothed: count the clearly red pixels.
  int red = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      red += c.red() - std::max(c.green(), c.blue()) > 60;
    }
  }
  EXPECT_GT(red, 10);

  // The edit with the model: the menu opened on its key over the selected sentence, "Polish" opened the panel,
  // the text streamed in with its inserted words marked, and Enter put the finished suggestion in its place.
  EXPECT_NE(result.out.find("edit: menu open: yes\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("edit: selection 0..12 of Hello world. It is late.\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("edit: panel open: yes\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("edit: streaming: Hi"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("edit: finished: Hi world.\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("edit: accepted: Hi world. It is late.\n"), std::string::npos) << result.out;
  // Quitting while a second answer streamed stopped the call at once.
  const std::string::size_type ended = result.out.find("edit: ended ");
  ASSERT_NE(ended, std::string::npos) << result.out;
  EXPECT_LT(std::stoi(result.out.substr(ended + 12)), 5000) << result.out;
  const QImage streaming(QString::fromStdString(screenshot + "-streaming.png"));
  ASSERT_FALSE(streaming.isNull());
  EXPECT_GT(pixels_near(streaming, light.mark_passive, light.surface, 6), 100);  // behind the inserted "Hi"
  const QImage accepted(QString::fromStdString(screenshot + "-accepted.png"));
  ASSERT_FALSE(accepted.isNull());
  EXPECT_LT(pixels_near(accepted, light.scrim, light.background, 3), 1000);  // no backdrop left
  std::filesystem::remove_all(home);
}

TEST(AppSmoke, AReviewIssueIsShadedAndItsCardOpensAtTheCaret) {
  std::string home = (std::filesystem::temp_directory_path() / "keldo-review-smoke-XXXXXX").string();
  ASSERT_NE(mkdtemp(home.data()), nullptr);
  const std::string screenshot = home + "/review.png";
  auto result = test_support::run_process("/usr/bin/env", {"KELDO_WRITER_HOME=" + home, "/usr/bin/xvfb-run", "-a",
                                                           KELDO_REVIEW_SMOKE, screenshot, "-platform", "xcb"});
  ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("checked: 1 issue(s)\n"), std::string::npos) << result.out;
  const QImage shaded(QString::fromStdString(screenshot));
  const QImage card(QString::fromStdString(screenshot + "-card.png"));
  ASSERT_FALSE(shaded.isNull());
  ASSERT_FALSE(card.isNull());
  const theme::Theme light = theme::Theme::for_appearance(ui::WindowAppearance::Light);
  EXPECT_GT(pixels_near(shaded, light.mark_review, light.background, 8), 300);  // the band behind "Its"
  // The card's "Fix it for me" button is filled with the accent; nothing else is that large in the accent.
  EXPECT_LT(pixels_near(shaded, light.accent, light.background, 8), 200);
  EXPECT_GT(pixels_near(card, light.accent, light.background, 8), 1000);
  std::filesystem::remove_all(home);
}

}  // namespace

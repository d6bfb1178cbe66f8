// The settings panel drawn with the real Qt text system over a document, each section in both palettes at zoom
// 1.0 and 1.4, with the font list open, the model list open, an update ready, and with a settings file that cannot
// be written. The PNGs land in the test temp directory for a look; the checks catch a piece that does not reach
// the pixels where it belongs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "src/models/local_models.h"
#include "src/update/checker.h"
#include "tests/src/settings_view/settings_harness.h"
#include "tests/src/window/element_harness.h"
#include "ui/platform.h"

namespace {

using harness::expect_pixel;
using settings_test::Panel;

constexpr ui::Size WINDOW{1300, 900};

const char* const PROSE =
    "The report was written by the team, and it was very carefully checked.\n\n"
    "We basically think that the plan is quite good. In order to finish, we need to utilize every hour.\n";

using Params = std::tuple<ui::WindowAppearance, float>;

class SettingsFrames : public testing::TestWithParam<Params> {
 protected:
  void SetUp() override {
    harness::ensure_qt_app();
    p.emplace(R"({"zoom": )" + std::to_string(zoom()) + R"(, "terms": ["GitHub", "Keldo Writer", "iOS"]})",
              std::vector<std::string>{"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Liberation Serif"});
    p->window.set_appearance(std::get<0>(GetParam()));
    p->window.set_viewport_size(WINDOW);
    p->set_text(PROSE);
    p->renderer.emplace(ui::WindowRenderer::for_view(p->window, qt, *p->root));
    p->draw();
  }

  float zoom() const { return std::get<1>(GetParam()); }
  std::string name(const std::string& what) const {
    const bool dark = std::get<0>(GetParam()) == ui::WindowAppearance::Dark;
    return "settings_" + what + (dark ? "_dark" : "_light") + (zoom() > 1 ? "_zoom140" : "_zoom100");
  }
  const theme::Theme& theme() { return p->view().theme; }

  QImage frame(const std::string& what) {
    p->draw();
    p->draw();
    ui::ScenePainter painter(*qt);
    QImage image = painter.render(p->renderer->scene(), WINDOW, 2, theme().background);
    image.save(QString::fromStdString(testing::TempDir() + name(what) + ".png"));
    return image;
  }

  // The panel's surface beside the navigation, the navigation's selected fill, and the darkened window around.
  void expect_frame(const QImage& image, const char* selected) {
    const ui::Bounds panel = *p->find("settings");
    const ui::Bounds entry = *p->find(selected);
    expect_pixel(image, {panel.origin.x + panel.size.width - 6, panel.origin.y + panel.size.height - 6},
                 theme().surface);
    expect_pixel(image, {entry.origin.x + 3, entry.origin.y + entry.size.height / 2}, theme().raised);
    const ui::Rgba seen = ui::to_rgba(theme().background);
    const QColor corner = image.pixelColor(4, static_cast<int>(WINDOW.height * 2 - 4));
    EXPECT_LT(corner.lightnessF(), std::max({seen.r, seen.g, seen.b}) - 0.05);  // the scrim darkens it
  }

  std::shared_ptr<ui::QtTextSystem> qt = std::make_shared<ui::QtTextSystem>();
  std::optional<Panel> p;
};

TEST_P(SettingsFrames, LookSection) {
  p->keys("cmd-,");
  expect_frame(frame("look"), "Look");
  p->click("font-text");
  QImage open = frame("look_fonts");
  const ui::Bounds list = *p->find("font-list");
  expect_pixel(open, {list.origin.x + list.size.width - 3, list.origin.y + 3}, theme().raised);
}

TEST_P(SettingsFrames, WritingChecksSection) {
  p->keys("cmd-,");
  p->click("Writing checks");
  QImage image = frame("writing_checks");
  expect_frame(image, "Writing checks");
  // The switch is on: its track is the accent.
  const ui::Bounds toggle = *p->find("automatic-feedback");
  expect_pixel(image, {toggle.origin.x + 4 * zoom(), toggle.origin.y + toggle.size.height / 2}, theme().accent);
}

TEST_P(SettingsFrames, EditingModelSectionWithItsList) {
  p->keys("cmd-,");
  p->click("Editing model");
  p->click("model");
  QImage image = frame("editing_model");
  expect_frame(image, "Editing model");
  // The list sits on the window's background; the chosen row on the raised fill.
  const ui::Bounds apple = *p->find("model-apple");
  expect_pixel(image, {apple.origin.x - 2, apple.origin.y + 2}, theme().background);
  const ui::Bounds chosen = *p->find(std::string(models::recommended().id));
  expect_pixel(image, {chosen.origin.x + 4, chosen.origin.y + chosen.size.height - 4}, theme().raised);
}

TEST_P(SettingsFrames, UpdatesSectionWithAVersionReady) {
  update::forget_state();
  update::RUNNING = true;
  update::check_once("/nowhere/keldo-writer", [](const std::filesystem::path&) {
    return update::CheckResult(std::optional<std::string>("0.1.6"));
  });
  p->keys("cmd-,");
  p->click("Updates");
  QImage image = frame("updates");
  expect_frame(image, "Updates");
  // "Restart to update" is filled with the accent, and so is the navigation's dot.
  const ui::Bounds restart = *p->find("updates-restart");
  expect_pixel(image, {restart.origin.x + 3, restart.origin.y + restart.size.height / 2}, theme().accent);
  const ui::Bounds dot = *p->find("updates-dot");
  expect_pixel(image, {dot.origin.x + dot.size.width / 2, dot.origin.y + dot.size.height / 2}, theme().accent);
  update::forget_state();
  update::RUNNING = false;
}

TEST_P(SettingsFrames, ASaveThatFailsIsShownOverTheDimmedWindow) {
  p->keys("cmd-,");
  std::filesystem::create_directories(p->home.path / "settings.json.tmp");
  ::testing::internal::CaptureStderr();
  p->click("zoom-plus");
  (void)::testing::internal::GetCapturedStderr();
  frame("save_failed");
  EXPECT_TRUE(p->find("update-dismiss"));
}

INSTANTIATE_TEST_SUITE_P(PalettesAndZooms, SettingsFrames,
                         testing::Combine(testing::Values(ui::WindowAppearance::Light, ui::WindowAppearance::Dark),
                                          testing::Values(1.0f, 1.4f)));

}  // namespace

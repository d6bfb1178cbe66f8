// Frames painted one over the other, each only where it differs from the frame before (as the window paints them),
// equal pixel for pixel a whole painting of the same frame, over a writer's steps: typing, deleting, selecting, the
// caret blinking, spelling marks arriving and moving, the footer's counts changing, scrolling and a new palette. A
// keystroke repaints a small part of the window.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/init.h"
#include "base/input/render/blink_cursor.h"
#include "base/input/state/state.h"
#include "src/shell/app_actions.h"
#include "src/spelling/spelling.h"
#include "src/window/keldo_writer.h"
#include "tests/src/window/element_harness.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "ui/context.h"
#include "ui/input_events.h"
#include "ui/platform.h"
#include "ui/scene/scene_damage.h"
#include "ui/window.h"

namespace {

using shell_test::Shell;

constexpr ui::Size WINDOW{900, 560};

std::string document() {
  std::string text = "# Notes\n\n";
  for (int i = 0; i < 12; ++i) {
    text +=
        "The report was written by the team, and it was very carefully checked by evrybody. We basically think "
        "that the plan is quite good. In order to finish, we need to utilize every hour.\n\n";
  }
  return text;
}

struct Step {
  const char* name;
  std::function<void(Shell&)> act;
  // Whether the step may repaint only a small part of the window.
  bool small;
};

std::size_t area(const QRegion& region) {
  std::size_t sum = 0;
  for (const QRect& r : region) sum += static_cast<std::size_t>(r.width()) * static_cast<std::size_t>(r.height());
  return sum;
}

// Whether two paintings differ anywhere by more than a rounding step: at a fractional scale, a device pixel that
// straddles the edge of the repainted region blends its antialiased edges a step apart.
bool differ(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
  if (x.size() != y.size()) return true;
  for (int row = 0; row < x.height(); ++row) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(x.constScanLine(row));
    const auto* q = reinterpret_cast<const std::uint8_t*>(y.constScanLine(row));
    for (int i = 0; i < x.width() * 4; ++i) {
      if (std::abs(p[i] - q[i]) > 2) return true;
    }
  }
  return false;
}

class FrameDamage : public testing::TestWithParam<float> {};

TEST_P(FrameDamage, RepaintingWhatChangedGivesTheWholeFramesPixels) {
  harness::ensure_qt_app();
  const float scale = GetParam();
  Shell shell;
  // The program's keys, so that Backspace, Home and the selecting keys act as they do for the writer.
  base::init(shell.cx.app());
  shell.cx.app().bind_keys(app_actions::key_table());
  auto qt = std::make_shared<ui::QtTextSystem>();
  shell.cx.app().set_asset_source(std::make_shared<harness::SquareIcons>());
  shell.window.set_viewport_size(WINDOW);
  shell.window.set_scale_factor(scale);
  shell.renderer.emplace(ui::WindowRenderer::for_view(shell.window, qt, *shell.root));
  shell.set_text(document());
  // The caret in the middle of the third paragraph's first line, the footer shown.
  const std::size_t caret = shell.text().find("team", shell.text().find("report", 200));
  shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
    e.set_selected_range({caret, caret}, c);
  });
  shell.cx.simulate_event(shell.window, ui::MouseMoveEvent{{450, WINDOW.height - 20}, std::nullopt, {}});
  shell.draw();

  ui::ScenePainter painter(*qt);
  const QRect window(0, 0, static_cast<int>(WINDOW.width), static_cast<int>(WINDOW.height));
  const ui::Hsla background = shell.view().theme.background;
  ui::Scene shown = shell.renderer->scene();
  QImage pixels = painter.render(shown, WINDOW, scale, background);

  const std::vector<Step> steps = {
      {"type a letter", [](Shell& s) { s.cx.simulate_keystrokes(s.window, "x"); }, true},
      {"type a word", [](Shell& s) { s.cx.simulate_keystrokes(s.window, "space w o r d space"); }, true},
      {"delete",
       [](Shell& s) {
         const std::size_t length = s.text().size();
         s.cx.simulate_keystrokes(s.window, "backspace backspace backspace");
         EXPECT_EQ(s.text().size(), length - 3);
       },
       true},
      {"select", [](Shell& s) { s.cx.simulate_keystrokes(s.window, "shift-left shift-left shift-left"); }, true},
      {"type over the selection", [](Shell& s) { s.cx.simulate_keystrokes(s.window, "y"); }, true},
      {"caret blinks off", [](Shell& s) { s.cx.advance_clock(std::chrono::seconds(1)); }, true},
      {"caret blinks on", [](Shell& s) { s.cx.advance_clock(base::input::blink_cursor::BLINK_INTERVAL); }, true},
      {"spelling marks arrive",
       [](Shell& s) {
         s.cx.advance_clock(std::chrono::milliseconds(400));
         ASSERT_FALSE(s.spelling->pending.empty());
         const std::string text = s.text();
         std::vector<spelling::Misspelling> misspelt;
         for (std::size_t at = text.find("evrybody"); at != std::string::npos; at = text.find("evrybody", at + 1)) {
           misspelt.push_back({at, at + 8});
         }
         s.answer(s.spelling->pending.size() - 1, misspelt);
       },
       false},
      {"marks move along the line", [](Shell& s) { s.cx.simulate_keystrokes(s.window, "home z z"); }, true},
      {"delete at the line's start", [](Shell& s) { s.cx.simulate_keystrokes(s.window, "backspace backspace"); },
       false},
      {"scroll",
       [](Shell& s) {
         s.cx.simulate_event(s.window, ui::ScrollWheelEvent{{450, 300}, {ui::ScrollDelta::Unit::Pixels, {0, -90}}, {}});
       },
       false},
      {"dark palette",
       [](Shell& s) {
         s.window.set_appearance(ui::WindowAppearance::Dark);
         s.cx.run_until_parked();
       },
       false},
      {"type in the dark", [](Shell& s) { s.cx.simulate_keystrokes(s.window, "q"); }, true},
  };
  int frame = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act(shell);
    for (int frames = 0; shell.window.needs_frame() && frames < 4; ++frames, ++frame) {
      shell.draw();
      const ui::Scene& next = shell.renderer->scene();
      const QRegion region = ui::damage_region(ui::scene_damage(shown, next), window, scale);
      const ui::Hsla now_background = shell.view().theme.background;
      painter.repaint(pixels, next, now_background == background ? region : QRegion(window), now_background);
      shown = next;
      if (step.small) {
        EXPECT_LT(area(region), area(QRegion(window)) / 4) << "frame " << frame;
      }
      const QImage whole = painter.render(next, WINDOW, scale, now_background);
      if (differ(pixels, whole)) {
        const std::string name = testing::TempDir() + "damage_" + std::to_string(frame);
        pixels.save(QString::fromStdString(name + "_repainted.png"));
        whole.save(QString::fromStdString(name + "_whole.png"));
        ADD_FAILURE() << "frame " << frame << " differs from a whole painting; see " << name << "_*.png";
        pixels = whole;
      }
    }
  }
  EXPECT_GT(frame, static_cast<int>(steps.size()) - 2);
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameDamage, testing::Values(1.0F, 1.5F));

}  // namespace

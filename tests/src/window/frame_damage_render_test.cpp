// Frames painted one over the other, each only where it differs from the frame before (as the window paints them),
// equal pixel for pixel a whole painting of the same frame, over a writer's steps: typing, deleting, selecting, the
// caret blinking, spelling marks arriving and moving, the footer's counts changing, scrolling and a new palette. A
// keystroke repaints a small part of the window, and a blink of the caret only the caret.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/init.h"
#include "base/input/editing/text_input_client.h"
#include "base/input/state/blink_cursor.h"
#include "base/input/state/state.h"
#include "src/review/review.h"
#include "src/shell/app_actions.h"
#include "src/spelling/spelling.h"
#include "src/text_change/text_change.h"
#include "src/window/keldo_writer.h"
#include "tests/src/window/element_harness.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "ui/context.h"
#include "ui/input_events.h"
#include "ui/platform.h"
#include "ui/scene/scene_damage.h"
#include "ui/test_platform/test_platform.h"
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

bool inside(const ui::Bounds& inner, const ui::Bounds& outer) {
  return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
         inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width &&
         inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height;
}

// Saves both paintings of a frame that differ, for the failure to point at.
std::string save_pair(const QImage& repainted, const QImage& whole, int frame) {
  const std::string name = testing::TempDir() + "damage_" + std::to_string(frame);
  repainted.save(QString::fromStdString(name + "_repainted.png"));
  whole.save(QString::fromStdString(name + "_whole.png"));
  return name + "_*.png";
}

// One paragraph wrapped over many rows, nearly all of it one sentence too long to read easily, whose highlight runs
// over those rows.
std::string long_sentence() {
  std::string text = "# Notes\n\nThe report";
  for (int i = 0; i < 40; ++i) text += " and the team that wrote the plan checked the numbers of the quarter";
  return text + ".\n";
}

// Where the scene's largest filled outline (a highlight) paints.
ui::Bounds widest_fill(const ui::Scene& scene) {
  ui::Bounds widest;
  for (const ui::SceneEntry& entry : scene.entries()) {
    const auto* path = std::get_if<ui::Path>(&entry.primitive);
    if (path == nullptr || path->stroke) continue;
    const ui::Bounds bounds = ui::paint_bounds(entry.primitive);
    if (bounds.size.width * bounds.size.height > widest.size.width * widest.size.height) widest = bounds;
  }
  return widest;
}

class FrameDamage : public testing::TestWithParam<float> {
 protected:
  // The document drawn with the program's keys and Qt's text at the test's scale, the caret in the middle of the
  // third paragraph's first line and the pointer over the footer; returns the text system the frames use.
  std::shared_ptr<ui::QtTextSystem> open(Shell& shell) { return open(shell, document(), "report", "team"); }

  // The same for `text`, the caret before the first `at` that follows the first `after` past the 200th byte.
  std::shared_ptr<ui::QtTextSystem> open(Shell& shell, const std::string& text, const std::string& after,
                                         const std::string& at) {
    harness::ensure_qt_app();
    // The program's keys, so that Backspace, Home and the selecting keys act as they do for the writer.
    base::init(shell.cx.app());
    shell.cx.app().bind_keys(shell::key_table());
    auto qt = std::make_shared<ui::QtTextSystem>();
    shell.cx.app().set_asset_source(std::make_shared<harness::SquareIcons>());
    shell.window.set_viewport_size(WINDOW);
    shell.window.set_scale_factor(GetParam());
    shell.renderer.emplace(ui::WindowRenderer::for_view(shell.window, qt, *shell.root));
    shell.set_text(text);
    const std::size_t caret = shell.text().find(at, shell.text().find(after, 200));
    shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.set_selected_range({caret, caret}, c);
    });
    shell.cx.simulate_event(shell.window, ui::MouseMoveEvent{{450, WINDOW.height - 20}, std::nullopt, {}});
    shell.draw();
    return qt;
  }
};

TEST_P(FrameDamage, RepaintingWhatChangedGivesTheWholeFramesPixels) {
  const float scale = GetParam();
  Shell shell;
  const auto qt = open(shell);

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
    // A new frame, or a caret that blinked in the frame shown.
    for (int frames = 0; (shell.window.needs_frame() || shell.window.needs_blink()) && frames < 4; ++frames, ++frame) {
      ui::Damage damage;
      if (shell.window.needs_frame()) {
        shell.draw();
        damage = ui::scene_damage(shown, shell.renderer->scene());
      } else {
        damage = shell.renderer->show_blinks();
      }
      const ui::Scene& next = shell.renderer->scene();
      const QRegion region = ui::damage_region(damage, window, scale);
      const ui::Hsla now_background = shell.view().theme.background;
      painter.repaint(pixels, next, now_background == background ? region : QRegion(window), now_background);
      shown = next;
      if (step.small) {
        EXPECT_LT(area(region), area(QRegion(window)) / 4) << "frame " << frame;
      }
      const QImage whole = painter.render(next, WINDOW, scale, now_background);
      if (differ(pixels, whole)) {
        ADD_FAILURE() << "frame " << frame << " differs from a whole painting; see " << save_pair(pixels, whole, frame);
        pixels = whole;
      }
    }
  }
  EXPECT_GT(frame, static_cast<int>(steps.size()) - 2);
}

// A letter typed in the middle of a highlight that runs over many rows changes the highlight in the letter's row:
// that row is repainted, not every row the highlight covers, and the pixels are a whole painting's.
TEST_P(FrameDamage, ALetterInAHighlightOverManyRowsRepaintsItsRow) {
  const float scale = GetParam();
  Shell shell;
  const auto qt = open(shell, long_sentence(), "quarter", "checked");
  ui::ScenePainter painter(*qt);
  const QRect window(0, 0, static_cast<int>(WINDOW.width), static_cast<int>(WINDOW.height));
  const ui::Hsla background = shell.view().theme.background;
  ui::Scene shown = shell.renderer->scene();
  QImage pixels = painter.render(shown, WINDOW, scale, background);
  for (const char* key : {"x", "backspace", "y"}) {
    SCOPED_TRACE(key);
    shell.cx.simulate_keystrokes(shell.window, key);
    shell.draw();
    const QRegion region = ui::damage_region(ui::scene_damage(shown, shell.renderer->scene()), window, scale);
    shown = shell.renderer->scene();
    painter.repaint(pixels, shown, region, background);
    EXPECT_LT(area(region), area(QRegion(window)) / 4);
    // The highlight's first and last rows, right of the card that follows the caret, stay as they were.
    const ui::Bounds highlight = widest_fill(shown);
    ASSERT_GT(highlight.size.height, 200);
    const int right = static_cast<int>(highlight.origin.x + highlight.size.width) - 20;
    EXPECT_FALSE(region.contains(QPoint(right, static_cast<int>(highlight.origin.y) + 4)));
    EXPECT_FALSE(region.contains(QPoint(right, static_cast<int>(highlight.origin.y + highlight.size.height) - 4)));
    const QImage whole = painter.render(shown, WINDOW, scale, background);
    if (differ(pixels, whole)) {
      ADD_FAILURE() << "the frame differs from a whole painting; see " << save_pair(pixels, whole, 0);
      pixels = whole;
    }
  }
}

// Idle, the caret's blink repaints the caret and nothing else: no view is notified or rendered, no frame is drawn,
// and the pixels it leaves are those of a whole new frame painted at that moment.
TEST_P(FrameDamage, ABlinkRepaintsOnlyTheCaretWithoutRenderingAView) {
  const float scale = GetParam();
  Shell shell;
  const auto qt = open(shell);
  // What the text started runs out first: its spelling check and its writing review.
  shell.cx.advance_clock(writing_feedback::PAUSE + text_change::SPELLING_DELAY);
  shell.answer(shell.spelling->pending.size() - 1, {});
  for (int frames = 0; shell.window.needs_frame() && frames < 4; ++frames) shell.draw();
  ASSERT_FALSE(shell.window.needs_frame());
  (void)shell.renderer->show_blinks();

  ui::ScenePainter painter(*qt);
  const QRect window(0, 0, static_cast<int>(WINDOW.width), static_cast<int>(WINDOW.height));
  const ui::Hsla background = shell.view().theme.background;
  QImage pixels = painter.render(shell.renderer->scene(), WINDOW, scale, background);
  const KeldoWriter::Editor& editor = shell.editor();
  const std::optional<ui::Bounds> caret = base::input::state::range_to_bounds(
      editor, {editor.selections.active().head(), editor.selections.active().head()});
  ASSERT_TRUE(caret);
  // The caret is drawn a few pixels wide at the head's position, one line high (give or take a rounding).
  const ui::Bounds around_caret{{caret->origin.x - 4, caret->origin.y - 0.5f},
                                {caret->size.width + 8, caret->size.height + 1}};
  const ui::TestWindowRecord& record = *shell.cx.platform().windows().back();

  for (const char* phase : {"off", "on", "off"}) {
    SCOPED_TRACE(phase);
    int notified = 0;
    const ui::Subscription root = shell.cx.app().observe_entity(shell.root->entity_id(), [&](ui::App&) { ++notified; });
    const ui::Subscription input =
        shell.cx.app().observe_entity(shell.view().editor.entity_id(), [&](ui::App&) { ++notified; });
    const int requested = record.frames_requested;
    shell.cx.advance_clock(base::input::blink_cursor::BLINK_INTERVAL);
    EXPECT_EQ(notified, 0);
    EXPECT_FALSE(shell.window.needs_frame()) << "the root view renders nothing new";
    ASSERT_TRUE(shell.window.needs_blink());
    EXPECT_EQ(record.frames_requested, requested + 1) << "the platform is asked to repaint";

    const ui::Scene before = shell.renderer->scene();
    const ui::Damage damage = shell.renderer->show_blinks();
    ASSERT_FALSE(damage.empty());
    ASSERT_FALSE(damage.whole);
    for (const ui::Bounds& area : damage.areas) {
      EXPECT_TRUE(inside(area, around_caret)) << "only the caret's rectangle is repainted";
    }
    const QImage old_pixels = pixels;
    painter.repaint(pixels, shell.renderer->scene(), ui::damage_region(damage, window, scale), background);
    EXPECT_TRUE(differ(old_pixels, pixels)) << "the caret shows or hides";

    // A whole new frame drawn now paints the same scene and the same pixels.
    const ui::Scene blinked = shell.renderer->scene();
    shell.window.invalidate();
    shell.draw();
    EXPECT_TRUE(ui::scene_damage(blinked, shell.renderer->scene()).empty());
    const QImage whole = painter.render(shell.renderer->scene(), WINDOW, scale, background);
    if (differ(pixels, whole)) {
      ADD_FAILURE() << "the blink differs from a whole painting; see " << save_pair(pixels, whole, 0);
      pixels = whole;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameDamage, testing::Values(1.0F, 1.5F));

}  // namespace

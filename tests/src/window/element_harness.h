#pragma once
// Draws one element builder's output in a headless window and reads the frame back: where each id'd element
// went, what text was drawn in which colour (with the monospace text system, whose glyph ids are code points),
// and what clicks do. With the Qt text system it also renders the frame to a PNG to look at.

#include <gtest/gtest.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/unicode/utf8.h"
#include "ui/element/div.h"
#include "ui/element/window_renderer.h"
#include "ui/qt/qt_text_system.h"
#include "ui/qt/scene_painter.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/text/monospace_text_system.h"

namespace harness {

// `scene` painted with the Qt painter at scale 2 over `background`, saved under the test temp directory as
// <name>_light.png or <name>_dark.png after `appearance`.
inline QImage saved_frame(const ui::Scene& scene, ui::QtTextSystem& qt, ui::Size window, ui::Hsla background,
                          ui::WindowAppearance appearance, const std::string& name) {
  ui::ScenePainter painter(qt);
  QImage image = painter.render(scene, window, 2, background);
  const std::string palette = appearance == ui::WindowAppearance::Dark ? "_dark" : "_light";
  image.save(QString::fromStdString(testing::TempDir() + name + palette + ".png"));
  return image;
}

// The pixel of a frame rendered at scale 2 under the logical point `at` has the colour `expected`, within a
// rounding step of each channel.
inline void expect_pixel(const QImage& image, ui::Point at, ui::Hsla expected) {
  ui::Rgba want = ui::to_rgba(expected);
  QColor seen = image.pixelColor(static_cast<int>(at.x * 2), static_cast<int>(at.y * 2));
  EXPECT_NEAR(seen.redF(), want.r, 3.0 / 255) << at.x << "," << at.y;
  EXPECT_NEAR(seen.greenF(), want.g, 3.0 / 255) << at.x << "," << at.y;
  EXPECT_NEAR(seen.blueF(), want.b, 3.0 / 255) << at.x << "," << at.y;
}

// Calls `f(x, y)` for each pixel of a frame rendered at scale 2 inside the logical rectangle `area` that is not
// `background`, within a few rounding steps: where something was drawn.
template <class F>
void for_each_inked(const QImage& image, ui::Bounds area, ui::Hsla background, F f) {
  const ui::Rgba ground = ui::to_rgba(background);
  const int x0 = std::max(0, static_cast<int>(area.origin.x * 2)),
            y0 = std::max(0, static_cast<int>(area.origin.y * 2));
  const int x1 = std::min(image.width(), static_cast<int>((area.origin.x + area.size.width) * 2));
  const int y1 = std::min(image.height(), static_cast<int>((area.origin.y + area.size.height) * 2));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const QColor c = image.pixelColor(x, y);
      const float off = std::max({std::abs(static_cast<float>(c.redF()) - ground.r),
                                  std::abs(static_cast<float>(c.greenF()) - ground.g),
                                  std::abs(static_cast<float>(c.blueF()) - ground.b)});
      if (off > 8.0f / 255) f(x, y);
    }
  }
}

// How many pixels of a frame rendered at scale 2 inside the logical rectangle `area` are not `background`: how
// much was drawn there.
inline int ink(const QImage& image, ui::Bounds area, ui::Hsla background) {
  int seen = 0;
  for_each_inked(image, area, background, [&](int, int) { ++seen; });
  return seen;
}

// The logical rectangle round what was drawn inside `area` on `background` (a frame rendered at scale 2); none
// when nothing was.
inline std::optional<ui::Bounds> ink_bounds(const QImage& image, ui::Bounds area, ui::Hsla background) {
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  for_each_inked(image, area, background, [&](int x, int y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  });
  if (x1 < 0) return std::nullopt;
  return ui::Bounds{{x0 / 2.0f, y0 / 2.0f}, {(x1 + 1 - x0) / 2.0f, (y1 + 1 - y0) / 2.0f}};
}

// The glyph runs of a scene, and of them those that left no ink on the frame painted from it.
struct RunsInk {
  std::vector<ui::GlyphRun> runs;
  std::vector<ui::GlyphRun> blank;
};
inline RunsInk runs_ink(const ui::Scene& scene, const QImage& image, ui::Hsla background) {
  RunsInk out;
  for (const auto& entry : scene.entries()) {
    const auto* run = std::get_if<ui::GlyphRun>(&entry.primitive);
    if (!run || run->glyphs.empty() || entry.opacity == 0) continue;
    out.runs.push_back(*run);
    const ui::Point first = run->positions.front(), last = run->positions.back();
    const ui::Bounds area{{first.x, first.y - run->font_size}, {last.x - first.x + run->font_size, run->font_size * 2}};
    if (ink(image, area, background) == 0) out.blank.push_back(*run);
  }
  return out;
}

inline void ensure_qt_app() {
  static int argc = 1;
  static char name[] = "keldo_app_tests";
  static char* argv[] = {name, nullptr};
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

// Assets held in memory: every path maps to the same small square icon.
class SquareIcons : public ui::AssetSource {
 public:
  std::optional<std::vector<std::uint8_t>> load(std::string_view path) const override {
    if (!path.starts_with("icons/")) return std::nullopt;
    std::string_view svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect x="2" y="2" width="12" )"
        R"(height="12" fill="currentColor"/></svg>)";
    return std::vector<std::uint8_t>(svg.begin(), svg.end());
  }
  std::vector<std::string> list(std::string_view) const override { return {}; }
};

struct SeenText {
  std::string text;
  ui::Hsla color;
  ui::Pixels font_size = 0;
  ui::Point origin;
  float opacity = 1;
};

struct HarnessView {
  std::function<ui::AnyElement()> build;
  ui::AnyElement render(ui::Window&, ui::Context<HarnessView>&) {
    return ui::div().id("top").size_full().child(build());
  }
};

class Harness {
 public:
  explicit Harness(std::function<ui::AnyElement()> build, ui::Size size = {700, 500},
                   std::shared_ptr<ui::PlatformTextSystem> text_system = std::make_shared<ui::MonospaceTextSystem>())
      : text_system_(std::move(text_system)),
        window_(cx_.open_window([size](ui::Window& w, ui::App& app) {
          w.set_viewport_size(size);
          app.set_asset_source(std::make_shared<SquareIcons>());
        })),
        root_(cx_.app().new_entity<HarnessView>(
            [&](ui::Context<HarnessView>&) { return HarnessView{std::move(build)}; })),
        renderer_(ui::WindowRenderer::for_view(window_, text_system_, root_)),
        size_(size) {
    renderer_.draw();
  }

  ui::TestAppContext& cx() { return cx_; }
  ui::Window& window() { return window_; }
  const ui::WindowRenderer& renderer() const { return renderer_; }

  // Bounds of an element by its path of ids below the harness's own top element.
  std::optional<ui::Bounds> bounds(ui::GlobalElementId path) const {
    path.insert(path.begin(), ui::ElementId("top"));
    return renderer_.bounds_of(path);
  }
  bool has(ui::GlobalElementId path) const { return bounds(std::move(path)).has_value(); }

  // The drawn glyph runs as text (monospace text system only), in paint order.
  std::vector<SeenText> texts() const {
    std::vector<SeenText> out;
    for (const auto& entry : renderer_.scene().entries()) {
      const auto* run = std::get_if<ui::GlyphRun>(&entry.primitive);
      if (!run || run->glyphs.empty()) continue;
      std::string s;
      for (std::uint32_t g : run->glyphs) unicode::append_utf8(s, static_cast<char32_t>(g));
      out.push_back({s, run->color, run->font_size, run->positions.front(), entry.opacity});
    }
    return out;
  }
  std::vector<ui::SvgImage> icons() const {
    std::vector<ui::SvgImage> out;
    for (const auto& entry : renderer_.scene().entries())
      if (const auto* icon = std::get_if<ui::SvgImage>(&entry.primitive)) out.push_back(*icon);
    return out;
  }
  void redraw() { renderer_.draw(); }
  // All drawn text joined, each run followed by '|'.
  std::string text_line() const {
    std::string out;
    for (const auto& t : texts()) out += t.text + "|";
    return out;
  }
  std::optional<SeenText> find_text(std::string_view s) const {
    for (const auto& t : texts())
      if (t.text.find(s) != std::string::npos) return t;
    return std::nullopt;
  }

  void event(const ui::WindowEvent& e) {
    cx_.simulate_event(window_, e);
    renderer_.draw_if_needed();
  }
  void move(ui::Point p) { event(ui::MouseMoveEvent{p, std::nullopt, {}}); }
  void click(ui::Point p, int count = 1) {
    event(ui::MouseMoveEvent{p, std::nullopt, {}});
    event(ui::MouseDownEvent{ui::MouseButton::Left, p, {}, count});
    event(ui::MouseUpEvent{ui::MouseButton::Left, p, {}, count});
  }
  void click_center(ui::GlobalElementId path) {
    auto b = bounds(path);
    ASSERT_TRUE(b) << "no element " << path.back().name;
    click({b->origin.x + b->size.width / 2, b->origin.y + b->size.height / 2});
  }

  // The frame rendered with the Qt painter (the harness must use the Qt text system), saved under the test
  // temp directory as <name>.png.
  QImage png(const std::string& name, ui::Hsla background) {
    auto qt = std::dynamic_pointer_cast<ui::QtTextSystem>(text_system_);
    EXPECT_TRUE(qt) << "rendering needs the Qt text system";
    ui::ScenePainter painter(*qt);
    QImage image = painter.render(renderer_.scene(), size_, 2, background);
    image.save(QString::fromStdString(testing::TempDir() + name + ".png"));
    return image;
  }

 private:
  std::shared_ptr<ui::PlatformTextSystem> text_system_;
  ui::TestAppContext cx_;
  ui::Window& window_;
  ui::Entity<HarnessView> root_;
  ui::WindowRenderer renderer_;
  ui::Size size_;
};

}  // namespace harness

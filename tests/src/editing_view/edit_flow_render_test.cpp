// The editing menu and the suggestion panel drawn over the window with the real Qt text system, in both palettes:
// the menu over a selection, a suggestion streaming in, a finished one with both sides marked, and an
// explanation. The PNGs land in the test temp directory for a look; the checks catch a panel that spills out of
// the window and marks that do not reach the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/input/state/state.h"
#include "src/editing/request.h"
#include "src/editing_view/editing_view.h"
#include "src/editing_view/panel_rules.h"
#include "src/view_parts/button.h"
#include "src/window/keldo_writer.h"
#include "tests/src/window/cut_controls.h"
#include "tests/src/window/element_harness.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "ui/context.h"
#include "ui/platform.h"
#include "ui/window.h"

namespace {

using editing::EditKind;
using editing_view::EditingView;
using editing_view::Suggestion;
using harness::expect_pixel;
using shell_test::Shell;
using window::KeldoWriter;

constexpr ui::Size WINDOW{1000, 700};
constexpr const char* TEXT = "The report was written by the team. It was very carefully checked before the deadline.";

class EditingFrames : public testing::TestWithParam<ui::WindowAppearance> {
 protected:
  void SetUp() override {
    harness::ensure_qt_app();
    shell.cx.app().set_asset_source(std::make_shared<harness::SquareIcons>());
    editing_view::Suggester answers;
    answers.suggest = [](const editing::Request&, const models::Cancellation&, const rewrite::OnText&) {
      return std::expected<rewrite::Suggested, std::string>(
          rewrite::Suggested{"The team wrote the report. They checked it with care before the deadline.", {}});
    };
    shell.cx.app().set_global(std::move(answers));
    shell.window.set_appearance(GetParam());
    shell.window.set_viewport_size(WINDOW);
    shell.cx.run_until_parked();
    shell.renderer.emplace(ui::WindowRenderer::for_view(shell.window, qt, *shell.root));
    shell.set_text(TEXT);
  }

  void TearDown() override { settings::ZOOM = 1.0f; }

  QImage frame(const std::string& name) {
    shell.draw();
    shell.draw();
    return harness::saved_frame(shell.renderer->scene(), *qt, shell.window.viewport_size(), theme().background,
                                GetParam(), name);
  }

  // The editing menu, opened anew at `zoom` in a window of `size`.
  void open_menu(float zoom, ui::Size size) {
    shell.window.set_viewport_size(size);
    settings::Person person = shell.view().person;
    person.zoom = zoom;
    shell.update([&](KeldoWriter& v, KeldoWriter::Cx& c) {
      v.apply_person(person, shell.window, c);
      if (v.editing().read(c.app()).menu) {
        v.editing().update(c.app(), [](EditingView& e, EditingView::Cx& ec) { e.close_editing(ec); });
      }
      v.open_editing(shell.window, c);
    });
  }

  // Whether the element `id` shows in the menu's card, whole or as much of it as the card's width or height holds:
  // inside the card's outline and inside each box around it that scrolls (the card's content, and the action rows' own
  // box).
  bool menu_shows(const ui::ElementId& id) {
    const auto card = shell.find("editing-menu");
    if (!card) return false;
    for (const auto& [path, bounds] : shell.renderer->element_bounds()) {
      if (path.back() != id) continue;
      ui::Bounds view = ui::inset(*card, ui::Edges<ui::Pixels>::all(1));
      for (const char* box : {"editing-menu-content", "editing-menu-actions"}) {
        if (std::find(path.begin(), path.end(), ui::ElementId(box)) != path.end())
          view = ui::intersect(view, *shell.find(box));
      }
      const ui::Bounds shown = ui::intersect(bounds, view);
      // One larger than the view shows from its start, with its focus ring (4 px round it).
      return shown.size.width >= std::min(bounds.size.width, view.size.width - 4) - 0.5f &&
             shown.size.height >= std::min(bounds.size.height, view.size.height - 4) - 0.5f;
    }
    return false;
  }

  // The label's ink lies in the middle of the button `id`, across and down, within `slack` px; `rem` px clear of its
  // rounded outline.
  void expect_label_centred(const QImage& image, const ui::ElementId& id, float rem, float slack) {
    const auto button = shell.find(id);
    ASSERT_TRUE(button) << id.name;
    const auto label =
        harness::ink_bounds(image, ui::inset(*button, ui::Edges<ui::Pixels>::all(rem / 2)), theme().surface);
    ASSERT_TRUE(label) << id.name;
    EXPECT_NEAR(label->origin.x + label->size.width / 2, button->origin.x + button->size.width / 2, slack) << id.name;
    EXPECT_NEAR(label->origin.y + label->size.height / 2, button->origin.y + button->size.height / 2, slack) << id.name;
  }

  // Pixels of `image` inside `bounds` (logical, the image at scale 2) that show `color` laid over the surface.
  int marked(const QImage& image, ui::Bounds bounds, ui::Hsla color) {
    const ui::Rgba top = ui::to_rgba(color), under = ui::to_rgba(theme().surface);
    auto over = [&](float a, float b) { return top.a * a + (1 - top.a) * b; };
    const QColor want = QColor::fromRgbF(over(top.r, under.r), over(top.g, under.g), over(top.b, under.b));
    int count = 0;
    for (int y = static_cast<int>(bounds.origin.y * 2); y < (bounds.origin.y + bounds.size.height) * 2; ++y) {
      for (int x = static_cast<int>(bounds.origin.x * 2); x < (bounds.origin.x + bounds.size.width) * 2; ++x) {
        const QColor c = image.pixelColor(x, y);
        count += std::abs(c.red() - want.red()) <= 3 && std::abs(c.green() - want.green()) <= 3 &&
                 std::abs(c.blue() - want.blue()) <= 3;
      }
    }
    return count;
  }

  void open_panel(std::size_t start, std::size_t end, EditKind kind) {
    shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
      e.set_selected_range({start, end}, c);
    });
    shell.update([&](KeldoWriter& v, KeldoWriter::Cx& c) {
      v.open_editing(shell.window, c);
      v.editing().update(c.app(), [&](EditingView& e, EditingView::Cx& ec) { e.run_action(kind, ec); });
    });
    const EditingView& edit = shell.view().editing().read(shell.cx.app());
    ASSERT_TRUE(edit.rewrite && edit.rewrite->suggestion.ready());
  }

  // `f` inside an update of the edit.
  template <class F>
  void update_edit(F f) {
    shell.update([&](KeldoWriter& v, KeldoWriter::Cx& c) { v.editing().update(c.app(), f); });
  }

  const theme::Theme& theme() { return shell.view().theme; }

  Shell shell;
  std::shared_ptr<ui::QtTextSystem> qt = std::make_shared<ui::QtTextSystem>();
};

TEST_P(EditingFrames, MenuOverASelection) {
  shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& c) {
    e.set_selected_range({0, 35}, c);
  });
  shell.update([&](KeldoWriter& v, KeldoWriter::Cx& c) { v.open_editing(shell.window, c); });
  QImage image = frame("editing_menu");
  const auto card = shell.find("editing-menu");
  ASSERT_TRUE(card);
  EXPECT_GE(card->origin.y, 0);
  EXPECT_LE(card->origin.y + card->size.height, WINDOW.height);
  expect_pixel(image, {card->origin.x + 6, card->origin.y + card->size.height / 2}, theme().surface);
}

// In a small window at a large zoom the menu's card stays inside the window with its field and Close in view, and its
// action rows scroll between the title and the field.
TEST_P(EditingFrames, MenuInASmallWindowScrolls) {
  constexpr ui::Size SMALL{800, 420};
  open_menu(1.1f, SMALL);
  frame("editing_menu_small");
  const auto card = shell.find("editing-menu");
  ASSERT_TRUE(card);
  EXPECT_GE(card->origin.y, 0);
  EXPECT_LE(card->origin.y + card->size.height, SMALL.height);
  EXPECT_TRUE(menu_shows("edit-close") && menu_shows("edit-instruction"));
  const auto actions = shell.find("editing-menu-actions");
  ASSERT_TRUE(actions && shell.find("edit-Format"));
  EXPECT_FALSE(menu_shows("edit-Format")) << "nothing to scroll to";
  for (int i = 0; i < 10; ++i) {
    shell.cx.simulate_event(shell.window, ui::ScrollWheelEvent{{actions->origin.x + 40, actions->origin.y + 10},
                                                               {ui::ScrollDelta::Unit::Pixels, {0, -120}},
                                                               {}});
  }
  frame("editing_menu_small_scrolled");
  EXPECT_TRUE(menu_shows("edit-Format"));
  EXPECT_TRUE(menu_shows("edit-close") && menu_shows("edit-instruction"));
}

// The boxes `scene` fills with a visible colour inside `within` for which `keep(bounds)` holds.
template <class F>
std::vector<ui::Bounds> filled_boxes(const ui::Scene& scene, ui::Bounds within, F keep) {
  std::vector<ui::Bounds> boxes;
  for (const auto& entry : scene.entries()) {
    const auto* quad = std::get_if<ui::Quad>(&entry.primitive);
    if (!quad || !quad->background || entry.opacity == 0) continue;
    const auto* fill = std::get_if<ui::Hsla>(&quad->background->fill);
    if (fill && fill->a > 0 && harness::inside(quad->bounds, within) && keep(quad->bounds))
      boxes.push_back(quad->bounds);
  }
  return boxes;
}

// Whether `scene` shows a scrollbar's thumb at the top of the right edge of `box`, as a box scrolled to its start and
// with more than it shows draws it.
bool thumb_at_top(const ui::Scene& scene, ui::Bounds box) {
  return !filled_boxes(scene, box, [&](const ui::Bounds& b) {
            return b.size.width <= 12 && b.size.height < box.size.height && ui::right(b) > ui::right(box) - 12 &&
                   b.origin.y < box.origin.y + 8;
          }).empty();
}

// Thin bars laid across the bottom of `card` in `scene`: the scrollbar across.
std::vector<ui::Bounds> bars_across(const ui::Scene& scene, ui::Bounds card) {
  return filled_boxes(scene, card, [&](const ui::Bounds& b) {
    return b.size.height <= 16 && b.size.width > 20 && ui::bottom(b) > ui::bottom(card) - 24;
  });
}

// The upright scrollbars' thumbs drawn in `card`: thin bars taller than wide that lie against its right edge.
std::vector<ui::Bounds> thumbs_upright(const ui::Scene& scene, ui::Bounds card) {
  return filled_boxes(scene, card, [&](const ui::Bounds& b) {
    return b.size.width <= 12 && b.size.height > b.size.width && ui::right(b) > ui::right(card) - 16;
  });
}

// The menu at zoom 1, 2 and 3 in the smallest and the default window. Where the window holds them, the field and the
// Close / Custom instruction row show without scrolling, with at least one whole row of actions between; where it
// cannot, the whole card scrolls under its scrollbar, and only once it takes the window's room less its margins
// (32 px at most). Tab brings each control into view, and each label sits in the middle of its button, also beside a
// label that wraps. A label wider than the card wraps at its spaces rather than being cut at the card's edge, and
// the bar across, for a word still wider, covers no control.
TEST_P(EditingFrames, MenuShowsItsFieldAndButtonsOrScrollsWholeAtEveryZoom) {
  struct Case {
    float zoom;
    ui::Size window;
    bool holds;  // the window holds the field, the buttons and a row of actions
  };
  std::vector<std::string> order;
  for (auto row :
       {std::span<const EditKind>(editing_view::FIRST_ROW), std::span<const EditKind>(editing_view::TONE_ROW)})
    for (EditKind kind : row) order.push_back("edit-" + std::string(editing::label(kind)));
  order.insert(order.end(), {"edit-instruction", "edit-close", "edit-Custom instruction"});

  constexpr float MARGIN = 32;
  for (const Case& c : {Case{1, {480, 360}, true}, Case{2, {480, 360}, false}, Case{3, {480, 360}, false},
                        Case{3, {480, 341}, false}, Case{1, {980, 760}, true}, Case{3, {980, 760}, true}}) {
    const std::string name = "editing_menu_" + std::to_string(static_cast<int>(c.window.width)) + "x" +
                             std::to_string(static_cast<int>(c.window.height)) + "_zoom" +
                             std::to_string(static_cast<int>(c.zoom));
    SCOPED_TRACE(name);
    open_menu(c.zoom, c.window);
    QImage image = frame(name);
    const auto card = shell.find("editing-menu"), content = shell.find("editing-menu-content");
    const auto actions = shell.find("editing-menu-actions"), row = shell.find("edit-Simplify");
    ASSERT_TRUE(card && content && actions && row);
    EXPECT_TRUE(harness::inside(*card, {{0, 0}, c.window}));
    const EditingView& edit = shell.view().editing().read(shell.cx.app());
    if (edit.menu->scroll.content_size().height > content->size.height + 1) {
      EXPECT_GE(card->size.height, c.window.height - 2 * MARGIN - 1) << "the card scrolls short of the window's room";
    }
    if (edit.menu->across.content_size().width > card->size.width + 1) {
      EXPECT_GE(card->size.width, c.window.width - 2 * MARGIN - 1) << "the card scrolls across short of the room";
    }
    if (c.holds) {
      EXPECT_TRUE(menu_shows("edit-instruction") && menu_shows("edit-close") && menu_shows("edit-Custom instruction"));
      EXPECT_TRUE(harness::inside(*shell.find("edit-close"), *card) &&
                  harness::inside(*shell.find("edit-Custom instruction"), *card))
          << "the Close row is cut";
      EXPECT_TRUE(harness::inside(*actions, ui::intersect(*card, *content)));
      EXPECT_GE(actions->size.height, row->size.height) << "not one whole row of actions";
    } else {
      const ui::ScrollHandle& scroll = shell.view().editing().read(shell.cx.app()).menu->scroll;
      EXPECT_GT(scroll.content_size().height, content->size.height + 1) << "the card does not scroll";
      EXPECT_TRUE(thumb_at_top(shell.renderer->scene(), ui::intersect(*card, *content))) << "no scrollbar shows";
    }

    for (const std::string& id : order) {
      shell.cx.simulate_keystrokes(shell.window, "tab");
      shell.draw();
      shell.draw();
      EXPECT_TRUE(menu_shows(id)) << id << " is out of view after Tab";
      const auto control = shell.find(id);
      ASSERT_TRUE(control) << id;
      if (id == "edit-instruction") {
        // The field shows the keyboard's focus with the buttons' ring, 3 px out of its outline, whole.
        const QImage field = frame(name + "_field");
        const float middle = control->origin.x + control->size.width / 2;
        expect_pixel(field, {middle, control->origin.y - 3}, theme().accent);
        expect_pixel(field, {middle, ui::bottom(*control) + 3.5f}, theme().accent);
      }
      for (const ui::Bounds& bar : bars_across(shell.renderer->scene(), *card)) {
        EXPECT_TRUE(ui::intersect(bar, *control).size.height <= 0) << "the bar across covers " << id;
      }
      if (id.starts_with("edit-") && id != "edit-close" && id != "edit-Custom instruction" &&
          id != "edit-instruction") {
        const auto rows = shell.find("editing-menu-actions");
        EXPECT_GE(rows->size.height, control->size.height) << "the action rows cut " << id << " in two";
      }
      // A label of several words wraps before its button runs past the card; one word alone may not fit.
      const float one_line = view_parts::button_height(16 * c.zoom);
      if (id != "edit-instruction" && id.find(' ') != std::string::npos && control->size.width > card->size.width) {
        EXPECT_GT(control->size.height, one_line + 1) << id << " is cut rather than wrapped";
      }
    }
    image = frame(name + "_tabbed");
    const float rem = 16 * c.zoom;
    for (const char* id : {"edit-close", "edit-Custom instruction", "edit-Simplify"}) {
      // Only a button that shows whole: one wider than the card is seen in part.
      if (harness::inside(*shell.find(id), *card) && menu_shows(id)) expect_label_centred(image, id, rem, rem / 5);
    }
  }
}

// Where the window is too short for the field, the buttons and a row of actions, the whole card scrolls and the
// action rows do not scroll inside it too: one region scrolls, under one scrollbar at the card's right edge. Where
// the window holds them, only the action rows scroll. The wheel over the rows scrolls that region, to its end.
TEST_P(EditingFrames, MenuScrollsOneRegionUnderOneScrollbar) {
  struct Case {
    float zoom;
    ui::Size window;
  };
  for (const Case& c : {Case{2.5f, {640, 480}}, Case{2, {640, 480}}, Case{3, {640, 480}}, Case{2.5f, {800, 600}},
                        Case{2, {480, 360}}, Case{3, {480, 360}}, Case{1.1f, {800, 420}}, Case{1.5f, {640, 480}}}) {
    SCOPED_TRACE(std::to_string(c.zoom) + " in " + std::to_string(static_cast<int>(c.window.width)) + "x" +
                 std::to_string(static_cast<int>(c.window.height)));
    open_menu(c.zoom, c.window);
    for (bool scrolled : {false, true}) {
      frame("editing_menu_one_scrollbar");
      const auto card = shell.find("editing-menu"), content = shell.find("editing-menu-content");
      const auto actions = shell.find("editing-menu-actions");
      ASSERT_TRUE(card && content && actions);
      const editing_view::EditingMenu& menu = *shell.view().editing().read(shell.cx.app()).menu;
      const bool card_scrolls = menu.scroll.max_offset().height > 0.5f;
      const bool rows_scroll = menu.actions.max_offset().height > 0.5f;
      EXPECT_FALSE(card_scrolls && rows_scroll) << "both the card and its action rows scroll";
      const std::vector<ui::Bounds> thumbs = thumbs_upright(shell.renderer->scene(), *card);
      EXPECT_EQ(thumbs.size(), card_scrolls || rows_scroll ? 1u : 0u) << "scrollbars in the card's right column";
      if (scrolled) {
        // The wheel over the action rows scrolls the region that scrolls.
        if (card_scrolls || rows_scroll) {
          EXPECT_LT(std::min(menu.scroll.offset().y, menu.actions.offset().y), -1) << "the wheel scrolls nothing";
        }
        break;
      }
      for (int i = 0; i < 20; ++i) {
        shell.cx.simulate_event(shell.window, ui::ScrollWheelEvent{{actions->origin.x + 40, actions->origin.y + 10},
                                                                   {ui::ScrollDelta::Unit::Pixels, {0, -120}},
                                                                   {}});
      }
    }
  }
}

TEST_P(EditingFrames, SuggestionStreamingThenFinished) {
  open_panel(0, 0, EditKind::Polish);
  // The panel as it looks while the answer streams: the inserted words of the text so far marked on the right.
  update_edit([&](EditingView& e, EditingView::Cx& c) {
    const std::string partial = "The team wrote the report. They checked";
    e.rewrite->changes = rewrite::Changes::for_request(e.rewrite->request, partial);
    e.rewrite->suggestion = Suggestion{Suggestion::Streaming{partial}};
    c.notify();
  });
  QImage streaming = frame("suggestion_streaming");
  const auto columns = shell.find("rewrite-columns");
  ASSERT_TRUE(columns);
  const ui::Bounds left{columns->origin, {columns->size.width / 2, columns->size.height}};
  const ui::Bounds right{{columns->origin.x + columns->size.width / 2, columns->origin.y}, left.size};
  EXPECT_EQ(marked(streaming, left, theme().mark_very_hard), 0);
  EXPECT_GT(marked(streaming, right, theme().mark_passive), 200);

  update_edit([&](EditingView& e, EditingView::Cx& c) { e.fetch_output(false, c); });
  QImage finished = frame("suggestion_finished");
  EXPECT_GT(marked(finished, left, theme().mark_very_hard), 200);
  EXPECT_GT(marked(finished, right, theme().mark_passive), 200);
  const auto panel = shell.find("rewrite-panel");
  ASSERT_TRUE(panel);
  EXPECT_LE(panel->origin.y + panel->size.height, WINDOW.height);
  EXPECT_LE(panel->size.width, 920);

  // An explanation under the columns; the content scrolls while the buttons stay.
  std::string long_paragraph;
  for (int i = 0; i < 40; ++i) long_paragraph += "Every sentence here adds a little more to read. ";
  update_edit([&](EditingView& e, EditingView::Cx& c) {
    e.rewrite->explanation = Suggestion{Suggestion::Ready{
        {"## Why\n\nThe **active voice** names who acts.\n\n- Shorter\n- Clearer\n\n" + long_paragraph, {}}}};
    c.notify();
  });
  frame("suggestion_explained");
  const auto use = shell.find("rewrite-use");
  ASSERT_TRUE(use);
  EXPECT_LE(use->origin.y + use->size.height, WINDOW.height);
}

TEST_P(EditingFrames, TheFocusRingShowsWhereTheKeysGo) {
  shell.update([&](KeldoWriter& v, KeldoWriter::Cx& c) { v.open_editing(shell.window, c); });
  shell.draw();
  shell.cx.simulate_keystrokes(shell.window, "tab tab");
  QImage menu = frame("editing_menu_focus");
  // The ring lies outside the focused button, in the accent colour, set off from it by a gap of the panel's
  // colour; the button before it has none.
  const auto focused = shell.find("edit-Proofread");
  const auto before = shell.find("edit-Simplify");
  ASSERT_TRUE(focused && before);
  expect_pixel(menu, {focused->origin.x + focused->size.width / 2, focused->origin.y - 1}, theme().surface);
  expect_pixel(menu, {focused->origin.x + focused->size.width / 2, focused->origin.y - 3}, theme().accent);
  expect_pixel(menu, {before->origin.x + before->size.width / 2, before->origin.y - 1}, theme().surface);

  open_panel(0, 0, EditKind::Polish);
  shell.draw();
  shell.cx.simulate_keystrokes(shell.window, "tab");
  QImage panel = frame("suggestion_focus");
  const auto close = shell.find("rewrite-close");
  ASSERT_TRUE(close);
  expect_pixel(panel, {close->origin.x + close->size.width / 2, close->origin.y - 3}, theme().accent);
}

INSTANTIATE_TEST_SUITE_P(Palettes, EditingFrames,
                         testing::Values(ui::WindowAppearance::Light, ui::WindowAppearance::Dark));

}  // namespace

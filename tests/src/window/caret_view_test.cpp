// Where the editor's view stands after the writer acts in the main window: an edit that moves the caret (a paste,
// undo, redo, a fix from a card, an accepted rewrite) shows the caret's row once the new text is laid out, a
// press on a row in view selects what lies under the pointer and leaves the view where it is, and new rows (a
// zoom, a window of another width, another text size) or a lower view keep the caret's row where it showed (or at
// the view's foot), or else the text at the top of the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/input/state/actions.h"
#include "base/input/state/state.h"
#include "lib/unicode/utf8.h"
#include "src/editing_view/editing_view.h"
#include "src/window/finding_card.h"
#include "src/window/keldo_writer.h"
#include "src/window/root_actions.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "ui/input_events.h"

namespace {

using shell_test::Shell;
using window::KeldoWriter;

struct Window {
  ui::Size size;
  float zoom;
};
// The default window at zoom 1, a small one at zoom 0.5 (a view of more than 24 rows, which keeps three rows round
// the caret), and the default one at zoom 2.
constexpr Window WINDOWS[] = {{{980, 760}, 1}, {{800, 600}, 0.5f}, {{980, 760}, 2}};

std::string name(const Window& w) {
  return std::to_string(static_cast<int>(w.size.width)) + "×" + std::to_string(static_cast<int>(w.size.height)) +
         " at zoom " + std::to_string(w.zoom);
}

void open(Shell& shell, const Window& w) {
  settings::Person person = shell.view().person;
  person.zoom = w.zoom;
  shell.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.apply_person(person, shell.window, cx); });
  shell.window.set_viewport_size(w.size);
  shell.draw();
  shell.draw();
}

// Paragraphs long enough to wrap, numbered so that each row's words are its own.
std::string paragraphs(int from, int count) {
  std::string text;
  for (int i = from; i < from + count; ++i) {
    text += "Paragraph " + std::to_string(i) +
            " goes on for a while, so that its words wrap onto a second row of the window at every size of it.\n\n";
  }
  return text;
}

// The editor's view on screen: its text area and the padding above it, where the rows scrolled up still show.
struct View {
  float top = 0, bottom = 0;
};
View view_of(Shell& shell) {
  const auto& e = shell.editor();
  return {e.input_bounds.origin.y - e.padding.top, e.input_bounds.origin.y + e.input_bounds.size.height};
}

// The caret's row on screen, as the last frame drew the caret.
std::optional<View> caret_row(Shell& shell) {
  const auto& e = shell.editor();
  if (!e.last_layout || !e.last_layout->cursor_bounds) return std::nullopt;
  const float h = e.last_layout->line_height;
  const float top = e.last_layout->cursor_bounds->origin.y + e.scroll_handle.offset().y - 0.075f * h;
  return View{top, top + h};
}

float scroll_y(Shell& shell) { return shell.editor().scroll_handle.offset().y; }

TEST(CaretInView, AnEditThatMovesTheCaretShowsItsRowAndEndThenKeepsTheView) {
  // The last paragraph wraps, and the caret at its end is on its second row.
  const std::string last =
      "The last one goes on long enough to wrap onto a second row of the window before it ends here.";
  const std::string text = paragraphs(0, 40) + last;
  const std::string longer =
      " It now says a good deal more than it did, on and on, enough to fill another three "
      "rows of the window and a part of a fourth, before it comes to its end at last.";
  // The text, ten more paragraphs pasted at its end, and the view taken to the top.
  const auto paste_at_end = [&](Shell& s, bool undone) {
    s.set_text(text);
    s.cx.clipboard().write(ui::ClipboardItem::new_string("\n\n" + paragraphs(40, 10) + last));
    s.act(base::input::state::Paste{});
    if (undone) s.act(base::input::state::Undo{});
    s.act(base::input::state::MoveToStart{});
  };
  struct Case {
    const char* name;
    std::function<void(Shell&)> before, act;
  } cases[] = {
      {"a paste into an empty document", nullptr,
       [&](Shell& s) {
         s.cx.clipboard().write(ui::ClipboardItem::new_string(text));
         s.act(base::input::state::Paste{});
       }},
      {"undo of a paste at the end, from the top", [&](Shell& s) { paste_at_end(s, false); },
       [](Shell& s) { s.act(base::input::state::Undo{}); }},
      {"redo of that paste, from the top", [&](Shell& s) { paste_at_end(s, true); },
       [](Shell& s) { s.act(base::input::state::Redo{}); }},
      {"a fix applied from a card on the last row", [&](Shell& s) { s.set_text(text); },
       [&](Shell& s) {
         const std::size_t at = text.size() - std::string_view("here.").size();
         const window::ShownFix shown{{"Say more", "here." + longer, {at, text.size()}}, "here."};
         s.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.apply_fix(shown, s.window, cx); });
         s.draw();
       }},
      {"an accepted rewrite of the last paragraph", [&](Shell& s) { s.set_text(text); },
       [&](Shell& s) {
         const std::size_t at = text.size() - last.size();
         s.view().editing().update(s.cx.app(), [&](editing_view::EditingView&,
                                                   ui::Context<editing_view::EditingView>& cx) {
           cx.emit(editing_view::EditingEvent{editing_view::EditingEvent::Accept{last + longer, {at, text.size()}}});
         });
         s.cx.run_until_parked();
         s.draw();
       }},
  };
  for (const Window& w : WINDOWS) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + name(w));
      Shell shell;
      open(shell, w);
      if (c.before) {
        c.before(shell);
        shell.draw();
      }
      c.act(shell);
      shell.draw();
      const auto row = caret_row(shell);
      ASSERT_TRUE(row);
      const View view = view_of(shell);
      EXPECT_GE(row->top, view.top - 0.01f);
      EXPECT_LE(row->bottom, view.bottom + 0.01f);
      // The caret shows with the room that a key keeps round it: End, on its row already, leaves the view.
      const float before = scroll_y(shell);
      shell.act(base::input::state::MoveEnd{});
      shell.draw();
      EXPECT_FLOAT_EQ(scroll_y(shell), before) << "End moved the view";
    }
  }
  settings::ZOOM = 1.0f;
}

// A glyph the last frame drew in the editor's view (its baseline below the view's top, out of the titlebar): its
// code point and its origin on the baseline.
struct Glyph {
  char32_t c;
  ui::Point at;
};
std::vector<Glyph> editor_glyphs(Shell& shell, View view) {
  std::vector<Glyph> out;
  const auto& bounds = shell.editor().input_bounds;
  for (const auto& entry : shell.renderer->scene().entries()) {
    const auto* run = std::get_if<ui::GlyphRun>(&entry.primitive);
    if (!run) continue;
    for (std::size_t i = 0; i < run->glyphs.size(); ++i) {
      const ui::Point at = run->positions[i];
      if (at.y >= view.top && at.x >= bounds.origin.x && at.x <= bounds.origin.x + bounds.size.width)
        out.push_back({static_cast<char32_t>(run->glyphs[i]), at});
    }
  }
  return out;
}

// The word drawn around glyph `i` of a row's glyphs (in order along the row).
std::string word_around(const std::vector<Glyph>& row, std::size_t i) {
  std::size_t start = i, end = i;
  while (start > 0 && row[start - 1].c != ' ') --start;
  while (end < row.size() && row[end].c != ' ') ++end;
  std::string word;
  for (std::size_t k = start; k < end; ++k) unicode::append_utf8(word, row[k].c);
  return word;
}

std::string selected(Shell& shell) {
  const auto& active = shell.editor().selections.active();
  return shell.editor().text.slice(active.start, active.end);
}

void press(Shell& shell, ui::Point at, int count) {
  shell.cx.simulate_event(shell.window, ui::MouseMoveEvent{at, std::nullopt, {}});
  shell.cx.simulate_event(shell.window, ui::MouseDownEvent{ui::MouseButton::Left, at, {}, count});
}
void release(Shell& shell, ui::Point at, int count) {
  shell.cx.simulate_event(shell.window, ui::MouseUpEvent{ui::MouseButton::Left, at, {}, count});
  shell.draw();
}

TEST(CaretInView, APressOnARowInViewSelectsWhatLiesUnderThePointerAndKeepsTheView) {
  std::string text;
  for (int i = 0; i < 120; ++i) text += "row" + std::to_string(i) + " alpha" + std::to_string(i) + " omega\n";
  enum class Where { FirstRow, SecondRow, LastRow };
  struct Case {
    const char* name;
    Where where;
    int clicks;  // 0: a drag over two words of the row
  } cases[] = {
      {"a click on the first row in view", Where::FirstRow, 1},
      {"a double click on the first row in view", Where::FirstRow, 2},
      {"a triple click on the first row in view", Where::FirstRow, 3},
      {"a drag along the first row in view", Where::FirstRow, 0},
      {"a double click on the second row", Where::SecondRow, 2},
      {"a click on the last row in view", Where::LastRow, 1},
      {"a double click on the last row", Where::LastRow, 2},
  };
  for (const Window& w : WINDOWS) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", " + name(w));
      Shell shell;
      open(shell, w);
      shell.set_text(text);
      shell.act(base::input::state::MoveToStart{});
      // Three notches of the wheel down, over the text.
      const auto& bounds = shell.editor().input_bounds;
      const ui::Point over{bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2};
      for (int notch = 0; notch < 3; ++notch) {
        shell.cx.simulate_event(shell.window, ui::ScrollWheelEvent{over, {ui::ScrollDelta::Unit::Lines, {0, -1}}, {}});
        shell.draw();
      }
      const float scrolled = scroll_y(shell);
      const float h = shell.editor().last_layout->line_height;
      ASSERT_FLOAT_EQ(scrolled, -3 * h);

      // The rows that show, top to bottom, each cut to the part of it in view.
      const View view = view_of(shell);
      const float first_top = bounds.origin.y + scrolled;  // the top of line 0
      std::vector<View> rows;
      for (float top = first_top; top < view.bottom; top += h) {
        if (top + h > view.top) rows.push_back({std::max(top, view.top), std::min(top + h, view.bottom)});
      }
      ASSERT_GE(rows.size(), 3u);
      ASSERT_LT(rows.front().bottom - rows.front().top, h) << "the first row shows whole";
      const View row = c.where == Where::FirstRow ? rows[0] : c.where == Where::SecondRow ? rows[1] : rows.back();
      const float y = (row.top + row.bottom) / 2;
      // That row's glyphs: those whose baseline lies in the row (the row's top plus its height, uncut).
      const float row_top = first_top + h * std::floor((y - first_top) / h);
      std::vector<Glyph> glyphs;
      for (const Glyph& g : editor_glyphs(shell, view)) {
        if (g.at.y > row_top && g.at.y < row_top + h) glyphs.push_back(g);
      }
      ASSERT_GT(glyphs.size(), 12u);
      // The second word's second glyph, and the third word's.
      std::size_t second = 0;
      while (glyphs[second].c != ' ') ++second;
      second += 2;
      std::size_t third = second;
      while (glyphs[third].c != ' ') ++third;
      third += 2;
      const float advance = glyphs[1].at.x - glyphs[0].at.x;
      // A quarter into a glyph: the caret goes before it.
      const ui::Point at{glyphs[second].at.x + advance / 4, y};
      const ui::Point to{glyphs[third].at.x + advance / 4, y};
      const std::string word = word_around(glyphs, second);

      if (c.clicks == 0) {
        press(shell, at, 1);
        shell.draw();
        shell.cx.simulate_event(shell.window, ui::MouseMoveEvent{to, ui::MouseButton::Left, {}});
        shell.draw();
        release(shell, to, 1);
        EXPECT_EQ(selected(shell), word.substr(1) + " " + word_around(glyphs, third).substr(0, 1));
      } else {
        for (int k = 1; k <= c.clicks; ++k) {
          press(shell, at, k);
          release(shell, at, k);
          EXPECT_FLOAT_EQ(scroll_y(shell), scrolled) << "after press " << k;
        }
        const auto& active = shell.editor().selections.active();
        if (c.clicks == 1) {
          EXPECT_EQ(shell.editor().text.slice(active.start - 1, active.start + word.size() - 1), word);
        } else if (c.clicks == 2) {
          EXPECT_EQ(selected(shell), word);
        } else {
          std::string line;
          for (const Glyph& g : glyphs) unicode::append_utf8(line, g.c);
          EXPECT_EQ(selected(shell), line);
        }
      }
      EXPECT_FLOAT_EQ(scroll_y(shell), scrolled) << "the view moved";
    }
  }
  settings::ZOOM = 1.0f;
}

// 3,000 words in 30 paragraphs, every word its own.
std::string three_thousand_words() {
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    if (i > 0) text += i % 100 == 0 ? "\n\n" : " ";
    text += "word" + std::to_string(i);
  }
  return text;
}

// The bytes of the first row the view shows (the padding above the text area counted, where rows scrolled up
// still show).
keldo_text::ByteRange top_row(Shell& shell) {
  const auto& e = shell.editor();
  const float h = e.last_layout->line_height;
  const float top = std::max(-scroll_y(shell) - static_cast<float>(e.padding.top), 0.0f);
  const auto row = static_cast<std::size_t>(std::floor(top / h));
  const auto& wrapper = e.display_map.wrapper();
  return {wrapper.display_point_to_offset({row, 0, 0}), wrapper.display_point_to_offset({row + 1, 0, 0})};
}

TEST(CaretInView, NewRowsKeepTheCaretsRowWhereItShowedOrTheTextAtTheTop) {
  const std::string text = three_thousand_words();
  using window::KeldoWriter;
  const auto text_size = [](float size) {
    return [size](Shell& s) {
      settings::Person person = s.view().person;
      person.font_size = size;
      s.update([&](KeldoWriter& v, KeldoWriter::Cx& cx) { v.apply_person(person, s.window, cx); });
    };
  };
  const auto width = [](float w) { return [w](Shell& s) { s.window.set_viewport_size({w, 760}); }; };
  struct Change {
    const char* name;
    float zoom, width;
    std::function<void(Shell&)> act;
  } changes[] = {
      {"a zoom in from 100 %", 1, 1000, [](Shell& s) { s.act(window::ZoomIn{}); }},
      {"a zoom in from 80 %", 0.8f, 1000, [](Shell& s) { s.act(window::ZoomIn{}); }},
      {"a zoom out from 100 %", 1, 1000, [](Shell& s) { s.act(window::ZoomOut{}); }},
      {"a window narrowed from 1000 to 620 px", 1, 1000, width(620)},
      {"a window widened from 620 to 1000 px", 1, 620, width(1000)},
      {"a larger text size", 1, 1000, text_size(24)},
      {"a smaller text size", 1, 1000, text_size(15)},
      // As when the footer's band grows under the text.
      {"a window made lower, from 760 to 560 px", 1, 1000,
       [](Shell& s) {
         s.window.set_viewport_size({1000, 560});
       }},
  };
  enum class Caret { AtEnd, InMiddle, OutOfView };
  struct Place {
    const char* name;
    Caret caret;
  } places[] = {
      {"the caret at the end", Caret::AtEnd},
      {"the caret in the middle", Caret::InMiddle},
      {"the caret at the end, the view scrolled to the middle", Caret::OutOfView},
  };
  for (const Place& p : places) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(c.name) + ", " + p.name);
      Shell shell;
      open(shell, {{c.width, 760}, c.zoom});
      shell.cx.clipboard().write(ui::ClipboardItem::new_string(text));
      shell.act(base::input::state::Paste{});
      shell.draw();
      if (p.caret == Caret::InMiddle) {
        const std::size_t middle = text.find("word1500");
        shell.view().editor.update(shell.cx.app(), [&](KeldoWriter::Editor& e, KeldoWriter::Editor::Cx& cx) {
          e.set_selected_range({middle, middle}, cx);
        });
        shell.draw();
        shell.draw();
      }
      if (p.caret == Caret::OutOfView) {
        const auto& bounds = shell.editor().input_bounds;
        const ui::Point over{bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2};
        const float up = shell.editor().content_size.height / 2 + scroll_y(shell);
        shell.cx.simulate_event(shell.window,
                                ui::ScrollWheelEvent{over, {ui::ScrollDelta::Unit::Pixels, {0, -up}}, {}});
        shell.draw();
      }
      const std::optional<View> before = caret_row(shell);
      ASSERT_TRUE(before);
      const View view = view_of(shell);
      const bool shown = before->top >= view.top - 0.01f && before->bottom <= view.bottom + 0.01f;
      ASSERT_EQ(shown, p.caret != Caret::OutOfView);
      const float h_before = before->bottom - before->top;
      const keldo_text::ByteRange top = top_row(shell);

      c.act(shell);
      shell.draw();
      shell.draw();
      const std::optional<View> after = caret_row(shell);
      ASSERT_TRUE(after);
      if (shown) {
        const View now = view_of(shell);
        EXPECT_GE(after->top, now.top - 0.01f);
        EXPECT_LE(after->bottom, now.bottom + 0.01f);
        // Where it showed, or at the foot of a view that no longer reaches there.
        const float h_after = after->bottom - after->top;
        EXPECT_NEAR(after->top, std::min(before->top, now.bottom - h_after), std::max(h_before, h_after))
            << "the caret's row moved on the screen";
      } else {
        const keldo_text::ByteRange now = top_row(shell);
        EXPECT_LE(now.start, top.start) << shell.text().substr(top.start, 20) << " is no longer at the top";
        EXPECT_GT(now.end, top.start) << shell.text().substr(top.start, 20) << " is no longer at the top";
      }
    }
  }
  settings::ZOOM = 1.0f;
}

}  // namespace

// Long random sequences of what a writer does to the document editor (typing with multi-byte characters and emoji,
// pastes, every deletion command, motions, selections from code, undo and redo, input-method compositions), with
// a frame painted only now and then. After every step: every offset lies inside the text on a character boundary,
// the wrap rows are those a fresh wrap of the text gives, no undo step is left open outside a composition, undo
// then redo gives the text back exactly, and Delete at the end of the text (after an opener, too) changes nothing.
// One-line fields whose text is replaced by text of the same length are as wide as a fresh layout of it. Headings
// and strong text are decorated bold, as the writer's Markdown marks them, and every painted row, measured in the
// weights it shows in, fits the wrap width.
// KELDO_EDITS sets the number of steps per seed (a longer run than the normal suite's); the seeds are fixed, so a
// failure repeats.

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/input/editing/clipboard.h"
#include "base/input/editing/deletion.h"
#include "base/input/editing/editing_commands.h"
#include "base/input/editing/text_input_client.h"
#include "base/input/movement/movement_commands.h"
#include "lib/unicode/grapheme.h"
#include "tests/base/element/input_fixture.h"
#include "tests/support/input_harness.h"
#include "tests/support/random_edits.h"

namespace {

using namespace input_test;
namespace in = base::input::state;
namespace tw = base::input::display_map::text_wrapper;
using E = base::input::kind::EditorMode;
using State = EditorHarness::State;
using Measurement = base::input::display_map::testing::MonospaceMeasurement;

// Rows of eight characters, so that soft wrap cuts most lines.
const Frame NARROW{.wrap_width = 80.0f, .bounds = {{0, 0}, {100, 200}}};
// Past this length the sequence deletes more than it adds, so that every check stays cheap.
constexpr std::size_t LONG_TEXT = 3000;

const std::vector<std::string> TYPED = {"a", "b", " ", "é", "ü", "你", "\U0001F600", "e\u0301", "\r\n", ".", "\n"};
const std::vector<std::string> PASTED = {
    "one line",
    "five\nshort\nlines of\npasted\ntext",
    "\U0001F600 emoji \U0001F44D\U0001F3FD and accents éèê\nnext\n",
    "a long pasted line that soft wrap has to cut into several rows of eight",
    "# A heading long enough to wrap\n",
    "some **strong words in bold** and more",
};
const std::vector<std::string> COMPOSED = {"k", "ka", "か", "かな", "你好", "\U0001F600"};

bool on_boundary(const rope::Rope& text, std::size_t offset) {
  return offset <= text.len() && text.is_char_boundary(offset);
}

// What is wrong with the offsets of the state, or nothing.
std::string offsets_fault(const State& s) {
  std::ostringstream out;
  for (const Selection& sel : s.selections.all()) {
    if (sel.start > sel.end || !on_boundary(s.text, sel.start) || !on_boundary(s.text, sel.end)) {
      out << "selection " << sel.start << ".." << sel.end << " in a text of " << s.text.len() << " bytes; ";
    }
  }
  if (const auto& m = s.marked_range) {
    if (m->start > m->end || !on_boundary(s.text, m->start) || !on_boundary(s.text, m->end)) {
      out << "marked range " << m->start << ".." << m->end << "; ";
    }
  }
  return out.str();
}

// What differs between the state's wrap rows and a wrap of its text made afresh, or nothing.
std::string display_map_fault(const State& s, tw::TextMeasurement& measurement) {
  const tw::TextWrapper& kept = s.display_map.wrapper();
  if (!kept.initialized()) return {};
  if (!(kept.text() == s.text)) return "the wrap rows belong to another text";
  tw::TextWrapper fresh(kept.font(), kept.font_size(), kept.wrap_width());
  fresh.set_font_spans(kept.font_spans(), 0, measurement);
  fresh.initialize(s.text, measurement);
  if (kept.line_count() != fresh.line_count() || kept.row_count() != fresh.row_count()) {
    return "lines " + std::to_string(kept.line_count()) + " rows " + std::to_string(kept.row_count()) +
           ", fresh: lines " + std::to_string(fresh.line_count()) + " rows " + std::to_string(fresh.row_count());
  }
  for (std::size_t line = 0; line < fresh.line_count(); ++line) {
    if (!(*kept.lines().cursor_at(line).item() == *fresh.lines().cursor_at(line).item())) {
      return "the rows of line " + std::to_string(line) + " differ";
    }
  }
  if (s.display_map.display_row_count() != fresh.row_count()) return "the display row count differs";
  return {};
}

// The first row wider than the wrap width, measured in the weights the decorations give the text, or nothing. A
// row of one grapheme may be wider.
std::string row_width_fault(const State& s) {
  const tw::TextWrapper& wrapper = s.display_map.wrapper();
  const tw::FontSpanList fonts(base::input::decorations::decoration_font_spans(s.extras.text_decorations));
  for (std::size_t line = 0; line < wrapper.line_count(); ++line) {
    const std::size_t start = s.text.line_start(line);
    const std::string content = s.text.line(line);
    const tw::LineItem& item = wrapper.lines().at(line);
    // The width of the bytes [a, b) of the line.
    const auto measured = [&](std::size_t a, std::size_t b) {
      const std::string shown = content.substr(a, b - a);
      const std::vector<tw::FontPiece> pieces = tw::font_pieces(fonts, start + a, start + b);
      return pieces.empty() ? Measurement::width_of(shown) : Measurement::width_of(shown, pieces);
    };
    for (std::size_t k = 0; k < item.row_count(); ++k) {
      const ByteRange row = item.row(k);
      const std::string shown = content.substr(row.start, row.end - row.start);
      const float width = measured(row.start, row.end);
      const float room = *NARROW.wrap_width - (k > 0 ? measured(0, item.wrap_indent()) : 0);
      if (width > room && unicode::next_grapheme_boundary(shown, 0) < shown.size()) {
        return "row " + std::to_string(k) + " of line " + std::to_string(line) + " (\"" + shown + "\") is " +
               std::to_string(width) + " px wide";
      }
    }
  }
  return {};
}

class Writer {
 public:
  explicit Writer(unsigned seed) : random_(seed) {
    h_.paint(NARROW);
    h_.set_text("# Keldo writes prose\nA second line, **long enough** to wrap.\n\nThe end.");
    h_.update([&](State& st, auto&) { marks_ = st.extras.text_decorations.create({}); });
    mark_bold();
  }

  // One random step; its name goes into the trail that a failure prints.
  void step() {
    const State& s = h_.state();
    const std::size_t len = s.text.len();
    const bool composing = s.marked_range.has_value();
    std::size_t pick = below(100);
    if (len > LONG_TEXT && pick < 45) pick = 45 + below(10);  // a deletion instead of more text
    if (below(10) == 0) {
      note("paint");
      h_.paint(NARROW);
      if (layout_fault_.empty()) layout_fault_ = row_width_fault(h_.state());
    }
    if (below(8) == 0) mark_bold();
    if (pick < 22) {
      type(TYPED[below(TYPED.size())]);
    } else if (pick < 27) {
      const std::string& text = PASTED[below(PASTED.size())];
      note("paste " + std::to_string(text.size()));
      h_.update(
          [&](State& st, auto& c) { in::insert_clipboard(st, ui::ClipboardItem::new_string(text), h_.window, c); });
    } else if (pick < 30) {
      note("enter");
      h_.run([](State& st, ui::Window& w, auto& c) { in::detail::enter(st, false, false, w, c); });
    } else if (pick < 33) {
      note("tab");
      h_.run(in::indent_inline<E>);
    } else if (pick < 55) {
      if (pick < 52 || composing) {
        delete_something();
      } else {
        delete_at_the_end();
      }
    } else if (pick < 72) {
      move_somewhere();
    } else if (pick < 78) {
      select_from_code(len);
    } else if (pick < 84) {
      note("undo");
      h_.undo();
    } else if (pick < 88) {
      note("redo");
      h_.redo();
    } else if (pick < 95 || composing) {
      compose(composing);
    } else {
      const std::size_t at = h_.state().text.clip_offset(below(len + 1), rope::Bias::Left);
      note("add cursor " + std::to_string(at));
      h_.update([&](State& st, auto& c) { st.add_cursor_at(at, c); });
    }
  }

  // Every invariant after the step; the first broken one fails the test with the trail.
  bool check() {
    const State& s = h_.state();
    std::string fault = std::exchange(step_fault_, {});
    if (fault.empty()) fault = offsets_fault(s);
    if (fault.empty()) fault = std::exchange(layout_fault_, {});
    if (fault.empty()) fault = display_map_fault(s, h_.measurement);
    if (fault.empty() && !s.marked_range) fault = undo_redo_fault();
    if (fault.empty()) return true;
    std::string trail;
    for (const std::string& name : trail_) trail += "\n  " + name;
    ADD_FAILURE() << fault << "\ntext: \"" << h_.text() << "\"\nlast steps:" << trail;
    return false;
  }

 private:
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  // The owner marks headings (lines that start with "#") and the text between two "**" bold, as it marks a
  // Markdown document after an edit.
  void mark_bold() {
    note("mark bold");
    h_.update([&](State& st, auto&) {
      ui::HighlightStyle bold;
      bold.font_weight = ui::FONT_WEIGHT_BOLD;
      std::vector<base::input::decorations::TextDecoration> marks;
      for (std::size_t line = 0; line < st.text.line_count(); ++line) {
        const std::size_t start = st.text.line_start(line);
        const std::string content = st.text.line(line);
        if (content.starts_with("#")) marks.push_back({{start, start + content.size()}, bold});
        for (std::size_t open = content.find("**"); open != std::string::npos;) {
          const std::size_t close = content.find("**", open + 2);
          if (close == std::string::npos) break;
          marks.push_back({{start + open, start + close + 2}, bold});
          open = content.find("**", close + 2);
        }
      }
      st.extras.text_decorations.set(marks_, base::input::decorations::clip_decorations(st.text, std::move(marks)));
    });
  }

  void note(std::string name) {
    trail_.push_back(std::move(name));
    if (trail_.size() > 12) trail_.pop_front();
  }

  void type(const std::string& text) {
    note("type \"" + text + "\"");
    h_.update([&](State& st, auto& c) { in::replace_text_in_range(st, std::nullopt, text, h_.window, c); });
  }

  using Commands = std::vector<std::pair<const char*, EditorHarness::Handler>>;

  void run_one_of(const Commands& commands) {
    const auto& [name, command] = commands[below(commands.size())];
    note(name);
    h_.run(command);
  }

  void delete_something() {
    static const Commands COMMANDS = {
        {"backspace", in::backspace<E>},
        {"delete", in::delete_<E>},
        {"delete to line start", in::delete_to_beginning_of_line<E>},
        {"delete to line end", in::delete_to_end_of_line<E>},
        {"delete word before", in::delete_to_previous_word_start<E>},
        {"delete word after", in::delete_to_next_word_end<E>},
        {"cut", in::cut<E>},
    };
    run_one_of(COMMANDS);
  }

  // The caret at the end of the text, sometimes after an opener the owner put there, and Delete: nothing changes,
  // no event, no undo step.
  void delete_at_the_end() {
    static const std::vector<std::string> OPENERS = {"(", "[", "{", "\"", "'"};
    const bool opener = below(2) == 0;
    note(opener ? "opener at the end, delete" : "delete at the end");
    h_.run(in::move_to_end<E>);
    if (opener) h_.update([&](State& st, auto& c) { st.replace(OPENERS[below(OPENERS.size())], h_.window, c); });
    const std::string before = h_.text();
    const std::size_t steps = h_.state().history.undo_stack().size();
    const std::size_t changes = h_.changes();
    h_.run(in::delete_<E>);
    if (h_.text() != before) step_fault_ = "delete at the end gave \"" + h_.text() + "\"";
    if (h_.state().history.undo_stack().size() != steps) step_fault_ += "delete at the end made an undo step; ";
    if (h_.changes() != changes) step_fault_ += "delete at the end told the owner of a change; ";
  }

  void move_somewhere() {
    static const Commands COMMANDS = {
        {"left", in::move_left<E>},
        {"right", in::move_right<E>},
        {"up", in::move_up<E>},
        {"down", in::move_down<E>},
        {"home", in::move_home<E>},
        {"end", in::move_end<E>},
        {"word left", in::move_to_previous_word<E>},
        {"word right", in::move_to_next_word<E>},
        {"select left", in::select_left<E>},
        {"select down", in::select_down<E>},
        {"select to line start", in::select_to_start_of_line<E>},
        {"select word after", in::select_to_next_word_end<E>},
        {"page down", in::move_page_down<E>},
        {"cursor below", in::add_cursor_below<E>},
        {"select all", in::select_all<E>},
    };
    run_one_of(COMMANDS);
  }

  // The owner selects a range, not always on character boundaries, and sometimes puts a text there.
  void select_from_code(std::size_t len) {
    const std::size_t a = below(len + 1);
    const std::size_t b = below(len + 1);
    const bool replace = below(2) == 0;
    note("select " + std::to_string(a) + ".." + std::to_string(b) + (replace ? " and replace" : ""));
    h_.update([&](State& st, auto& c) {
      st.set_selected_range(ByteRange{std::min(a, b), std::max(a, b)}, c);
      if (replace) st.replace("fix", h_.window, c);
    });
  }

  // A composition starts or goes on, or ends in one of its ways.
  void compose(bool composing) {
    const std::size_t how = composing ? below(5) : 0;
    const std::string& text = COMPOSED[below(COMPOSED.size())];
    if (how <= 1) {
      note("mark \"" + text + "\"");
      h_.update([&](State& st, auto& c) {
        in::replace_and_mark_text_in_range(st, std::nullopt, text, std::nullopt, h_.window, c);
      });
    } else if (how == 2) {
      type(text);  // the commit
    } else if (how == 3) {
      note("unmark");
      h_.update([&](State& st, auto& c) { in::unmark_text(st, h_.window, c); });
    } else {
      note("mark nothing");
      h_.update([&](State& st, auto& c) {
        in::replace_and_mark_text_in_range(st, std::nullopt, "", std::nullopt, h_.window, c);
      });
    }
  }

  std::string undo_redo_fault() {
    if (h_.state().history.depth() != 0) return "an undo step is left open outside a composition";
    if (h_.state().history.undo_stack().empty()) return {};
    const std::string before = h_.text();
    h_.undo();
    h_.redo();
    if (h_.text() != before) return "undo then redo gave \"" + h_.text() + "\"";
    return offsets_fault(h_.state());
  }

  std::mt19937 random_;
  EditorHarness h_{Start::Bare};
  std::deque<std::string> trail_;
  std::string step_fault_;
  base::input::decorations::DecorationCollectionId marks_ = 0;
  std::string layout_fault_;  // found at the last paint
};

class EditingInvariants : public ::testing::TestWithParam<unsigned> {};

TEST_P(EditingInvariants, HoldAfterEveryStep) {
  Writer writer(GetParam());
  const std::size_t steps = random_edits::edit_count(10000);
  for (std::size_t i = 0; i < steps; ++i) {
    writer.step();
    if (!writer.check()) {
      ADD_FAILURE() << "seed " << GetParam() << ", step " << i;
      return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditingInvariants, ::testing::Values(1u, 2u, 3u, 4u));

// Letters of four widths, so that a replacement of the same length is nearly always of another width.
std::shared_ptr<ui::MonospaceTextSystem> letters_of_four_widths() {
  auto system = std::make_shared<ui::MonospaceTextSystem>(10);
  system->set_advance(U'i', 4);
  system->set_advance(U'W', 16);
  system->set_advance(U'm', 14);
  return system;
}

class FieldWidths : public ::testing::TestWithParam<unsigned> {};

// A one-line field whose text (or part of it) is replaced by text of the same length, typed or set by its owner,
// is as wide as a fresh field holding that text.
TEST_P(FieldWidths, EqualLengthReplacementsAreMeasuredAfresh) {
  using Field = base::input::element::testing::InputFixture<base::input::kind::InputMode>;
  std::mt19937 random(GetParam());
  const auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  const auto letters = [&](std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += "iWmx "[below(5)];
    return out;
  };
  Field field{ui::Size{120, 20}, letters_of_four_widths()};
  field.set_text(letters(4 + below(24)));
  field.focus();
  field.settle();
  const std::size_t steps = random_edits::edit_count(10000) / 50;
  for (std::size_t i = 0; i < steps; ++i) {
    const std::size_t len = field.text().size();
    const std::size_t a = below(len + 1);
    const std::size_t b = below(len + 1);
    const std::size_t from = std::min(a, b);
    const std::string replacement = letters(std::max(a, b) - from);
    if (below(4) == 0) {
      const std::string whole = letters(len);
      field.update([&](auto& s, auto& c) { s.set_value(whole, field.window, c); });
    } else {
      field.update([&](auto& s, auto& c) {
        in::replace_text_in_range(s, Utf16Range{from, from + replacement.size()}, replacement, field.window, c);
      });
    }
    field.settle();
    Field fresh{ui::Size{120, 20}, letters_of_four_widths()};
    fresh.set_text(field.text());
    fresh.settle();
    ASSERT_EQ(field.state().content_size.width, fresh.state().content_size.width)
        << "seed " << GetParam() << ", step " << i << ": \"" << field.text() << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FieldWidths, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace

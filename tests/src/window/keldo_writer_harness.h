#pragma once
// The root view in a headless window, with a temporary settings home, a scripted spell checker whose answers the
// test sends, and a frame driver with the monospace text system.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/input/state/decoration_collection.h"
#include "base/input/state/state.h"
#include "lib/unicode/utf8.h"
#include "src/spelling/spelling.h"
#include "src/text_change/text_change.h"
#include "src/window/document_marks.h"
#include "src/window/keldo_writer.h"
#include "ui/action.h"
#include "ui/channel.h"
#include "ui/context.h"
#include "ui/element/window_renderer.h"
#include "ui/input_events.h"
#include "ui/test_platform/test_app_context.h"
#include "ui/text/monospace_text_system.h"
#include "ui/window.h"

namespace shell_test {

// KELDO_WRITER_HOME points at a fresh folder for the harness's life.
class TemporaryHome {
 public:
  TemporaryHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "keldo-shell-XXXXXX").string();
    path = mkdtemp(pattern.data());
    setenv("KELDO_WRITER_HOME", path.c_str(), 1);
  }
  ~TemporaryHome() {
    unsetenv("KELDO_WRITER_HOME");
    std::filesystem::remove_all(path);
  }
  std::filesystem::path path;
};

// Records every check and guess request; each check waits for the test to answer it, and so does each guess
// while `hold_guesses` (else it is answered "guess" at once).
struct ScriptedSpelling {
  std::vector<std::string> checked;  // each check's parts' texts, one after another
  std::vector<std::vector<spelling::Part>> parts;
  std::vector<ui::Sender<spelling::CheckResult>> pending;
  std::vector<std::string> guessed;
  bool hold_guesses = false;
  std::vector<ui::Sender<spelling::Guesses>> held_guesses;  // those of `guessed` asked while held
};

// The settings file of a writer who finished the onboarding and changed nothing else.
inline constexpr const char* SET_UP = "{}";

struct Shell {
  // The root view with `settings_file` as the settings file's text (none for a first run, with no file at all);
  // `before` sets the application up before the view is built.
  explicit Shell(std::vector<std::string> fonts = {"Georgia", "Mono"},
                 std::optional<std::string> settings_file = SET_UP,
                 const std::function<void(ui::App&)>& before = nullptr) {
    if (before) before(cx.app());
    if (settings_file) {
      std::FILE* f = std::fopen((home.path / "settings.json").c_str(), "w");
      std::fputs(settings_file->c_str(), f);
      std::fclose(f);
    }
    text_change::SpellChecker checker;
    checker.check = [script = spelling](const ui::ForegroundExecutor& executor, std::vector<spelling::Part> parts) {
      auto [sender, receiver] = ui::unbounded_channel<spelling::CheckResult>(executor);
      std::string& checked = script->checked.emplace_back();
      for (const spelling::Part& part : parts) checked += part.checked;
      script->parts.push_back(std::move(parts));
      script->pending.push_back(std::move(sender));
      return std::move(receiver);
    };
    checker.suggestions = [script = spelling](const ui::ForegroundExecutor& executor, std::string_view word) {
      auto [sender, receiver] = ui::unbounded_channel<spelling::Guesses>(executor);
      script->guessed.emplace_back(word);
      if (script->hold_guesses) {
        script->held_guesses.push_back(std::move(sender));
      } else {
        sender.send({"guess"});
      }
      return std::move(receiver);
    };
    cx.app().set_global(std::move(checker));
    root.emplace(window::KeldoWriter::create(window, cx.app(), std::move(fonts)));
    renderer.emplace(ui::WindowRenderer::for_view(window, std::make_shared<ui::MonospaceTextSystem>(), *root));
    draw();
  }

  const window::KeldoWriter& view() { return root->read(cx.app()); }
  const window::KeldoWriter::Editor& editor() { return view().editor.read(cx.app()); }
  std::string text() { return editor().text.to_string(); }

  template <class F>
  void update(F f) {
    root->update(cx.app(), [&](window::KeldoWriter& view, window::KeldoWriter::Cx& c) { f(view, c); });
    cx.run_until_parked();
  }

  // Replaces the whole text as one typed edit.
  void set_text(std::string_view text) {
    view().editor.update(cx.app(), [&](window::KeldoWriter::Editor& e, window::KeldoWriter::Editor::Cx& c) {
      e.replace_text_in_ranges({{{0, e.text.len()}, std::string(text)}}, window, c);
    });
    cx.run_until_parked();
  }

  // Offers `action` along the focus path, as a key or the application's menu does, then settles and draws.
  template <class A>
  void act(A action) {
    window.dispatch_action(*ui::make_action(std::move(action)));
    cx.run_until_parked();
    draw();
  }

  // Answers a check with `misspelt`, found under the checker's one state of its dictionaries.
  void answer(std::size_t check, std::vector<spelling::Misspelling> misspelt) {
    spelling->pending.at(check).send(spelling::Checked{std::move(misspelt), 0});
    cx.run_until_parked();
  }

  // The `k`th edit of a random sequence: one of `editor`'s edits, now and then with a second apart from it in the
  // same batch, or an undo: the change the editor reports then spans several edits.
  template <class RandomEditor>
  void random_edit(RandomEditor& editor, std::size_t k) {
    const std::string before = text();
    const auto edit = editor.next(before);
    const auto other = editor.next(before);
    std::vector<base::input::state::RangeEdit> batch = {{{edit.start, edit.end}, edit.text}};
    if (k % 4 == 1 && (other.end < edit.start || other.start > edit.end)) {
      batch.push_back({{other.start, other.end}, other.text});
    }
    view().editor.update(cx.app(), [&](window::KeldoWriter::Editor& e, window::KeldoWriter::Editor::Cx& c) {
      if (k % 9 == 8) {
        e.replay_history(true, window, c);
      } else {
        e.replace_text_in_ranges(std::move(batch), window, c);
      }
    });
  }

  // The ranges of the spelling marks.
  std::vector<spelling::Misspelling> misspellings() {
    std::vector<spelling::Misspelling> ranges;
    for (const auto& mark : view().marks().held_spelling_marks(editor())) ranges.push_back(mark.range);
    return ranges;
  }

  void draw() {
    renderer->draw();
    cx.run_until_parked();
  }

  // Where the last frame drew the element whose own id is `id`, wherever it sits in the tree.
  std::optional<ui::Bounds> find(const ui::ElementId& id) const {
    for (const auto& [path, bounds] : renderer->element_bounds())
      if (path.back() == id) return bounds;
    return std::nullopt;
  }

  // Every text run of the last frame (the monospace text system's glyph ids are code points), each followed by '|'.
  std::string drawn_text() const {
    std::string out;
    for (const auto& entry : renderer->scene().entries()) {
      const auto* run = std::get_if<ui::GlyphRun>(&entry.primitive);
      if (!run || run->glyphs.empty()) continue;
      for (std::uint32_t g : run->glyphs) unicode::append_utf8(out, static_cast<char32_t>(g));
      out += '|';
    }
    return out;
  }

  // A left press and release at `at`, then the next frame.
  void click_at(ui::Point at) {
    cx.simulate_event(window, ui::MouseMoveEvent{at, std::nullopt, {}});
    cx.simulate_event(window, ui::MouseDownEvent{ui::MouseButton::Left, at, {}, 1});
    cx.simulate_event(window, ui::MouseUpEvent{ui::MouseButton::Left, at, {}, 1});
    draw();
  }
  // A click in the middle of the element `id` of the last frame.
  void click(const ui::ElementId& id) {
    auto bounds = find(id);
    ASSERT_TRUE(bounds) << "no element " << id.name;
    click_at({bounds->origin.x + bounds->size.width / 2, bounds->origin.y + bounds->size.height / 2});
  }

  template <class Decoration>
  std::vector<Decoration> entries(const base::input::decorations::DecorationCollectionHandle<Decoration>& handle) {
    const auto& extras = editor().extras;
    if constexpr (std::is_same_v<Decoration, base::input::decorations::TextDecoration>) {
      return extras.text_decorations.find(handle.id())->entries.to_vector();
    } else {
      return extras.range_decorations.find(handle.id())->entries.to_vector();
    }
  }

  TemporaryHome home;
  ui::TestAppContext cx;
  std::shared_ptr<ScriptedSpelling> spelling = std::make_shared<ScriptedSpelling>();
  ui::Window& window = cx.open_window();
  std::optional<ui::Entity<window::KeldoWriter>> root;
  std::optional<ui::WindowRenderer> renderer;
};

// Readings of big changes held back until the test lets them run: each analysis (and, while `models` holds, each
// reading of a document model) runs, and its end reaches the UI loop, only once `release` is called.
struct HeldReadings {
  struct Held {
    std::function<void()> work;
    ui::Sender<bool> ran;
  };
  explicit HeldReadings(ui::App& app) {
    window::ReadingRunner& runner = app.default_global<window::ReadingRunner>();
    runner.run = [held = this](ui::App& app, std::function<void()> work) { return held->hold(app, std::move(work)); };
    runner.read_model = [held = this](ui::App& app, std::function<void()> work) {
      return held->models ? held->hold(app, std::move(work)) : app.background_executor().spawn(std::move(work));
    };
  }
  ui::Task<void> hold(ui::App& app, std::function<void()> work) {
    auto [sender, receiver] = ui::unbounded_channel<bool>(app.foreground_executor());
    waiting.push_back({std::move(work), std::move(sender)});
    return app.foreground_executor().spawn(
        [receiver = std::move(receiver)]() mutable -> ui::Task<void> { (void)co_await receiver.next(); });
  }
  // Runs the readings held, and those their coming back sends on, until none is left.
  void release(Shell& shell) {
    while (!waiting.empty()) release_first(shell);
  }
  // Runs the first reading held; those its coming back sends on are held.
  void release_first(Shell& shell) {
    Held next = std::move(waiting.front());
    waiting.erase(waiting.begin());
    next.work();
    next.ran.send(true);
    shell.cx.run_until_parked();
  }
  std::vector<Held> waiting;
  bool models = false;
};

}  // namespace shell_test

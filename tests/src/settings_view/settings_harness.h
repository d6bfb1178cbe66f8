#pragma once
// The root view with the application's key table, the component library and the embedded icons, drawn with the
// monospace text system: the settings panel is opened, clicked and typed into as a writer would, and its frame
// read back by element id and drawn text.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/init.h"
#include "lib/unicode/utf8.h"
#include "src/settings_view/assets.h"
#include "src/settings_view/settings_view.h"
#include "src/shell/app_actions.h"
#include "tests/src/window/keldo_writer_harness.h"
#include "ui/context.h"
#include "ui/input_events.h"
#include "ui/window.h"

namespace settings_test {

using settings_view::SettingsView;

inline constexpr ui::Size WINDOW{1200, 800};

struct Panel : shell_test::Shell {
  explicit Panel(std::optional<std::string> settings_file = shell_test::SET_UP,
                 std::vector<std::string> fonts = {"Georgia", "Mono"},
                 const std::function<void(ui::App&)>& before = nullptr)
      : Shell(std::move(fonts), std::move(settings_file), before) {
    base::init(cx.app());
    cx.app().bind_keys(shell::key_table());
    cx.app().set_asset_source(std::make_shared<settings_view::Assets>());
    window.set_viewport_size(WINDOW);
    draw();
  }

  // Keys go through the last frame's key contexts, so each is followed by a new frame.
  void keys(std::string_view keystrokes) {
    std::size_t at = 0;
    while (at < keystrokes.size()) {
      const std::size_t end = std::min(keystrokes.find(' ', at), keystrokes.size());
      if (end > at) cx.simulate_keystrokes(window, keystrokes.substr(at, end - at));
      draw();
      at = end + 1;
    }
  }
  // Text committed into the focused field.
  void type(std::string_view text) {
    cx.simulate_input(window, text);
    draw();
  }

  bool open() { return view().settings.view.has_value(); }
  const SettingsView& panel() { return view().settings.view->read(cx.app()); }
  template <class F>
  void update_panel(F f) {
    view().settings.view->update(cx.app(), [&](SettingsView& v, SettingsView::Cx& c) { f(v, c); });
    cx.run_until_parked();
    draw();
  }
  std::string field_text(const ui::Entity<SettingsView::TextInput>& field) {
    return field.read(cx.app()).text.to_string();
  }

  // Where the last frame drew the element whose own id is `id`, wherever it sits.
  std::optional<ui::Bounds> find(const ui::ElementId& id) {
    for (const auto& [path, bounds] : renderer->element_bounds())
      if (path.back() == id) return bounds;
    return std::nullopt;
  }
  bool has(const ui::ElementId& id) { return find(id).has_value(); }

  void press_at(ui::Point at) {
    cx.simulate_event(window, ui::MouseMoveEvent{at, std::nullopt, {}});
    cx.simulate_event(window, ui::MouseDownEvent{ui::MouseButton::Left, at, {}, 1});
    cx.simulate_event(window, ui::MouseUpEvent{ui::MouseButton::Left, at, {}, 1});
    draw();
  }
  void click(const ui::ElementId& id) {
    auto b = find(id);
    ASSERT_TRUE(b) << "no element " << id.name << (id.index ? "/" + std::to_string(*id.index) : "");
    press_at({b->origin.x + b->size.width / 2, b->origin.y + b->size.height / 2});
  }

  // The drawn text runs, in paint order (the monospace text system's glyph ids are code points).
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& entry : renderer->scene().entries()) {
      const auto* run = std::get_if<ui::GlyphRun>(&entry.primitive);
      if (!run || run->glyphs.empty()) continue;
      std::string s;
      for (std::uint32_t g : run->glyphs) unicode::append_utf8(s, static_cast<char32_t>(g));
      out.push_back(std::move(s));
    }
    return out;
  }
  bool shows(std::string_view text) {
    for (const std::string& t : texts())
      if (t == text) return true;
    return false;
  }
  // Whether the frame shows `text`, perhaps wrapped over several lines (spaces are not compared).
  bool reads(std::string_view text) {
    auto squeezed = [](std::string_view in) {
      std::string out;
      for (char c : in)
        if (c != ' ') out += c;
      return out;
    };
    std::string drawn;
    for (const std::string& run : texts()) drawn += run;
    return squeezed(drawn).find(squeezed(text)) != std::string::npos;
  }
  // The glyph run whose text is `text`, for its colour, size and face.
  std::optional<ui::GlyphRun> run_of(std::string_view text) {
    for (const auto& entry : renderer->scene().entries()) {
      const auto* run = std::get_if<ui::GlyphRun>(&entry.primitive);
      if (!run || run->glyphs.empty()) continue;
      std::string s;
      for (std::uint32_t g : run->glyphs) unicode::append_utf8(s, static_cast<char32_t>(g));
      if (s == text) return *run;
    }
    return std::nullopt;
  }
};

}  // namespace settings_test
